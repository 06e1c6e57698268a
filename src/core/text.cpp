#include "core/text.h"

#include <algorithm>
#include <cctype>

namespace vt {

namespace {
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (char c : s)
        if (startsCharacter(c)) ++n;
    return n;
}

std::string Utf8Left(const std::string& s, std::size_t count) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (startsCharacter(s[i])) {
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

bool lessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

}  // namespace vt

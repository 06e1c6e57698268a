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

namespace {

bool startsWithNoCase(const std::string& s, std::string_view lead) {
    if (s.size() < lead.size()) return false;
    for (std::size_t i = 0; i < lead.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(lead[i]))) return false;
    return true;
}

// "Race 2", "System 12": a name that ends in its number.
bool numbered(const std::string& name) {
    const std::string t = Trim(name);
    return !t.empty() && std::isdigit(static_cast<unsigned char>(t.back())) && t.find(' ') != std::string::npos;
}

}  // namespace

std::string theRace(const std::string& title) {
    if (title.empty() || numbered(title) || startsWithNoCase(title, "the ")) return title;
    return "the " + title;
}

std::string theSystem(const std::string& name) {
    const std::string t = Trim(name);
    if (t.empty()) return "the system";
    if (startsWithNoCase(t, "system ") || (t.size() > 7 && startsWithNoCase(t.substr(t.size() - 7), " system"))) return t;
    return "the " + t + " system";
}

}  // namespace vt

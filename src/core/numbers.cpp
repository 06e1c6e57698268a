#include "core/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace vt {

bool ReadLeadingNumber(const std::string& text, double& value) {
    value = 0;
    std::string s;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) s += c;
    auto digit = [&](size_t i) { return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); };
    size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false;
    while (digit(i)) number += s[i++], digits = true;
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (digit(i)) number += s[i++], digits = true;
    }
    if (!digits) return false;
    // An exponent belongs to the number only when digits follow it ("12e" is 12); D is the old
    // double-precision exponent letter.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        if (digit(j)) {
            while (digit(j)) exponent += s[j++];
            number += exponent;
        }
    }
    // from_chars ignores the desktop's locale and takes no leading '+'.
    const char* b = number.c_str();
    if (*b == '+') ++b;
    double v = 0;
    auto [end, ec] = std::from_chars(b, number.c_str() + number.size(), v);
    (void)end;
    if (ec != std::errc() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double LeadingNumber(const std::string& text) {
    double v = 0;
    ReadLeadingNumber(text, v);
    return v;
}

}  // namespace vt

#include "core/numbers.h"
#include "core/moneytext.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/text.h"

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

bool parseNumber(std::string_view text, double& out) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    const char* b = s.c_str();
    const char* e = b + s.size();
    if (*b == '+') ++b;
    double v = 0;
    auto [end, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || end != e) return false;
    out = v;
    return true;
}

std::string GeneralText(double v, int significant) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, significant);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::string FixedText(double v, int places) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, places);
    if (ec != std::errc()) return GeneralText(v, 15);
    return std::string(buf, end);
}

std::string NumberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return GeneralText(v, 15);
}

std::string MoneyText(double v) { return FixedText(v, 2); }

std::string MoneyText(double v, MoneyForm form) {
    switch (form) {
        case MoneyForm::Ledger: return MoneyText(v);
        case MoneyForm::OneDecimal: return FixedText(v, 1);
        case MoneyForm::Whole: return FixedText(v, 0);
        case MoneyForm::Plain: break;
    }
    return NumberText(v);
}

}  // namespace vt

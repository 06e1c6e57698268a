#include "core/numbers.h"
#include "core/moneytext.h"

#include <algorithm>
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

std::string PatternText(double v, int places) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e15 || places < 0 || places > 15) return FixedText(v, places);
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    if (ec != std::errc()) return FixedText(v, places);
    // buf: "d.dddddddddddddde+XX"
    const std::string s(buf, end);
    const size_t e = s.find('e');
    int exponent = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    // A leading 0 takes the carry of a round-up; digits[0, point) stand before the decimal point.
    std::string digits = "0" + s.substr(0, 1) + s.substr(2, e - 2);
    int point = exponent + 2;
    if (point < 1) {
        digits.insert(1, static_cast<size_t>(1 - point), '0');
        point = 1;
    }
    const size_t keep = static_cast<size_t>(point + places);
    if (digits.size() <= keep) digits.append(keep + 1 - digits.size(), '0');
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    for (size_t i = keep; up && i-- > 0;) {
        if (digits[i] == '9') digits[i] = '0';
        else {
            ++digits[i];
            break;
        }
    }
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    std::string out = whole;
    if (places > 0) out += "." + digits.substr(static_cast<size_t>(point));
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return v < 0 && !zero ? "-" + out : out;
}

std::string NumberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return GeneralText(v, 15);
}

std::string MoneyText(double v) { return PatternText(v, 2); }

std::string MoneyText(double v, MoneyForm form) {
    switch (form) {
        case MoneyForm::Ledger: return MoneyText(v);
        case MoneyForm::OneDecimal: return PatternText(v, 1);
        case MoneyForm::Whole: return PatternText(v, 0);
        case MoneyForm::Plain: break;
    }
    return NumberText(v);
}

}  // namespace vt

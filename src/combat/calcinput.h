#pragma once
// What every calculator shares: the reading of its boxes, whole numbers, refusals and the CR LF
// lines of its reports.
#include <cstdint>
#include <optional>
#include <string>

namespace vt::combat {

// A calculator's refusal: the plain message and the box that takes the focus.
struct Refusal {
    std::string message;
    std::string focus;  // object name of the box; empty when none
};

// The result of a press: either the values or the refusal.
template <typename T>
struct Checked {
    std::optional<T> value;
    Refusal refusal;
    bool ok() const { return value.has_value(); }
    static Checked refuse(std::string message, std::string focus = {}) {
        Checked c;
        c.refusal = {std::move(message), std::move(focus)};
        return c;
    }
    static Checked of(T v) {
        Checked c;
        c.value = std::move(v);
        return c;
    }
};

// The value of a box: its leading number, 0 when it does not begin with one.
double boxValue(const std::string& text);
// Nearest whole number, a half to the even neighbour; nothing when it leaves the 32-bit range.
std::optional<int32_t> wholeOf(double v);
// Nearest whole number, a half to the even neighbour, held at the ends of the 32-bit range.
int32_t whole(double v);
// Whether `v` lies within +-`limit`.
inline bool within(double v, double limit) { return v >= -limit && v <= limit; }

// Shortest text of a single-precision value (at most seven significant digits).
std::string singleText(float v);
// Shortest text of a double (at most fifteen significant digits).
std::string doubleText(double v);

// A report made of CR LF lines.
class Report {
public:
    Report& line(const std::string& s) {
        text_ += s;
        text_ += "\r\n";
        return *this;
    }
    Report& blank() { return line(""); }
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

private:
    std::string text_;
};

}  // namespace vt::combat

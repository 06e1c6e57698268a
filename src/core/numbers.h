#pragma once
// Every conversion between numbers and text goes through here. None of it depends on the
// desktop's locale: a comma-decimal desktop must not turn "4.2" into 4.
//
// Numbers typed into text boxes are read by the leading-number rule: blanks anywhere are
// ignored, the longest leading part that forms a decimal number (sign, digits, one decimal
// point, an exponent with digits) gives the value, and a text that does not begin with a number
// reads as 0.
#include <string>
#include <string_view>

namespace vt {

// False (and 0) when the text does not begin with a number.
bool ReadLeadingNumber(const std::string& text, double& value);
double LeadingNumber(const std::string& text);

// The whole text (blanks at its ends allowed) is one decimal number; hex, inf and nan are not.
bool parseNumber(std::string_view text, double& out);

// `v` with at most `significant` significant digits, the shorter of fixed and exponent form,
// no trailing zeros (as printf's %g).
std::string GeneralText(double v, int significant);
// `v` with exactly `places` decimals (as printf's %.Nf): the binary value rounded, so 3413.45,
// stored a little below, gives 3413.4.
std::string FixedText(double v, int places);
// A format pattern's "0", "0.0", "0.00": `v` as its 15 significant digits read it, rounded half
// away from zero to `places` decimals, at least one digit before the point, no grouping
// (3413.45 gives 3413.5, -2.25 gives -2.3, 0.04 gives 0.0).
std::string PatternText(double v, int places);
// A whole value without decimals; otherwise the shortest text of up to 15 significant digits
// that reads back as the same value.
std::string NumberText(double v);

// The largest figure NumberText shows in a form that reads back: a decimal figure the rules leave
// unbounded takes anything from -kLargestShownFigure to kLargestShownFigure.
inline constexpr double kLargestShownFigure = 1.79769313486231e308;
// The largest figure a single-precision column holds, in the form a box shows it.
inline constexpr double kLargestSingleFigure = 3.4e38;

}  // namespace vt

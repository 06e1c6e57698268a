#pragma once
// Numbers typed into text boxes are read by the leading-number rule: blanks anywhere are
// ignored, the longest leading part that forms a decimal number (sign, digits, one decimal
// point, an exponent with digits) gives the value, and a text that does not begin with a number
// reads as 0.
#include <string>

namespace vt {

// False (and 0) when the text does not begin with a number.
bool ReadLeadingNumber(const std::string& text, double& value);
double LeadingNumber(const std::string& text);

}  // namespace vt

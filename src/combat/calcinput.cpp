#include "combat/calcinput.h"

#include "core/numbers.h"
#include "core/rounding.h"

namespace vt::combat {

double boxValue(const std::string& text) { return LeadingNumber(text); }

std::optional<int32_t> wholeOf(double v) { return wholeInRange(v); }

int32_t whole(double v) { return wholeHeld(v); }

std::string singleText(float v) { return GeneralText(static_cast<double>(v), 7); }
std::string doubleText(double v) { return GeneralText(v, 15); }

}  // namespace vt::combat

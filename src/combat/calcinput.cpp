#include "combat/calcinput.h"

#include <cmath>
#include <limits>

#include "core/db/variant.h"
#include "core/numbers.h"

namespace vt::combat {

double boxValue(const std::string& text) { return LeadingNumber(text); }

std::optional<int32_t> wholeOf(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(r);
}

int32_t whole(double v) {
    if (std::isnan(v)) return 0;
    if (auto w = wholeOf(v)) return *w;
    return v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

std::string singleText(float v) { return GeneralText(static_cast<double>(v), 7); }
std::string doubleText(double v) { return GeneralText(v, 15); }

}  // namespace vt::combat

#include "fleets/timetexts.h"

#include <cmath>

#include "core/numbers.h"

namespace vt::fleets {

std::string DisplayHexesAsDistance(int32_t hexes) {
    if (hexes < 0) return "-" + DisplayHexesAsDistance(hexes == INT32_MIN ? INT32_MAX : -hexes);
    const float ls = static_cast<float>(hexes) / 4.0f;
    if (ls < 60.0f) return GeneralText(ls, 7) + " LS";
    const float lm = std::floor(ls / 60.0f);
    const float rest = ls - 60.0f * lm;
    return GeneralText(lm, 7) + " LM, " + GeneralText(rest, 7) + " LS";
}

std::string PadWithZeros(int64_t value, int width) {
    const std::string digits = NumberText(static_cast<double>(value));
    switch (width) {
        case 2: return (value < 10 ? "0" : "") + digits;
        case 3: return (value < 10 ? "00" : value < 100 ? "0" : "") + digits;
        case 4: return (value < 10 ? "000" : value < 100 ? "00" : value < 1000 ? "0" : "") + digits;
        default: return {};
    }
}

std::string DisplayTime(int32_t seconds, bool days) {
    int64_t s = seconds;
    std::string sign;
    if (s < 0) {
        sign = "-";
        s = -s;
    }
    if (days) {
        const int64_t minutes = (s + 59) / 60;
        return sign + PadWithZeros(minutes / 1440, 2) + ":" + PadWithZeros(minutes % 1440 / 60, 2) + ":" +
               PadWithZeros(minutes % 60, 2);
    }
    return sign + PadWithZeros(s / 3600, 2) + ":" + PadWithZeros(s % 3600 / 60, 2) + ":" + PadWithZeros(s % 60, 2);
}

}  // namespace vt::fleets

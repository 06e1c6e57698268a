#pragma once
// Distances of the tactical scale and times as the calculators show them.
#include <cstdint>
#include <string>

namespace vt::fleets {

// Four tactical hexes to the light-second: "2.5 LS" below a light-minute, else "1 LM, 2.5 LS".
// A negative distance is the distance of its size with a minus sign in front.
std::string DisplayHexesAsDistance(int32_t hexes);
// Days form (`days` true): rounded up to whole minutes, "dd:hh:mm". Hours form: "hh:mm:ss", the
// hours not wrapped at 24. Fields of more than two digits are written in full; a negative time
// is the time of its size with a minus sign in front.
std::string DisplayTime(int32_t seconds, bool days);
// `value` with leading zeros to `width` digits (2 to 4; any other width gives ""); a wider value
// is written in full.
std::string PadWithZeros(int64_t value, int width);

}  // namespace vt::fleets

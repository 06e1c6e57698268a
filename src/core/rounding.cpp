#include "core/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/db/variant.h"
#include "core/errors.h"
#include "core/numbers.h"

namespace vt {

namespace {

int32_t power10(int16_t places, const char* proc) {
    if (places < 0 || places > 9) throw VtError(err::Overflow, kProgramSource, "Overflow", proc);
    int32_t m = 1;
    for (int i = 0; i < places; ++i) m *= 10;
    return m;
}

int32_t toInt32(double v, const char* proc) {
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
        throw VtError(err::Overflow, kProgramSource, "Overflow", proc);
    return static_cast<int32_t>(v);
}

}  // namespace

double Round(float value, int16_t places) {
    int32_t m = power10(places, "Round");
    double v = static_cast<double>(value) * m;
    int32_t i = toInt32(std::floor(v), "Round");
    float f = static_cast<float>(v - i);
    if (f > 0.5f) ++i;
    return static_cast<double>(i) / m;
}

double RoundDown(float value, int16_t places) {
    int32_t m = power10(places, "RoundDown");
    double v = static_cast<double>(value) * m;
    int32_t i = toInt32(std::floor(v), "RoundDown");
    return static_cast<double>(i) / m;
}

float FRU(float value) {
    float t = std::floor(value);
    return t < value ? t + 1 : value;
}

int32_t RFU(float value) {
    double a = static_cast<double>(value) * 1000000.0;
    int32_t n = toInt32(std::nearbyint(a), "RFU");
    int32_t r = n % 1000000;
    if (r > 0) return toInt32(std::floor(static_cast<double>(value)), "RFU") + 1;
    return toInt32(std::nearbyint(static_cast<double>(value)), "RFU");
}

double RoundUp(double value) { return std::floor(value - 0.0001) + 1; }

std::optional<int32_t> wholeInRange(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(r);
}

int32_t wholeHeld(double v) {
    if (std::isnan(v)) return 0;
    if (auto w = wholeInRange(v)) return *w;
    return v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

float singleHeld(double v) { return static_cast<float>(std::clamp(v, -kLargestSingleFigure, kLargestSingleFigure)); }

double roundSingleHeld(double v, int16_t places) {
    const float f = singleHeld(v);
    return std::fabs(f) >= 8388608.0f ? f : Round(f, places);
}

}  // namespace vt

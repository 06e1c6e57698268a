#include "tactical/geometry.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers.h"
#include "fleets/timetexts.h"

namespace vt::tactical {

int32_t roundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

std::string fixedAway(double v, int places) {
    const double scale = std::pow(10.0, places);
    const double r = std::round(v * scale) / scale;
    return FixedText(r == 0 ? 0.0 : r, places);
}

namespace {

// The bearing of a non-axis offset by the four quadrant formulas.
double quadrantCourse(double dx, double dy) {
    const double q = 180 / kPi * std::atan(std::fabs(dy / dx));
    if (dx > 0 && dy < 0) return 90 - q;
    if (dx > 0 && dy > 0) return q + 90;
    if (dx < 0 && dy > 0) return 270 - q;
    return q + 270;
}

double bearingOf(double dx, double dy) {
    if (dx == 0 && dy == 0) return 0;
    if (dx == 0) return dy < 0 ? 0 : 180;
    if (dy == 0) return dx > 0 ? 90 : 270;
    return quadrantCourse(dx, dy);
}

}  // namespace

double GetCourse(double X1, double Y1, double X2, double Y2) { return bearingOf(X2 - X1, Y2 - Y1); }

double GetRange(double X1, double Y1, double X2, double Y2) {
    const double dx = std::fabs(X1 - X2) / kUnitsPerLS, dy = std::fabs(Y1 - Y2) / kUnitsPerLS;
    return std::sqrt(dx * dx + dy * dy);
}

double GetRange(double X1, double Y1, double X2, double Y2, int32_t speed, std::string& timeText) {
    const double d = GetRange(X1, Y1, X2, Y2);
    if (speed > 0) timeText = fleets::DisplayTime(static_cast<int32_t>(std::floor(d * 120 / speed)), true);
    return d;
}

double GetDistanceFromLong(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    // Differences in 64 bits: two far-apart 32-bit positions must not wrap.
    const double dx = static_cast<double>(std::llabs(int64_t(X1) - X2)) / kUnitsPerLS;
    const double dy = static_cast<double>(std::llabs(int64_t(Y1) - Y2)) / kUnitsPerLS;
    return std::sqrt(dx * dx + dy * dy);
}

int32_t GetRangeBand(double X1, double Y1, double X2, double Y2) {
    const double d = std::sqrt((X1 - X2) * (X1 - X2) + (Y1 - Y2) * (Y1 - Y2));
    const double n = std::nearbyint(d);
    if (std::fmod(n, kHexUnits) == 0) return roundEven(d / kHexUnits);
    return static_cast<int32_t>(std::floor(d / kHexUnits)) + 1;
}

std::string ConvertDistance(double D) {
    const double whole = std::nearbyint(D);
    if (D > 7200) return fixedAway(D / 3600, std::fmod(whole, 3600) > 0 ? 2 : 0) + " LH";
    if (D > 120) return fixedAway(D / 60, std::fmod(whole, 60) > 0 ? 2 : 0) + " LM";
    std::string t = fixedAway(D, std::floor(D) >= D ? 0 : 2) + " LS";
    if (D > 0 && D < 16) t += " (" + fixedAway(D * 4, 0) + " TH)";
    return t;
}

std::string GetBearingText(double east, double south, const std::string& bodyText, bool atBody) {
    const double bearing = bearingOf(east, south);
    const double D = std::sqrt((east / kUnitsPerLS) * (east / kUnitsPerLS) + (south / kUnitsPerLS) * (south / kUnitsPerLS));
    if (atBody && D < 0.01) return bodyText;
    const std::string T = ConvertDistance(D);
    if (D == 0) return T + " from " + bodyText;
    if (bearing == 0) return T + " due North of " + bodyText;
    return T + " from " + bodyText + " on a bearing of " + fixedAway(bearing, std::floor(bearing) >= bearing ? 0 : 2);
}

void GetOffsetFromRadian(int32_t distance, int32_t radian, double& X, double& Y) {
    const double d = distance;
    const double s30 = std::sin(94.247778 / 180), c30 = std::cos(94.247778 / 180);
    const double s60 = std::sin(188.495556 / 180), c60 = std::cos(188.495556 / 180);
    switch (radian) {
    case 1: X = 0, Y = -d; break;
    case 2: X = s30 * d, Y = -(d * c30); break;
    case 3: X = s60 * d, Y = -(d * c60); break;
    case 4: X = d, Y = 0; break;
    case 5: X = s60 * d, Y = c60 * d; break;
    case 6: X = s30 * d, Y = c30 * d; break;
    case 7: X = 0, Y = d; break;
    case 8: X = -(d * s30), Y = c30 * d; break;
    case 9: X = -(d * s60), Y = c60 * d; break;
    case 10: X = -d, Y = 0; break;
    case 11: X = -(d * s60), Y = -(d * c60); break;
    case 12: X = -(d * s30), Y = -(d * c30); break;
    default: break;
    }
}

void GetOffsetFromCourse(int32_t distance, int32_t course, int32_t& X, int32_t& Y) {
    const double d = distance;
    double x = 0, y = 0;
    if (course == 0 || course == 360) x = 0, y = -d;
    else if (course == 90) x = d, y = 0;
    else if (course == 180) x = 0, y = d;
    else if (course == 270) x = -d, y = 0;
    else if (course > 0 && course < 90) {
        const double a = course * kPi / 180;
        x = std::sin(a) * d, y = -(d * std::cos(a));
    } else if (course > 90 && course < 180) {
        const double a = (180 - course) * kPi / 180;
        x = std::sin(a) * d, y = std::cos(a) * d;
    } else if (course > 180 && course < 270) {
        const double a = (course - 180) * kPi / 180;
        x = -(d * std::sin(a)), y = std::cos(a) * d;
    } else if (course > 270 && course < 360) {
        const double a = (360 - course) * kPi / 180;
        x = -(d * std::sin(a)), y = -(d * std::cos(a));
    } else
        return;
    X = roundEven(x);
    Y = roundEven(y);
}

int32_t CheckAngle(int32_t& angle) {
    while (angle >= 360) angle -= 360;
    while (angle < 0) angle += 360;
    return angle;
}

Wedge triangleAngles(double course) {
    int32_t a1 = roundEven(300 - course), a2 = roundEven(240 - course);
    CheckAngle(a1);
    CheckAngle(a2);
    if (a1 == 0) a1 = 1;
    if (a2 == 0) a2 = 1;
    return {a2, a1};
}

}  // namespace vt::tactical

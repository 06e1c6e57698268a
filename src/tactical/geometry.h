#pragma once
// Positions inside one star system: map units east (x) and south (y) of the primary star, 1,000
// to the light-second; courses and bearings in degrees clockwise from north; clock positions 1 to
// 12 (1 north, 30 degrees apart). Pi is taken as 3.1415926 throughout, as the tables were made.
#include <cstdint>
#include <string>

#include "core/numberbox.h"

namespace vt::tactical {

inline constexpr double kPi = 3.1415926;
inline constexpr double kUnitsPerLS = 1000.0;
inline constexpr double kHexUnits = 250.0;

// A point of a system's map: a body's, a group's, the view's centre. The farthest warp point lies
// 30 x 720,000 units out; a billion units lies far beyond, and with a group's offset from it the
// sum stays inside 32 bits.
inline constexpr NumberField kSystemPointField{"Map point", -1e9, 1e9, true, nullptr,
                                           "a group's offset from it is added in 32-bit map points"};

// Nearest whole number, halves to even.
int32_t roundEven(double v);
// `v` with `places` decimals, halves away from zero ("0" and "0.00" formats).
std::string fixedAway(double v, int places);

// Course from point 1 to point 2, in 0 (inclusive) to 360; 0 for equal points.
double GetCourse(double X1, double Y1, double X2, double Y2);
// Distance in light-seconds; with a speed above 0 also the travel time (days form).
double GetRange(double X1, double Y1, double X2, double Y2, int32_t speed, std::string& timeText);
double GetRange(double X1, double Y1, double X2, double Y2);
// The same for whole-number points.
double GetDistanceFromLong(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
// Weapon range band: quarter light-seconds, rounded up (a distance within half a map unit of a
// multiple of 250 takes that multiple's band).
int32_t GetRangeBand(double X1, double Y1, double X2, double Y2);
// "0 LS", "0.30 LS (1 TH)", "2.50 LM", "3 LH" ...
std::string ConvertDistance(double ls);
// Where a point lies from a body, e.g. "2 LS (8 TH) due North of Alpha". With `atBody` a point
// under 10 map units from the body is named by the body alone.
std::string GetBearingText(double east, double south, const std::string& bodyText, bool atBody);
// Offset of a clock position at a distance; a clock position outside 1 to 12 leaves X and Y.
void GetOffsetFromRadian(int32_t distance, int32_t radian, double& X, double& Y);
// Offset along a whole-degree course, in whole map units; a course outside 0 to 360 leaves X and Y.
void GetOffsetFromCourse(int32_t distance, int32_t course, int32_t& X, int32_t& Y);
// The angle brought into 0 to 359.
int32_t CheckAngle(int32_t& angle);

// The wedge of a map group's icon: start and end angle in degrees counter-clockwise from east
// (an angle that comes out 0 is drawn from 1), spanning 60 degrees, pointing along the course.
struct Wedge {
    int32_t start = 0, end = 0;
};
Wedge triangleAngles(double course);

}  // namespace vt::tactical

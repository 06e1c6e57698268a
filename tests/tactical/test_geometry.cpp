// Courses, distances, bearings, range bands, offsets and the texts the windows show.
#include <gtest/gtest.h>

#include <cmath>

#include "tactical/geometry.h"

namespace vt::tactical {
namespace {

TEST(Geometry, ConvertDistanceShowsSecondsMinutesAndHours) {
    struct Case {
        double ls;
        const char* text;
    } cases[] = {{0, "0 LS"},        {0.3, "0.30 LS (1 TH)"}, {12, "12 LS (48 TH)"}, {16, "16 LS"},
                 {120, "120 LS"},    {121, "2.02 LM"},        {150, "2.50 LM"},      {7200, "120 LM"},
                 {7201, "2.00 LH"},  {10800, "3 LH"}};
    for (const Case& c : cases) EXPECT_EQ(ConvertDistance(c.ls), c.text) << c.ls;
}

TEST(Geometry, BearingTextPlacesAPointFromABody) {
    EXPECT_EQ(GetBearingText(0, -2000, "Alpha", false), "2 LS (8 TH) due North of Alpha");
    EXPECT_EQ(GetBearingText(3000, 0, "Alpha", false), "3 LS (12 TH) from Alpha on a bearing of 90");
    EXPECT_EQ(GetBearingText(1000, -1000, "Alpha", false), "1.41 LS (6 TH) from Alpha on a bearing of 45.00");
    EXPECT_EQ(GetBearingText(0, 0, "Alpha", false), "0 LS from Alpha");
    EXPECT_EQ(GetBearingText(0, 0, "Alpha", true), "Alpha");
    EXPECT_EQ(GetBearingText(5, 5, "Alpha", true), "Alpha");
}

TEST(Geometry, CoursesRangesAndBands) {
    EXPECT_EQ(GetCourse(0, 0, 0, -500), 0);
    EXPECT_EQ(GetCourse(0, 0, 0, 500), 180);
    EXPECT_EQ(GetCourse(0, 0, 500, 0), 90);
    EXPECT_EQ(GetCourse(0, 0, -500, 0), 270);
    EXPECT_EQ(GetCourse(3, 3, 3, 3), 0);
    const double ne = GetCourse(0, 0, 1000, -1000);
    EXPECT_LT(ne, 45);  // pi is 3.1415926
    EXPECT_EQ(std::floor(ne), 44);
    EXPECT_NEAR(GetCourse(0, 0, -1000, 1000), 225, 1e-5);

    std::string t = "unchanged";
    EXPECT_EQ(GetRange(0, 0, 6000, 8000, 0, t), 10);
    EXPECT_EQ(t, "unchanged");
    EXPECT_EQ(GetRange(0, 0, 6000, 8000, 6, t), 10);
    EXPECT_EQ(t, "00:00:04");

    struct Band {
        double d;
        int band;
    } bands[] = {{0, 0}, {100, 1}, {250, 1}, {250.4, 1}, {250.6, 2}, {500, 2}, {501, 3}, {0.4, 0}};
    for (const Band& b : bands) EXPECT_EQ(GetRangeBand(0, 0, b.d, 0), b.band) << b.d;
    // Far-apart whole-number points do not wrap.
    EXPECT_NEAR(GetDistanceFromLong(-2000000000, 0, 2000000000, 0), 4000000, 1e-6);
}

TEST(Geometry, OffsetsFromClockPositionsAndCourses) {
    double x = 7, y = 7;
    GetOffsetFromRadian(1000, 2, x, y);
    EXPECT_NEAR(x, 499.99999226, 1e-6);
    EXPECT_NEAR(y, -866.02540825, 1e-6);
    x = 7, y = 7;
    GetOffsetFromRadian(1000, 13, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    GetOffsetFromRadian(1000, 7, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1000);

    int32_t X = 1, Y = 1;
    GetOffsetFromCourse(1000, 45, X, Y);
    EXPECT_EQ(X, 707);
    EXPECT_EQ(Y, -707);
    X = 1, Y = 1;
    GetOffsetFromCourse(1000, 361, X, Y);
    GetOffsetFromCourse(1000, -1, X, Y);
    EXPECT_EQ(X, 1);
    EXPECT_EQ(Y, 1);
    GetOffsetFromCourse(1000, 360, X, Y);
    EXPECT_EQ(X, 0);
    EXPECT_EQ(Y, -1000);
}

TEST(Geometry, AnglesAndTheIconWedge) {
    for (auto [in, out] : {std::pair{725, 5}, {-30, 330}, {360, 0}, {0, 0}}) {
        int32_t a = in;
        EXPECT_EQ(CheckAngle(a), out);
        EXPECT_EQ(a, out);
    }
    EXPECT_EQ(triangleAngles(0).start, 240);
    EXPECT_EQ(triangleAngles(0).end, 300);
    EXPECT_EQ(triangleAngles(240).start, 1);  // 0 is drawn from 1
    EXPECT_EQ(triangleAngles(240).end, 60);
}

}  // namespace
}  // namespace vt::tactical

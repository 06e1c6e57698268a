// The warp point picture of the system window keeps every charted point on the picture.
#include "core/statereset.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "universe/warpgrid.h"

namespace vt::test {
namespace {

class WPPictureTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        r = build::race(db(), g).insert();
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    WPPicture picture(std::initializer_list<std::pair<double, int>> points) {
        auto b = build::system(db(), g).number(++number);
        for (const auto& [d, rad] : points) b.warpPoint(d, {{"Radian", rad}});
        const BuiltSystem s = b.surveyedBy(r, "Sys").chartedBy(r).insert();
        return warpPointPicture(SystemId(static_cast<int32_t>(s.id)), RaceId(static_cast<int32_t>(r)), false, "", "");
    }
    long long g = 0, r = 0;
    int number = 0;
};

TEST_F(WPPictureTest, PointsWithinThirtyKeepTheirScaleAndFartherOnesAreDrawnSmaller) {
    // Within distance 30: 60 twips a unit, numbered by distance.
    WPPicture near = picture({{20, 4}, {10, 1}});
    ASSERT_EQ(near.dots.size(), 2u);
    EXPECT_EQ(near.dots[0].at.y, 1860 - 600);
    EXPECT_EQ(near.dots[1].at.x, 2850 + 1200);
    EXPECT_EQ(near.dots[1].number, 2);

    // A point at 33 would lie below the 3800-twip picture; it lands on the frame circle instead.
    WPPicture far = picture({{10, 1}, {33, 7}});
    ASSERT_EQ(far.dots.size(), 2u);
    EXPECT_EQ(far.dots[1].at.y, 1860 + 1800);
    EXPECT_EQ(far.dots[0].at.y, 1860 - 545);
    for (const auto& d : far.dots) {
        EXPECT_GE(d.at.y, 0);
        EXPECT_LE(d.at.y, 3800);
    }
}

}  // namespace
}  // namespace vt::test

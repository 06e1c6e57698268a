// ICN figures and in-system distance, from positions and from a race's charted warp points.
#include "support/builders.h"
#include "support/fixture.h"
#include "universe/icn.h"

namespace vt::test {
namespace {

TEST(IcnDistance, ClockPositionsApartGiveTheTableDistance) {
    struct C { int16_t d1, r1, d2, r2, want; };
    const C cases[] = {{10, 3, 4, 3, 6},  {10, 3, 4, 4, 8},  {10, 3, 4, 5, 10}, {10, 3, 4, 6, 12},
                       {10, 3, 4, 9, 14}, {5, 1, 1, 2, 4},   {5, 1, 3, 2, 4},   {4, 1, 1, 4, 4},
                       {10, 12, 6, 1, 7}, {10, 13, 4, 3, -1}, {10, 3, 4, 13, -1}, {10, 3, 4, 11, 14}};
    for (const auto& c : cases) {
        EXPECT_EQ(CalculateDistance(c.d1, c.r1, c.d2, c.r2), c.want) << c.d1 << "," << c.r1 << " " << c.d2 << "," << c.r2;
        EXPECT_EQ(CalculateDistance(c.d2, c.r2, c.d1, c.r1), c.want) << "reversed";
    }
    EXPECT_EQ(CalculateDistance(30000, 1, 30000, 7), 0);  // out of range
}

TEST(IcnFigures, TheThreeLayouts) {
    using W = std::vector<SystemPosition>;
    struct C { W wps; IcnKind kind; IcnFigures want; };
    const C cases[] = {
        {{}, IcnKind::AllToAll, {0, 0, 0}},
        {{{10, 3}}, IcnKind::AllToAll, {0, 0, 1}},  // one warp point: nothing stale, cost 0
        {{{10, 12}, {6, 1}}, IcnKind::AllToAll, {250, 5, 2}},
        {{}, IcnKind::ViaStar, {60, 6, 0}},
        {{{10, 3}}, IcnKind::ViaStar, {240, 14, 1}},
        {{{20, 3}, {15, 5}, {10, 3}}, IcnKind::ViaStar, {750, 45, 3}},
        {{{20, 3}, {15, 3}, {10, 5}}, IcnKind::ViaStar, {620, 32, 3}},
        {{{1, 3}}, IcnKind::ViaStar, {160, 6, 1}},  // distance 1 adds no negative buoys
        {{{10, 1}, {8, 4}, {6, 1}}, IcnKind::Both, {750, 45, 3}},
    };
    for (const auto& c : cases) {
        const IcnFigures f = IcnFor(c.wps, c.kind);
        EXPECT_EQ(f, c.want) << static_cast<int>(c.kind) << " n=" << c.wps.size() << " got " << f.nICNCost << "/"
                             << f.nICNBuoys << "/" << f.nICNWarpPoints;
    }
}

// Each kind short is priced on its own: a surplus of one kind pays nothing towards the other.
TEST(IcnMissingBuoys, EachKindShortIsPricedAlone) {
    struct C { int64_t needC, needNcd, heldC, heldNcd, want; };
    const C cases[] = {
        {24, 1, 28, 0, 100},  // DSB-c held beyond the need: only the DSB-ncd is priced
        {24, 1, 22, 0, 120},  // two DSB-c and one DSB-ncd short
        {14, 1, 0, 0, 240},   {14, 1, 13, 1, 10}, {14, 1, 14, 1, 0},
        {6, 0, 0, 3, 60},     // DSB-ncd held beyond the need: the DSB-c are priced whole
        {6, 2, 9, 5, 0},      // both held beyond the need: nothing, never below 0
        {0, 3, 40, 1, 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(missingBuoysCost(c.needC, c.needNcd, c.heldC, c.heldNcd), c.want)
            << "need " << c.needC << "/" << c.needNcd << " held " << c.heldC << "/" << c.heldNcd;
}

class IcnTest : public DbTest {};

TEST_F(IcnTest, OnlyTheRacesChartedWarpPointsCountInDistanceOrder) {
    const long long g = build::game(db()).insert();
    const long long r = build::race(db(), g).insert(), other = build::race(db(), g).insert();
    auto sys = build::system(db(), g)
                   .warpPoint(10, {{"Radian", 3}})
                   .warpPoint(20, {{"Radian", 3}})
                   .warpPoint(15, {{"Radian", 5}})
                   .warpPoint(40, {{"Radian", 7}})
                   .insert();
    for (size_t i = 0; i < 3; ++i)
        insert("RaceWPSurvey", {{"RaceID", r}, {"WarpPointID", sys.warpPoints[i]}, {"Charted", 1}});
    insert("RaceWPSurvey", {{"RaceID", r}, {"WarpPointID", sys.warpPoints[3]}, {"Charted", 0}});
    insert("RaceWPSurvey", {{"RaceID", other}, {"WarpPointID", sys.warpPoints[3]}, {"Charted", 1}});
    EXPECT_EQ(CalculateICN(SystemId(static_cast<int32_t>(sys.id)), IcnKind::ViaStar, RaceId(static_cast<int32_t>(r))),
              (IcnFigures{750, 45, 3}));
}

}  // namespace
}  // namespace vt::test

// Placing newly known systems on a race's map: the ring order, and the one-off spread.
#include "support/fixture.h"
#include "universe/placement.h"

namespace vt::test {
namespace {

TEST(Placement, FirstFreeSpotWalksTheRingsFromTheLowerRight) {
    const MapPoint from{1000, 2000};
    struct Case {
        std::vector<MapPoint> taken;
        MapPoint expected;
    } cases[] = {
        {{}, {1350, 2350}},                                    // the first spot: 350 right, 350 down
        {{{1350, 2350}}, {1000, 2350}},                        // then leftwards along the bottom
        {{{1200, 2200}}, {650, 2350}},                         // a system near a spot takes it too
        {{{1000, 2000}, {1700, 2700}}, {1350, 2350}},          // the parent's own place does not count
    };
    for (const auto& c : cases) EXPECT_EQ(firstFreeSpot(c.taken, from), c.expected);
    // A full first ring sends the system to the second, again starting at its lower right corner.
    std::vector<MapPoint> ring;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) ring.push_back({1000 + 350 * i, 2000 + 350 * j});
    EXPECT_EQ(firstFreeSpot(ring, from), (MapPoint{1700, 2700}));
}

class PlacementTest : public DbTest {};

TEST_F(PlacementTest, SpreadMovesOnlySystemsOnATakenSpot) {
    const long long race = insert("Race", {{"RaceTitle", "Humans"}});
    auto known = [&](int number, int x, int y, int turn) {
        const long long s = insert("System", {{"SystemNumber", number}});
        insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", s}, {"Xcor", x}, {"Ycor", y}, {"TurnDiscovered", turn}});
        return s;
    };
    const long long home = known(1, 0, 0, 0);
    const long long a = known(2, 350, 350, 1);
    const long long b = known(3, 350, 350, 2);   // on a's spot
    const long long c = known(4, 400, 300, 3);   // next to it
    const long long far = known(5, 9000, 9000, 1);
    EXPECT_EQ(spreadSystems(RaceId(static_cast<int32_t>(race))), 2);
    auto at = [&](long long s) {
        auto rs = db().openRecordset("select Xcor, Ycor from RaceSysSurvey where SystemID = ?", {Variant(s)});
        return MapPoint{static_cast<int32_t>(rs.field(0).toLong()), static_cast<int32_t>(rs.field(1).toLong())};
    };
    EXPECT_EQ(at(home), (MapPoint{0, 0}));
    EXPECT_EQ(at(a), (MapPoint{350, 350}));
    EXPECT_EQ(at(b), (MapPoint{700, 700}));
    EXPECT_EQ(at(c), (MapPoint{400, -50}));  // the first spot around it clear of home, a and b
    EXPECT_EQ(at(far), (MapPoint{9000, 9000}));
    EXPECT_EQ(spreadSystems(RaceId(static_cast<int32_t>(race))), 0);  // once spread, nothing moves
}

}  // namespace
}  // namespace vt::test

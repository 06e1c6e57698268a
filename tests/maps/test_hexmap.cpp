// The in-system hex map: the grid, the origin, the clock placement of bodies, belts, what the
// race sees of a system and its buoy markers.
#include <set>

#include "maps/hexmap.h"
#include "map_fixture.h"

namespace vt::test {
namespace {

using namespace hexmap;

const Hex kStart = hexOfWidth(kStartHexWidth);

TEST(HexGrid, OutlineColumnsAndZoom) {
    const HexOutline h = hexOutline(0, 0, kStart);
    const Point want[] = {{300, 0}, {900, 0}, {1200, 533}, {900, 1067}, {300, 1067}, {0, 533}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(h.corners[i].x, want[i].x) << i;
        EXPECT_EQ(h.corners[i].y, want[i].y) << i;
    }
    EXPECT_EQ(h.next, 1067);
    EXPECT_EQ(hexOutline(0, h.next, kStart).next, 2134);

    // 15360 twips wide: columns at 0, 900 ... 15300, the odd ones raised half a hex.
    std::set<double> columns;
    double oddTop = 1e9;
    for (const auto& o : grid(15360, 11520, kStart)) {
        columns.insert(o.corners[5].x);
        if (static_cast<int>(o.corners[5].x) % 1800 == 900) oddTop = std::min(oddTop, o.corners[0].y);
    }
    EXPECT_EQ(columns.size(), 18u);
    EXPECT_EQ(*columns.rbegin(), 15300);
    EXPECT_EQ(oddTop, -533);

    // Zoom is not exactly undone, and stops at the limits.
    EXPECT_NEAR(zoomed(*zoomed(kStart, true), false)->W, 1206, 1e-9);
    const Hex twice = *zoomed(*zoomed(kStart, true), true);
    EXPECT_EQ(twice.W, 2700);
    EXPECT_EQ(twice.S, 2025);
    EXPECT_NEAR(twice.H, 2400, 1e-9);
    Hex h2 = kStart;
    int ins = 0, outs = 0;
    while (auto z = zoomed(h2, true)) h2 = *z, ++ins;
    EXPECT_LE(h2.W, kMaxHexWidth);
    h2 = kStart;
    while (auto z = zoomed(h2, false)) h2 = *z, ++outs;
    EXPECT_GE(h2.W, kMinHexWidth);
    EXPECT_GT(ins, 3);
    EXPECT_GT(outs, 2);
    EXPECT_FALSE(grid(15360, 11520, h2).empty());
}

TEST(HexGrid, OriginFollowsWindowAndScroll) {
    struct Case {
        double w, h;
        int cols, rows;
        int32_t left, top;
    } cases[] = {
        {15360, 11520, 0, 0, 7440, 4453},   // column 8 (even), row 4
        {15360, 11520, 2, -2, 9240, 2320},  // column 10, row 2
        {16000, 11520, 0, 0, 8340, 4987},   // column 9 (odd): 0.675 of a hex lower
        {15360, 11 * 1067, 0, 0, 7440, 4453},  // 4.5 rows go to 4
        {15360, 13 * 1067, 0, 0, 7440, 6587},  // 5.5 rows go to 6
    };
    for (const auto& c : cases) {
        const Origin o = mapOrigin(c.w, c.h, kStart, c.cols, c.rows);
        EXPECT_EQ(o.left, c.left) << c.w << "x" << c.h << " " << c.cols << "," << c.rows;
        EXPECT_EQ(o.top, c.top) << c.w << "x" << c.h << " " << c.cols << "," << c.rows;
    }
    // Scrolling by two columns keeps the star in the same place of its hex.
    const Origin a = mapOrigin(15360, 11520, kStart, 0, 0), b = mapOrigin(15360, 11520, kStart, 2, 0);
    EXPECT_EQ(b.left - a.left, 1800);
    EXPECT_EQ(b.top, a.top);
}

TEST(HexGrid, ClockPlacementAroundAStar) {
    const double S = kStart.S, H = kStart.H;
    struct Case {
        int radian, distance;
        double dx, dy;  // in column steps and hex heights
    } cases[] = {
        {1, 3, 0, -3},     {2, 1, 1, -0.5},  {3, 2, 2, -1},   {4, 3, 3, 0.5}, {4, 2, 2, 0},    {5, 1, 1, 0.5},
        {6, 1, 0, 1},      {7, 2, 0, 2},     {8, 1, -1, 0.5}, {9, 1, -1, 0.5}, {10, 3, -3, 0.5}, {11, 2, -2, -1},
        {12, 1, 0, -1},    {2, 2, 1, -1.5},  {6, 3, 1, 2.5},  {12, 3, -1, -2.5},
    };
    for (const auto& c : cases) {
        const auto p = clockPlace(c.radian, c.distance, 1000, 2000, kStart);
        ASSERT_TRUE(p) << c.radian;
        EXPECT_NEAR(p->x, 1000 + c.dx * S, 1e-6) << c.radian << " at " << c.distance;
        EXPECT_NEAR(p->y, 2000 + c.dy * H, 1e-3) << c.radian << " at " << c.distance;
    }
    EXPECT_FALSE(clockPlace(0, 1, 0, 0, kStart));
    EXPECT_FALSE(clockPlace(13, 1, 0, 0, kStart));

    const std::pair<double, int> rings[] = {{0, 1}, {1, 1}, {12, 1}, {13, 2}, {24, 2}, {25, 3}, {30, 3}};
    for (const auto& [distance, ring] : rings) EXPECT_EQ(hexDistance(distance), ring) << distance;
}

TEST(HexGrid, BeltRingAndBuoyClicks) {
    EXPECT_EQ(beltRing(1, 7440, 4453, kStart).pictures.size(), 5u);
    const BeltRing three = beltRing(3, 7440, 4453, kStart);
    ASSERT_EQ(three.pictures.size(), 17u);
    EXPECT_EQ(three.icon.x, 7440);
    EXPECT_NEAR(three.icon.y, 4453 - 3 * kStart.H, 1e-9);
    EXPECT_EQ(three.pictures[0].x, 7440 + 900);
    EXPECT_EQ(three.pictures[0].y, std::nearbyint(three.icon.y) + 533);
    // The ring closes: the last picture is the north hex's neighbour, and no hex is painted twice.
    EXPECT_EQ(three.pictures.back().x, 7440 - 900);
    std::set<std::pair<double, double>> hexes;
    for (const auto& p : three.pictures) hexes.insert({p.x, std::round(p.y / 100)});
    EXPECT_EQ(hexes.size(), 17u);
    const BeltRing none = beltRing(0, 7440, 4453, kStart);
    EXPECT_TRUE(none.pictures.empty());
    EXPECT_EQ(none.icon.y, 4453);

    struct Click {
        double x, y;
        int32_t cx, cy;
    } clicks[] = {{8400, 4500, 1, 0}, {7425, 4395, -1, -1}, {7440, 4980, 0, 0}, {7440, 4995, 0, 1}};
    for (const auto& c : clicks) {
        const HexPos p = buoyHex(c.x, c.y, 7440, 4453, kStart);
        EXPECT_EQ(p.x, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.cy) << c.x << "," << c.y;
    }
    const Point b = buoyPlace(2, -3, 7440, 4453, kStart);
    EXPECT_EQ(b.x, 7440 + 1800);
    EXPECT_NEAR(b.y, 4453 - 1600, 1e-9);
}

class HexSystemTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        sys = system(10, "Home", 0, 0);
        system(11, "Far Away", 0, 0);
        primary = star(sys, 3);
    }
    int32_t sys = 0, primary = 0;
};

TEST_F(HexSystemTest, BodiesStarsAndWarpPointsAsTheRaceKnowsThem) {
    const int32_t earth = planet(primary, "T", {{"Name", "Terra"}, {"Distance", 13}, {"Radian", 4}, {"Picture", 2},
                                                {"Population", 5}});
    planet(primary, "Ast", {{"Name", "Belt"}, {"Distance", 25}, {"Radian", 7}});
    const int32_t ice = planet(primary, "V", {{"Name", "Hot"}, {"Distance", 3}, {"Radian", 2}});
    const int32_t mooned = planet(primary, "G", {{"Name", "Giant"}, {"Distance", 40}, {"Radian", 9}});
    moon(mooned, "O1", 0);
    insert("Moon", {{"PlanetID", mooned}, {"Type", "O2"}, {"Population2", 1}});
    const int32_t empty = planet(primary, "I", {{"Name", "Cold"}, {"Distance", 50}, {"Radian", 10}});
    moon(empty, "O1", 0);
    insert("PlanetName", {{"RaceID", kMe}, {"PlanetID", earth}, {"PlanetName", "Gaia"}});
    insert("PlanetName", {{"RaceID", kAlien}, {"PlanetID", ice}, {"PlanetName", "Not ours"}});
    const int32_t comp = star(sys, 5, 30);
    db().execute("update Star set CompanionRad = 4 where StarID = ?", {Variant(comp)});
    planet(comp, "T", {{"Name", "Far One"}, {"Distance", 2}, {"Radian", 1}, {"Population", 9}});

    const int32_t unexplored = warpPoint(sys, 3, 0);
    db().execute("update WarpPoint set Distance = 3, Radian = 1 where WarpPointID = ?", {Variant(unexplored)});
    const int32_t explored = warpPoint(sys, 12, 1);
    const int32_t farEnd = static_cast<int32_t>(insert("WarpPoint", {{"SystemID", 11}, {"WarpPointType", 12}}));
    link(explored, farEnd);
    warpPoint(sys, 3, 1, 0, 0);  // known but not charted
    const int32_t theirs = static_cast<int32_t>(insert("WarpPoint", {{"SystemID", sys}, {"WarpPointType", 3}}));
    insert("RaceWPSurvey", {{"RaceID", kAlien}, {"WarpPointID", theirs}, {"Charted", 1}});

    const HexSystem s = loadHexSystem(kMe, SystemId(sys));
    EXPECT_TRUE(s.primary.present);
    EXPECT_EQ(s.primary.tip, "Yellow Star");
    EXPECT_EQ(s.primary.picture, "StarYellow.bmp");
    ASSERT_EQ(s.primaryBodies.size(), 5u);
    std::vector<std::string> types;
    for (const auto& b : s.primaryBodies) types.push_back(b.Type);
    EXPECT_EQ(types, (std::vector<std::string>{"V", "T", "I", "G", "Ast"}));  // type descending
    const Body& t = s.primaryBodies[1];
    EXPECT_EQ(t.tip, "Gaia: Type T  Distance 13  Radian 4   Population 5");
    EXPECT_EQ(t.picture, "T2.bmp");
    EXPECT_EQ(t.HexDistance, 2);
    EXPECT_EQ(t.Radian, 4);
    EXPECT_TRUE(t.Populated);
    EXPECT_EQ(s.primaryBodies[0].tip.substr(0, 4), "Hot:");  // another race's name is not shown
    EXPECT_FALSE(s.primaryBodies[2].Populated);               // its moons are empty
    EXPECT_TRUE(s.primaryBodies[3].Populated);                // a moon's second slot counts
    EXPECT_EQ(s.primaryBodies[4].HexDistance, 3);

    EXPECT_TRUE(s.companion.present);
    EXPECT_EQ(s.companionDistance, 3);
    EXPECT_EQ(s.companionRadian, 4);
    EXPECT_EQ(s.companion.tip, "Red Star Companion: Distance 30  Radian 4");
    ASSERT_EQ(s.companionBodies.size(), 1u);
    EXPECT_EQ(s.companionBodies[0].tip, "Far One: Type T  Distance 2  Radian 1");  // no population

    ASSERT_EQ(s.warpPoints.size(), 2u);
    EXPECT_EQ(s.warpPoints[0].tip, "Type: 3    Distance 3  Radian 1    Unexplored ");
    EXPECT_EQ(s.warpPoints[0].Distance, 3);  // rings as it stands, not converted like a planet's
    EXPECT_EQ(s.warpPoints[1].tip, "Type: 12    Distance 0  Radian 0    Destination: Far Away ");

    // Nobody logged on sees the stars and bodies by their own names, and no warp point.
    const HexSystem anon = loadHexSystem(RaceId(), SystemId(sys));
    EXPECT_EQ(anon.primaryBodies[1].tip.substr(0, 6), "Terra:");
    EXPECT_TRUE(anon.warpPoints.empty());
}

TEST_F(HexSystemTest, AnEmptySystemHasNoStarsAndNoCompanion) {
    const HexSystem s = loadHexSystem(kMe, SystemId(11));
    EXPECT_FALSE(s.primary.present);
    EXPECT_FALSE(s.companion.present);
    EXPECT_EQ(s.companionDistance, 0);
    EXPECT_TRUE(s.primaryBodies.empty());
}

TEST_F(HexSystemTest, BuoyMarkersAskOnlyBeyondTheBuoysHeld) {
    insert("DSBPosition", {{"RaceID", kAlien}, {"SystemID", sys}, {"ExpendID", 7}});
    insert("DSBPosition", {{"RaceID", kMe}, {"SystemID", sys}, {"ExpendID", 24}, {"Xcor", 5}});

    // Nothing held: even the first marker is asked about.
    EXPECT_EQ(placeBuoyQuestion(kMe, SystemId(sys)), kTooFewBuoys);
    EXPECT_EQ(buoysPlaced(kMe, SystemId(sys)), 0);

    // Three held in two rows: two more markers without a question, the fourth asked.
    insert("SystemItem", {{"RaceID", kMe}, {"SystemID", sys}, {"ExpendID", 7}, {"NumExpend", 2}});
    insert("SystemItem", {{"RaceID", kMe}, {"SystemID", sys}, {"ExpendID", 7}, {"NumExpend", 1}});
    insert("SystemItem", {{"RaceID", kAlien}, {"SystemID", sys}, {"ExpendID", 7}, {"NumExpend", 9}});
    EXPECT_EQ(buoysHeld(kMe, SystemId(sys)), 3);
    dlg.clear();
    const RaceAccess me = playerOf(kMe.value());
    auto place = [&](HexPos at) {
        PlaceBuoy c{me, kMe, SystemId(sys), at, {}};
        EXPECT_TRUE(run(c).done);
        return c.placed;
    };
    auto remove = [&](DSBPosId id) {
        RemoveBuoy c{me, id};
        return run(c);
    };
    std::vector<DSBPosId> ids;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(placeBuoyQuestion(kMe, SystemId(sys))) << i;
        ids.push_back(place({i, -i}).DSBPosID);
    }
    EXPECT_EQ(placeBuoyQuestion(kMe, SystemId(sys)), kTooFewBuoys);
    const Buoy fourth = place({-2147483647 - 1, 2147483647});  // a row's whole 32 bits
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(fourth.Xcor, -2147483647 - 1);
    EXPECT_EQ(fourth.Ycor, 2147483647);

    const HexSystem s = loadHexSystem(kMe, SystemId(sys));
    ASSERT_EQ(s.buoys.size(), 4u);  // only the race's DSB-Xr
    EXPECT_EQ(s.buoys[2].Xcor, 2);
    EXPECT_EQ(s.buoys[2].Ycor, -2);
    EXPECT_EQ(s.buoys[2].DSBPosID, ids[2]);

    // Removing a marker removes its row, and a freed buoy is placed again without a question.
    EXPECT_TRUE(remove(fourth.DSBPosID).done);
    EXPECT_TRUE(remove(ids[0]).done);
    EXPECT_EQ(remove(ids[0]).refusal, goneRefusal(rowKind(DSBPosId())));
    EXPECT_EQ(buoysPlaced(kMe, SystemId(sys)), 2);
    EXPECT_FALSE(placeBuoyQuestion(kMe, SystemId(sys)));
    EXPECT_TRUE(place({0, 0}).DSBPosID);

    // Another race's player neither places nor removes the race's markers.
    PlaceBuoy theirs{playerOf(kAlien.value()), kMe, SystemId(sys), {3, 3}, {}};
    EXPECT_EQ(run(theirs).refusal, kRaceNotCovered);
    RemoveBuoy notTheirs{playerOf(kAlien.value()), ids[1]};
    EXPECT_EQ(run(notTheirs).refusal, kRaceNotCovered);
    EXPECT_EQ(buoysPlaced(kMe, SystemId(sys)), 3);
}

}  // namespace
}  // namespace vt::test

// Systems set apart on a race's map: the spreading rule, the campaign's layout in the database,
// and the map's own spreading, which only moves systems in memory.
#include "core/numbers.h"
#include "core/db/rows.h"
#include "maps/maplayout.h"
#include "map_fixture.h"

namespace vt::test {
namespace {

// No two points closer than the spacing on both axes.
bool apart(const std::vector<MapPoint>& points, int32_t spacing) {
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            if (std::abs(points[i].x - points[j].x) < spacing && std::abs(points[i].y - points[j].y) < spacing)
                return false;
    return true;
}

TEST(SpreadApart, MovesOnlyWhatStandsTooCloseToAnEarlierPoint) {
    constexpr int32_t s = kSystemSpacing;
    struct Case {
        const char* what;
        std::vector<MapPoint> in, out;
        std::vector<size_t> moved;
    };
    const std::vector<Case> cases = {
        {"far enough apart on one axis", {{0, 0}, {s, 0}, {0, -s}}, {{0, 0}, {s, 0}, {0, -s}}, {}},
        {"a shared place: the later one to the ring's first spot, lower right",
         {{0, 0}, {0, 0}}, {{0, 0}, {s, s}}, {1}},
        {"one placement step off, as new systems are placed", {{0, 0}, {350, 350}}, {{0, 0}, {350 + s, 350 + s}}, {1}},
        {"the first spot taken: on along the ring's bottom", {{0, 0}, {s, s}, {0, 0}}, {{0, 0}, {s, s}, {0, s}}, {2}},
        {"negative places alike", {{-700, -700}, {-700, -1000}}, {{-700, -700}, {-700 + s, -1000 + s}}, {1}},
        {"no points", {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<MapPoint> points = c.in;
        EXPECT_EQ(spreadApart(points), c.moved) << c.what;
        EXPECT_EQ(points, c.out) << c.what;
    }
}

TEST(SpreadApart, AHeapOfSystemsOnOnePlaceEndsApart) {
    std::vector<MapPoint> points(200, MapPoint{5000, 5000});
    EXPECT_EQ(spreadApart(points).size(), 199u);
    EXPECT_TRUE(apart(points, kSystemSpacing));
}

class MapLayoutTest : public MapTest {
protected:
    struct Spot {
        int32_t Xcor{}, Ycor{};
        VT_COLUMNS(Spot, Xcor, Ycor)
    };
    std::vector<MapPoint> stored(RaceId race) {
        std::vector<MapPoint> out;
        for (const Spot& r :
             rows::query<Spot>(db(), "select Xcor, Ycor from RaceSysSurvey where RaceID = ? order by SystemID", {Variant(race)}))
            out.push_back({r.Xcor, r.Ycor});
        return out;
    }
};

TEST_F(MapLayoutTest, ACampaignMapIsWidenedAboutTheHomeSystemAndKeptOffTheEdges) {
    // As generation places them: home at (1000, 1000), the rest one or two steps around it, one
    // of them on a place already taken (copied from another race's map, say).
    db().execute("update Race set SystemID = 3 where RaceID = ?", {Variant(kMe)});
    system(1, "One", 1350, 1350, {{"TurnDiscovered", 1}});
    system(2, "Two", 650, 1350, {{"TurnDiscovered", 1}});
    system(3, "Home", 1000, 1000, {{"TurnDiscovered", 0}});
    system(4, "Four", 1350, 1350, {{"TurnDiscovered", 2}});
    system(1, "Theirs", 1000, 1000, {}, {}, kAlien);

    EXPECT_EQ(layOutCampaignMap(kMe), 4);
    const std::vector<MapPoint> after = stored(kMe);
    const MapPoint home = after[2];
    auto from = [&](MapPoint p) { return MapPoint{p.x - home.x, p.y - home.y}; };
    EXPECT_EQ(from(after[0]), (MapPoint{kSystemSpacing, kSystemSpacing}));  // one step became one spacing
    EXPECT_EQ(from(after[1]), (MapPoint{-kSystemSpacing, kSystemSpacing}));
    EXPECT_EQ(from(after[3]), (MapPoint{2 * kSystemSpacing, 2 * kSystemSpacing}));  // off One's place
    // The whole map moved right and down so that none lies left of or above the margin.
    EXPECT_EQ(after[1].x, kSystemSpacing);
    EXPECT_EQ(home.y, kSystemSpacing);
    // Lining the map up on the race's grid moves nothing.
    SystemList list(kMe);
    const std::string grid = db().scalar("select RaceGridSize from Race where RaceID = ?", {Variant(kMe)}).toText();
    EXPECT_EQ(LeadingNumber(grid), kSystemSpacing / 100.0);
    list.LineUpSystems(grid);
    for (const auto& s : list) EXPECT_EQ((MapPoint{s->OriginalXcor, s->OriginalYcor}), after[s->SystemID.value() - 1]);
    EXPECT_TRUE(apart(after, kSystemSpacing));
    EXPECT_EQ(stored(kAlien), (std::vector<MapPoint>{{1000, 1000}}));  // another race's map is its own
    EXPECT_EQ(layOutCampaignMap(RaceId(99)), 0);                      // a race knowing nothing
}

TEST_F(MapLayoutTest, TheMapsSpreadMovesSystemsOnlyInMemory) {
    system(1, "One", 1000, 1000);
    system(2, "Two", 1100, 1000);
    system(3, "Three", 5000, 1000);
    SystemList list(kMe);
    EXPECT_EQ(list.SpreadSystems(), 1);
    EXPECT_EQ(list.Item("2").OriginalXcor, 1100 + kSystemSpacing);  // around its own place
    EXPECT_EQ(list.Item("2").Xcor, list.Item("2").OriginalXcor);  // the screen place follows at zoom 1
    EXPECT_EQ(list.Item("3").OriginalXcor, 5000);
    // Nothing stored until the positions are saved.
    EXPECT_EQ(stored(kMe)[1], (MapPoint{1100, 1000}));
    EXPECT_EQ(list.SpreadSystems(), 0);
}

}  // namespace
}  // namespace vt::test

// The system mapping window's boxes by display type.
#include <QRectF>
#include <cmath>

#include "maps/mapboxes.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::test {
namespace {

using namespace systemmap;

// Ten twips a character of the widest line.
double tenPerChar(const std::string& text, double) {
    std::size_t widest = 0, start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, end - start);
        start = end + 2;
    }
    return 10.0 * static_cast<double>(widest);
}

class MapBoxesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        me = build::race(db(), g).title("Me").name("Mine").insert();
    }
    const MapBox& box(int type, long long systemID, Scroll s = {}, int scale = 1) {
        last = displaySystems(playerOf(me), RaceId(static_cast<int32_t>(me)), type, s, scale, tenPerChar);
        for (const auto& b : last.boxes)
            if (b.SystemID.value() == systemID) return b;
        throw std::runtime_error("no box");
    }
    long long g = 0, me = 0;
    Boxes last;
};

TEST_F(MapBoxesTest, SurveyInformationAndItsEqualities) {
    const long long s = build::system(db(), g)
                            .set("TPlanets", 2)
                            .set("STPlanets", 1)
                            .warpPoint(10)
                            .warpPoint(20)
                            .warpPoint(30)
                            .warpPoint(40)
                            .chartedBy(me)
                            .surveyedBy(me, "Vega", {{"DetailedPoints", 200}, {"HWPoints", 50}, {"CNHWPoints", 50}})
                            .insert()
                            .id;
    db().execute("UPDATE RaceWPSurvey SET Explored = 1 WHERE WarpPointID = (SELECT MAX(WarpPointID) FROM WarpPoint)");
    EXPECT_EQ(box(0, s).text, "VEGA\r\nDetailed H N\r\nT2  S1  W3");
    EXPECT_TRUE(last.legend);
    db().execute("UPDATE RaceSysSurvey SET DetailedPoints = 199, RoughPoints = 200, HWPoints = 0, CNHWPoints = 0 WHERE RaceID = ? AND SystemID = ?",
                 {Variant(me), Variant(s)});
    EXPECT_EQ(box(0, s).text, "VEGA\r\nRough\r\nT2  S1  W3");
    EXPECT_FALSE(box(15, s).text.find("Rough") != std::string::npos);
    EXPECT_FALSE(last.legend);
}

TEST_F(MapBoxesTest, ColoursWidthsAndOverviewPlaces) {
    const long long them = build::race(db(), g).title("Them").colour(1, 2, 3).set("InvertText", 1).insert();
    // 113 characters + CRLF measure 1130..: the width test is on the name line alone.
    const long long plain = build::system(db(), g).number(5).surveyedBy(me, "a", {{"Xcor", 10000}, {"Ycor", 600}}).insert().id;
    const long long ruled =
        build::system(db(), g).surveyedBy(me, std::string(113, 'b'), {{"ControlRaceID", them}}).insert().id;
    const long long wide = build::system(db(), g).surveyedBy(me, std::string(114, 'c'), {{"ControlRaceID", 999}}).insert().id;
    const MapBox& p = box(8, plain);
    EXPECT_EQ(p.back, kBoxBack);
    EXPECT_EQ(p.fore, 0);
    EXPECT_EQ(p.text, "A\r\n5");
    const MapBox r = box(15, ruled);
    EXPECT_EQ(r.back, 1 + 256 * 2 + 65536 * 3);
    EXPECT_EQ(r.fore, 0xFFFFFF);
    EXPECT_EQ(r.width, kBoxWidth);  // 1130 is not above 1135
    const MapBox w = box(15, wide);
    EXPECT_EQ(w.back, kBoxBack);  // no such race
    EXPECT_EQ(w.width, 1140 + 150);

    const MapBox o = box(kOverview, plain, {2, 0}, 1000);
    EXPECT_EQ(o.left, 3000);
    EXPECT_EQ(o.top, 300);
    EXPECT_EQ(o.text, "a\r\n");
    EXPECT_EQ(o.width, kBoxWidth / 2);
    EXPECT_EQ(box(kOverview, wide).width, kBoxWidth / 2);
    EXPECT_EQ(box(kOverviewNumbers, plain).text, "5\r\n");
    std::vector<MapBox> moved = last.boxes;
    placeBoxes(moved, false, {1, 1}, 100);
    EXPECT_EQ(moved.front().left, 10000 - 100);
}

TEST_F(MapBoxesTest, FleetLinesGrowTheBox) {
    const long long s = build::system(db(), g).surveyedBy(me, "Sol").insert().id;
    const long long ally = build::race(db(), g).title("Ally").name("Allies").insert();
    insert("Relationship", {{"RaceOneID", ally}, {"RaceTwoID", me}, {"PoliticalStateID", 7}});
    build::fleet(db(), me).name("One").at(s).insert();
    build::fleet(db(), me).name("One").at(s).insert();  // same name: one line
    build::fleet(db(), me).name("Two").at(s).insert();
    EXPECT_EQ(box(kFleetLocation, s).height, kBoxHeight);
    build::fleet(db(), ally).name(std::string(130, 'x')).at(s).set("Visible", 1).insert();
    build::fleet(db(), ally).name("Hidden").at(s).set("Visible", 0).insert();
    build::fleet(db(), me).name("Four").at(s).insert();
    build::fleet(db(), me).name("Five").at(s).insert();
    const MapBox& b = box(kFleetLocation, s);
    EXPECT_EQ(b.height, kBoxHeight + 3 * 200);
    EXPECT_EQ(b.width, 10 * (130 + 9));  // "xx... (Allies)"
    EXPECT_EQ(b.text.find("Hidden"), std::string::npos);
}

TEST_F(MapBoxesTest, StatusPopulationAsteroidsAndMoons) {
    auto sys = build::system(db(), g)
                   .set("AsteroidBelts", 1)
                   .planet("T", {{"Population", 2.5}, {"GrowthPTU", 1.25}, {"BonusPTU", 1.0}})
                   .planet("ST", {{"Population", 1.0}, {"GrowthPTU", 0.5}})
                   .planet("Ast")
                   .surveyedBy(me, "Belt", {{"ICNStatus", 4}})
                   .insert();
    for (int i = 0; i < 4; ++i) insert("Moon", {{"PlanetID", sys.planets[2]}, {"Population", 0.0}});
    insert("Moon", {{"PlanetID", sys.planets[2]}, {"Population", 1.0}});
    for (int content : {5, 4, 4, 3, 1, 2}) insert("Moon", {{"PlanetID", sys.planets[0]}, {"Type", "O2"}, {"MinContentID", content}});
    EXPECT_EQ(box(4, sys.id).text, "BELT\r\nWP-WP + Via Star");
    EXPECT_EQ(box(9, sys.id).text, "BELT\r\nMax Pop: 3\r\nPTU: 3\r\n");
    EXPECT_EQ(box(10, sys.id).text, "BELT\r\nNo Survey\r\n1 Belt  20 Ast\r\n");
    EXPECT_EQ(box(11, sys.id).text, "BELT\r\nNo Survey\r\n4 Moons\r\n");
    EXPECT_EQ(box(12, sys.id).text, "BELT\r\n");
    db().execute("UPDATE RaceSysSurvey SET ICNStatus = 5, NHWPoints = 50, AstPoints = 50 WHERE RaceID = ? AND SystemID = ?",
                 {Variant(me), Variant(sys.id)});
    db().execute("UPDATE System SET AsteroidBelts = 2 WHERE SystemID = ?", {Variant(sys.id)});
    EXPECT_EQ(box(4, sys.id).text, "BELT\r\n");
    EXPECT_EQ(box(10, sys.id).text, "BELT\r\nSurveyed\r\n2 Belts  20 Ast\r\n");
    EXPECT_EQ(box(11, sys.id).text, "BELT\r\nSurveyed\r\nV1  R2  N1\r\n");
    EXPECT_EQ(box(6, sys.id).text, "BELT\r\nOnly one WP");

    const long long sector = insert("AdminCommand", {{"RaceID", me}, {"Sector", 1}, {"ACDescription", "Rim"}});
    db().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE RaceID = ? AND SystemID = ?", {Variant(sector), Variant(me), Variant(sys.id)});
    EXPECT_EQ(box(kSectors, sys.id).text, "BELT\r\nRim\r\n");
    db().execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE RaceID = ? AND SystemID = ?",
                 {Variant(sector + 1), Variant(me), Variant(sys.id)});
    EXPECT_EQ(box(kSectors, sys.id).text, "BELT\r\n");
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(MapBoxesTest, CrossingLinksLabelTheirCapacitiesApartAndOnce) {
    // The diagonals of a square cross at their middles; both ends of each are explored.
    auto corner = [&](int x, int y) {
        return build::system(db(), g).warpPoint(10, {{"WarpPointType", 3}}).warpPoint(10, {{"WarpPointType", 5}})
            .surveyedBy(me, "S", {{"Xcor", x}, {"Ycor", y}}).chartedBy(me).insert();
    };
    auto a = corner(0, 0), b = corner(4000, 0), c = corner(0, 4000), d = corner(4000, 4000);
    linkWarpPoints(db(), a.warpPoints[0], d.warpPoints[0]);
    linkWarpPoints(db(), b.warpPoints[1], c.warpPoints[1]);
    db().execute("UPDATE RaceWPSurvey SET Explored = 1");
    const auto boxes = displaySystems(playerOf(me), RaceId(static_cast<int32_t>(me)), 15, {}, 1, tenPerChar).boxes;
    const WarpDrawing w = warpLines(playerOf(me), RaceId(static_cast<int32_t>(me)), boxes, false, {}, 1, false, tenPerChar);
    ASSERT_EQ(w.labels.size(), 2u);
    EXPECT_NE(w.labels[0].text, w.labels[1].text);
    const double width = tenPerChar(" 110", kWarpLabelPoints);
    EXPECT_FALSE(QRectF(w.labels[0].x, w.labels[0].y, width, 240).intersects(QRectF(w.labels[1].x, w.labels[1].y, width, 240)));
    for (const WarpLabel& l : w.labels)  // nor under a box, which is drawn over them
        for (const MapBox& b : boxes)
            EXPECT_FALSE(QRectF(l.x, l.y, width, 240).intersects(QRectF(b.left, b.top, b.width, b.height))) << l.text;
}

TEST_F(MapBoxesTest, WarpLinesJoinCentresStubsAndRedHalves) {
    db().execute("UPDATE WarpPointType SET Capacity = CASE WarpPointType WHEN 1 THEN 5 ELSE 3 END WHERE WarpPointType IN (1, 2, 12)");
    auto a = build::system(db(), g).warpPoint(10, {{"WarpPointType", 1}}).warpPoint(20, {{"WarpPointType", 12}})
                 .surveyedBy(me, "A", {{"Xcor", 0}, {"Ycor", 0}}).chartedBy(me).insert();
    auto b = build::system(db(), g).warpPoint(10, {{"WarpPointType", 2}}).surveyedBy(me, "Bee", {{"Xcor", 4000}, {"Ycor", 0}})
                 .chartedBy(me).insert();
    auto c = build::system(db(), g).warpPoint(10, {{"WarpPointType", 1}}).surveyedBy(me, "C", {{"Xcor", 0}, {"Ycor", 4000}})
                 .chartedBy(me).insert();
    linkWarpPoints(db(), a.warpPoints[0], b.warpPoints[0]);
    linkWarpPoints(db(), a.warpPoints[1], c.warpPoints[0]);
    db().execute("UPDATE RaceWPSurvey SET Explored = 1 WHERE WarpPointID IN (?, ?)",
                 {Variant(a.warpPoints[0]), Variant(a.warpPoints[1])});
    const auto boxes = displaySystems(playerOf(me), RaceId(static_cast<int32_t>(me)), 15, {}, 1, tenPerChar).boxes;

    WarpDrawing d = warpLines(playerOf(me), RaceId(static_cast<int32_t>(me)), boxes, false, {}, 1, false);
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].x1, 608);  // A to Bee in full from the one explored end
    EXPECT_EQ(d.lines[0].x2, 4608);
    EXPECT_FALSE(d.lines[0].red);
    EXPECT_EQ(d.lines[1].y2, 308 + 2000);  // the special end's half only, red
    EXPECT_TRUE(d.lines[1].red);
    ASSERT_EQ(d.labels.size(), 2u);
    EXPECT_EQ(d.labels[0].text, " 3");  // the lower capacity
    EXPECT_EQ(d.labels[0].x, 2608);

    // Hidden at A: a 900-twip stub towards Bee with Bee's name, half as long in overview.
    db().execute("UPDATE RaceWPSurvey SET Hide = 1 WHERE WarpPointID = ?", {Variant(a.warpPoints[0])});
    d = warpLines(playerOf(me), RaceId(static_cast<int32_t>(me)), boxes, false, {}, 1, false);
    EXPECT_EQ(d.lines[0].x2, 608 + 900);
    EXPECT_EQ(d.labels[0].text, "Bee");
    d = warpLines(playerOf(me), RaceId(static_cast<int32_t>(me)), boxes, true, {}, 1, false);
    EXPECT_EQ(d.lines[0].x2 - d.lines[0].x1, 450);
    EXPECT_EQ(d.labels.size(), 1u);  // no capacity labels in overview
    d = warpLines(playerOf(me), RaceId(static_cast<int32_t>(me)), boxes, false, {}, 1, true);
    EXPECT_EQ(d.lines[0].x2, 4608);  // shown hidden: a full link again

    // Steeply upwards: shorter stub, label 200 higher; coinciding centres draw no stub.
    db().execute("UPDATE RaceSysSurvey SET Xcor = 100, Ycor = -8000 WHERE RaceID = ? AND SystemID = ?", {Variant(me), Variant(b.id)});
    const auto steep = displaySystems(playerOf(me), RaceId(static_cast<int32_t>(me)), 15, {}, 1, tenPerChar).boxes;
    d = warpLines(playerOf(me), RaceId(static_cast<int32_t>(me)), steep, false, {}, 1, false);
    EXPECT_NEAR(std::hypot(d.lines[0].x2 - d.lines[0].x1, d.lines[0].y2 - d.lines[0].y1), 602, 2);
    EXPECT_EQ(d.labels[0].y, d.lines[0].y2 - 200);
    db().execute("UPDATE RaceSysSurvey SET Xcor = 0, Ycor = 0 WHERE RaceID = ? AND SystemID = ?", {Variant(me), Variant(b.id)});
    const auto same = displaySystems(playerOf(me), RaceId(static_cast<int32_t>(me)), 15, {}, 1, tenPerChar).boxes;
    EXPECT_EQ(warpLines(playerOf(me), RaceId(static_cast<int32_t>(me)), same, false, {}, 1, false).lines.size(), 1u);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST_F(MapBoxesTest, PrintPagesComeColumnByColumn) {
    EXPECT_TRUE(printPages(RaceId(static_cast<int32_t>(me)), 16000, 11200).empty());
    build::system(db(), g).surveyedBy(me, "Far", {{"Xcor", 20000}, {"Ycor", 9000}}).insert();
    build::system(db(), g).surveyedBy(me, "Origin", {{"Xcor", 0}, {"Ycor", 0}}).insert();
    const auto pages = printPages(RaceId(static_cast<int32_t>(me)), 16000, 11200);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ((std::pair{pages[1].column, pages[1].row}), (std::pair{0, 1}));
    ASSERT_EQ(pages[3].systems.size(), 1u);
    EXPECT_EQ(pages[3].systems[0].x, 4500);
    EXPECT_NEAR(pages[3].systems[0].y, 1900, 1e-9);
    ASSERT_EQ(pages[0].systems.size(), 1u);
    EXPECT_EQ(pages[0].systems[0].name, "Origin");
    EXPECT_EQ(pages[0].systems[0].x, 500);
    db().execute("UPDATE RaceSysSurvey SET Xcor = -5, Ycor = -5 WHERE RaceID = ?", {Variant(me)});
    EXPECT_EQ(printPages(RaceId(static_cast<int32_t>(me)), 16000, 11200).size(), 1u);
}

}  // namespace
}  // namespace vt::test

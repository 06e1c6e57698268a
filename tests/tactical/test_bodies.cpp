// The bodies of a system as a race knows them, their sensors, the nearest-body text and drawing.
#include <gtest/gtest.h>

#include "support.h"
#include "tactical/bodies.h"
#include "tactical/universe.h"

namespace vt::test {
namespace {

using namespace tactical;

TEST_F(TacticalTest, SetupSystemPlacesStarsPlanetsMoonsAndWarpPoints) {
    // The companion is read first: the primary's planets still stand about the origin.
    const long long b2 = star(5, 2, 4);
    const long long a1 = star(3);
    const long long p = planet(b2, "T", 5, 1);
    const long long m = moon(p, "O1", 4, 4);
    const long long q = planet(a1, "G", 1, 4);
    const long long wp = insert("WarpPoint", {{"SystemID", sys}, {"Distance", 3}, {"Radian", 7}});
    insert("WarpPoint", {{"SystemID", sys}, {"Distance", 1}, {"Radian", 1}});  // not charted
    insert("RaceWPSurvey", {{"RaceID", a}, {"WarpPointID", wp}, {"Charted", 1}});

    SystemBodies s;
    s.SetupSystem(system(), raceA());
    ASSERT_EQ(s.count(), 6u);
    const SystemBody& companion = s.item("S" + std::to_string(b2));
    EXPECT_EQ(companion.BodyName, "Alpha-B");
    EXPECT_EQ(companion.Xcor, 120000);
    EXPECT_NEAR(companion.Ycor, 0, 1e-9);
    const SystemBody& pl = s.item("P" + std::to_string(p));
    EXPECT_NEAR(pl.Xcor, 120000, 1e-9);
    EXPECT_EQ(pl.Ycor, -300000);
    EXPECT_EQ(pl.BodySize, 22);
    const SystemBody& mo = s.item("M" + std::to_string(m));
    EXPECT_NEAR(mo.Xcor, 120000, 1e-6);  // moons stand six ways round: 4 is south
    EXPECT_NEAR(mo.Ycor, -299000, 1e-6);
    EXPECT_EQ(s.item("S" + std::to_string(a1)).BodyName, "Alpha-A");
    EXPECT_EQ(s.item("P" + std::to_string(q)).Xcor, 60000);
    const SystemBody& w = s.item(6);
    EXPECT_EQ(w.BodyName, "WP 1: Unexplored");
    EXPECT_NEAR(w.Xcor, 0, 1e-6);
    EXPECT_EQ(w.Ycor, 2160000);
    // A race without a survey record sees the system as "0".
    s.SetupSystem(system(), raceB());
    EXPECT_EQ(s.item(1).BodyName, "0-B");
    EXPECT_EQ(s.count(), 5u);  // no charted warp point
    const auto listed = s.DisplayBodies();
    EXPECT_EQ(listed[2].second, 3);
}

TEST_F(TacticalTest, AsteroidsSpreadOverTheirSectorsAndUnknownValuesGetDefaults) {
    const long long st = star(3);
    const long long belt = planet(st, "Ast", 10, 1);
    for (int r : {1, 1, 1, 4, 7}) moon(belt, "Ast", 0, r);
    // An unknown planet type and clock position: placed on its star, not where the last body was.
    const long long odd = planet(st, "Q9", 20, 15);
    moon(odd, "Zz", 4, 9);
    SystemBodies s;
    s.SetupSystem(system(), raceA());
    ASSERT_EQ(s.count(), 8u);
    const char* names[] = {"Asteroid 1-1", "Asteroid 1-2", "Asteroid 1-3", "Asteroid 4-1", "Asteroid 7-1"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.item(i + 2).BodyName, names[i]);
    EXPECT_EQ(s.item(2).Ycor, -600000);
    EXPECT_GT(s.item(3).Xcor, 0);   // 12 degrees
    EXPECT_LT(s.item(4).Xcor, 0);   // 348 degrees
    EXPECT_EQ(s.item(5).Ycor, 600000);
    EXPECT_EQ(s.item(6).Ycor, -600000);  // 360 becomes 0
    EXPECT_EQ(s.item(7).Xcor, 0);
    EXPECT_EQ(s.item(7).Ycor, 0);
    EXPECT_EQ(s.item(7).BodySize, 20);
    EXPECT_EQ(s.item(8).Xcor, 0);
    EXPECT_EQ(s.item(8).BodySize, 5);
}

TEST_F(TacticalTest, SensorLevelsCountOnlyOwnAndFriendlyOwners) {
    const auto level = [](long long r1, long long r2, long long view) {
        return SystemBodies::CheckSensorType(RaceId(static_cast<int32_t>(r1)), RaceId(static_cast<int32_t>(r2)), RaceId(static_cast<int32_t>(view)));
    };
    EXPECT_EQ(level(a, 0, a), 3);
    EXPECT_EQ(level(b, 0, a), 0);  // not friendly
    insert("Relationship", {{"RaceOneID", a}, {"RaceTwoID", b}, {"PoliticalStateID", 7}});
    EXPECT_EQ(level(b, 0, a), 2);
    EXPECT_EQ(level(b, a, a), 3);
    db().execute("UPDATE Race SET TechLevel = -1 WHERE RaceID = ?", {Variant(static_cast<long>(a))});
    EXPECT_EQ(level(b, a, a), 2);
    db().execute("UPDATE Race SET TechLevel = -2 WHERE RaceID = ?", {Variant(static_cast<long>(a))});
    EXPECT_EQ(level(a, 0, a), 0);
    for (auto [tech, l] : {std::pair{5, 3}, {-3, 3}, {-2, 0}, {-1, 1}, {0, 2}}) EXPECT_EQ(sensorLevelOfTech(tech), l);
}

TEST_F(TacticalTest, ContactQualityFallsWithDistance) {
    struct Case {
        int level, distance, quality;
    } cases[] = {{3, 10999, 4}, {3, 11000, 3}, {3, 15999, 3}, {3, 16000, 2}, {3, 4320999, 1}, {3, 4321000, 0},
                 {2, 5999, 4},  {2, 6000, 3},  {2, 8000, 2},  {2, 361000, 1}, {2, 2161000, 0}, {1, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(contactQuality(c.level, 0, 0, c.distance, 0), c.quality) << c.level << " " << c.distance;
}

TEST_F(TacticalTest, BodiesReportGroupsOfOtherRacesToTheirOwnersOnly) {
    const long long st = star(3);
    const long long home = planet(st, "T", 1, 1, {{"RaceID", a}, {"Population", 100.0}});  // (0, -60000)
    planet(st, "T", 2, 1, {{"RaceID", b}, {"Population", 50.0}});
    TacUniverse u;
    u.LoadAllSystems(GameId(g));
    SystemBodies& s = u.item(std::to_string(sys));
    EXPECT_TRUE(s.Populated);
    EXPECT_FALSE(s.SensorBuoys);
    EXPECT_EQ(u.nSensorRatingCount, 2);
    EXPECT_EQ(s.GiveSensorStatus(0, -60000), 4);
    RaceContacts contactsA;
    // Race b has no side on the map: its world reports nothing.
    const ContactLists lists = [&](RaceId race) { return race == raceA() ? &contactsA : nullptr; };
    s.GiveSystemSensorStatus(MapGroupId(77), raceB(), 0, -61000, lists);
    ASSERT_EQ(contactsA.count(), 1u);
    const Contact& c = contactsA.item(1);
    EXPECT_EQ(c.DetectedGroupID, MapGroupId(77));
    EXPECT_EQ(c.DetectingUnitType, 1);
    EXPECT_EQ(c.DetectingPlanetID, PlanetId(static_cast<int32_t>(home)));
    EXPECT_FALSE(c.DetectingMoonID);
    EXPECT_EQ(c.ContactQuality, 4);
    EXPECT_EQ(c.SensorY, -60000);
    s.GiveSystemSensorStatus(MapGroupId(78), raceA(), 0, -61000, lists);  // its own world never reports it
    EXPECT_EQ(contactsA.count(), 1u);
}

TEST_F(TacticalTest, ProximityNamesTheNearestBody) {
    SystemBodies s;
    EXPECT_EQ(s.ReturnProximity(0, -2000, false), "2 LS (8 TH) due North of ");
    s.Add({body::Planet, 10, 0, 0, {}, "Alpha", 0, 0, {}, {}, 0, {}, {}}, "");
    s.Add({body::Planet, 10, 0, 0, {}, "Beta", 0, 0, {}, {}, 0, {}, {}}, "");
    EXPECT_EQ(s.ReturnProximity(3000, 0, false), "3 LS (12 TH) from Alpha on a bearing of 90");
    EXPECT_EQ(s.ReturnProximity(5, 5, true), "Alpha");
    s.Add({}, "k");
    EXPECT_THROW(s.Add({}, "k"), VtError);
    EXPECT_EQ(s.count(), 3u);
    EXPECT_THROW(s.item(9), VtError);
}

}  // namespace
}  // namespace vt::test

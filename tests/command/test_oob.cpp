// The order of battle trees: fleets with ships, small craft and cargo under the importance
// filter; the command structure; class deployments; system distances and travel times.
#include "command/oob.h"
#include "core/command.h"
#include "support.h"
#include "core/access.h"

namespace vt::test {
namespace {

using namespace vt::command;

std::vector<std::string> texts(const Tree& t, int parent) {
    std::vector<std::string> out;
    for (int n : t.children(parent)) out.push_back(t.at(n).text);
    return out;
}

class OobTest : public CommandTest {};

TEST_F(OobTest, FleetTreeShowsLocationMothballsClassCountsGradesAndTransit) {
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    const long long warden = shipClass("Warden");
    const long long bay = shipClass("Carrier");
    db().execute("UPDATE ShipClass SET HangarBays = 2, AvailableHolds = 0, HullSpaces = 30 WHERE ShipClassID = ?", {bay});
    db().execute("UPDATE ShipClass SET HullSpaces = 10 WHERE ShipClassID = ?", {warden});
    auto home = build::fleet(db(), r)
                    .name("Home Fleet")
                    .at(sol.id)
                    .set("ReadinessID", 1)
                    .ship(warden, "Vigil", {{"CrewGradeID", 3}, {"Transit", 1}})
                    .ship(warden, "Aegis", {{"CrewGradeID", 4}})
                    .ship(warden, "Bulwark", {{"CrewGradeID", 4}})
                    .ship(bay, "Nest", {{"CrewGradeID", 4}})
                    .insert();
    build::fleet(db(), r).name("Reserve").at(sol.id).set("Importance", 3).insert();
    const long long fighter = expendable(db(), "Hawk Fighter", 2);
    insert("ShipSC", {{"ShipID", home.ships[3]}, {"ExpendID", fighter}, {"Number", 6}});
    insert("ShipItem", {{"ShipID", home.ships[3]}, {"ExpendID", fighter}, {"NumExpend", 9}});  // no holds: not listed

    Tree t = fleetOrderOfBattle(currentAccess(), RaceId(static_cast<int32_t>(r)), 0, true);
    ASSERT_EQ(texts(t, 1), std::vector<std::string>{"Home Fleet (Sol)  -  Mothballed"});  // Reserve is above the filter
    EXPECT_EQ(t.at(1).key, "r");
    EXPECT_EQ(t.at(2).tag, "F" + std::to_string(home.id));
    ASSERT_EQ(texts(t, 2), (std::vector<std::string>{"1x Carrier", "3x Warden"}));  // largest hulls first
    const int wardenNode = t.children(2)[1];
    EXPECT_EQ(t.at(wardenNode).tag, "C" + std::to_string(warden));
    EXPECT_EQ(texts(t, wardenNode), (std::vector<std::string>{"Aegis - Average", "Bulwark - Average", "Vigil - Green - In Transit"}));
    const int nest = t.children(t.children(2)[0])[0];
    EXPECT_EQ(texts(t, nest), std::vector<std::string>{"6x Hawk Fighter"});

    Tree plain = fleetOrderOfBattle(currentAccess(), RaceId(static_cast<int32_t>(r)), 3, false);
    EXPECT_EQ(texts(plain, 1).size(), 2u);
    EXPECT_EQ(texts(plain, plain.children(plain.children(1)[0])[1]),
              (std::vector<std::string>{"Aegis", "Bulwark", "Vigil - In Transit"}));
}

TEST_F(OobTest, SaveAndDisplayRoundsTheFilterHalfToEvenAndStoresItForTheSettingsRace) {
    for (auto [typed, filter] : std::vector<std::pair<double, int>>{{2.5, 2}, {3.5, 4}, {7, 7}}) {
        SaveOobSettings save{currentAccess(), RaceId(static_cast<int32_t>(r)), typed, true};
        EXPECT_EQ(save.filter(), filter) << typed;
        EXPECT_TRUE(run(save).done) << typed;
        const OobSettings s = loadOobSettings(currentAccess(), RaceId(static_cast<int32_t>(r)));
        EXPECT_EQ(s.minImportance, filter);
        EXPECT_TRUE(s.displayGrade);
    }
    SaveOobSettings outOfRange{currentAccess(), RaceId(static_cast<int32_t>(r)), 40000, false};
    EXPECT_EQ(run(outOfRange).refusal, "Minimum importance must be a number from -32768 to 32767");  // refused, nothing stored
    EXPECT_EQ(loadOobSettings(currentAccess(), RaceId(static_cast<int32_t>(r))).minImportance, 7);
    EXPECT_FALSE(readNumberBox("many", kImportanceField));  // the window's box refuses a word
    // Without a logged-on race the settings are the race shown's.
    EXPECT_EQ(settingsRace(RaceId(0), RaceId(12)), RaceId(12));
    EXPECT_EQ(settingsRace(RaceId(5), RaceId(12)), RaceId(5));
}

TEST_F(OobTest, CommandStructureNestsCommandsBeforeFleetsAndNamesCommanders) {
    const long long admiral = rank("Admiral", 1);
    const long long fleetHq = command("Fleet HQ");
    const long long north = command("Northern Area", fleetHq);
    command("Alpha Sector", fleetHq);
    auto first = build::fleet(db(), r).name("First Fleet").set("HigherCommandID", fleetHq).insert();
    build::fleet(db(), r).name("Escort").set("HigherFleetID", first.id).insert();
    build::fleet(db(), r).name("Loose Fleet").insert();
    officer("Vance", admiral, 1, {{"ACID", fleetHq}});
    officer("Rhee", admiral, 2, {{"FleetID", first.id}, {"DatagroupID", 9}});  // a datagroup's: not the fleet's

    Tree t = commandStructure(currentAccess(), RaceId(static_cast<int32_t>(r)), true);
    EXPECT_EQ(texts(t, 1), (std::vector<std::string>{"Fleet HQ   - First Admiral Vance", "Loose Fleet   - No commander assigned"}));
    const int hq = t.children(1)[0];
    EXPECT_TRUE(t.at(hq).expanded);
    EXPECT_EQ(t.at(hq).tag, "A" + std::to_string(fleetHq));
    EXPECT_EQ(texts(t, hq), (std::vector<std::string>{"Alpha Sector   - No commander assigned", "Northern Area   - No commander assigned",
                                                      "First Fleet   - No commander assigned"}));
    EXPECT_EQ(texts(t, t.children(hq)[2]), std::vector<std::string>{"Escort   - No commander assigned"});

    Tree bare = commandStructure(currentAccess(), RaceId(static_cast<int32_t>(r)), false);
    EXPECT_EQ(texts(bare, 1), (std::vector<std::string>{"Fleet HQ", "Loose Fleet"}));
    (void)north;
}

TEST_F(OobTest, CommandStructureStopsAtSixLevelsAndSurvivesALoop) {
    long long higher = 0;
    for (int level = 1; level <= 8; ++level) higher = command("Level " + std::to_string(level), higher);
    auto a = build::fleet(db(), r).name("A").set("HigherCommandID", higher).insert();
    db().execute("UPDATE Fleet SET HigherFleetID = ? WHERE FleetID = ?", {a.id, a.id});
    Tree t = commandStructure(currentAccess(), RaceId(static_cast<int32_t>(r)), false);
    EXPECT_EQ(t.size(), 7);  // root and six levels of commands
}

TEST_F(OobTest, ClassDeploymentsCountShipsPerFleetAndSayWhenNoneServe) {
    auto alpha = build::system(db(), g).surveyedBy(r, "Alpha").insert();
    auto unknown = build::system(db(), g).insert();
    const long long lancer = shipClass("Lancer");
    shipClass("Mothball");
    const long long ghost = shipClass("Ghost");
    auto second = build::fleet(db(), r).name("Second Fleet").at(alpha.id).ship(lancer, "C").ship(lancer, "A").ship(lancer, "B").insert();
    build::fleet(db(), r).name("Lost").at(unknown.id).ship(ghost, "Wraith").insert();

    Tree t = classDeployments(currentAccess(), RaceId(static_cast<int32_t>(r)));
    EXPECT_EQ(texts(t, 1), (std::vector<std::string>{"Ghost (None in service)", "Lancer", "Mothball (None in service)"}));
    const int lancerNode = t.children(1)[1];
    EXPECT_EQ(texts(t, lancerNode), std::vector<std::string>{"3 in Second Fleet (Alpha)"});
    EXPECT_EQ(t.at(t.children(lancerNode)[0]).tag, "F" + std::to_string(second.id));
    EXPECT_EQ(texts(t, t.children(lancerNode)[0]), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(CalculateDistanceRule, WorkedValues) {
    struct Case {
        int d1, r1, d2, r2;
        std::optional<double> want;
    };
    for (const Case& c : std::vector<Case>{{5, 3, 5, 3, 0},
                                           {5, 3, 2, 3, 3},
                                           {4, 1, 3, 2, 2.5},
                                           {4, 1, 3, 12, 2.5},
                                           {7, 4, 0, 5, 7},
                                           {6, 2, 3, 4, 6},
                                           {6, 12, 3, 2, 6},
                                           {6, 6, 3, 3, 7.5},
                                           {6, 3, 3, 12, 7.5},
                                           {6, 1, 3, 5, 9},
                                           {6, 1, 3, 7, 9},
                                           {2, 0, 2, 12, std::nullopt}}) {
        EXPECT_EQ(CalculateDistance(c.d1, c.r1, c.d2, c.r2), c.want) << c.d1 << "," << c.r1 << " " << c.d2 << "," << c.r2;
        EXPECT_EQ(CalculateDistance(c.d2, c.r2, c.d1, c.r1), c.want);
    }
}

TEST_F(OobTest, DistanceTreeFollowsExploredRoutesWithRoundedLegs) {
    // Alpha -> Beta -> Gamma -> Delta, the worked route: Beta (10), Gamma (11), Delta (20).
    auto alpha = build::system(db(), g).warpPoint(4, {{"Radian", 1}}).surveyedBy(r, "Alpha").insert();
    auto beta = build::system(db(), g)
                    .warpPoint(6, {{"Radian", 9}})
                    .warpPoint(5, {{"Radian", 10}})
                    .surveyedBy(r, "Beta")
                    .insert();
    auto gamma = build::system(db(), g)
                     .warpPoint(3, {{"Radian", 1}})
                     .warpPoint(3, {{"Radian", 4}})
                     .surveyedBy(r, "Gamma")
                     .insert();
    auto delta = build::system(db(), g).warpPoint(8, {{"Radian", 6}}).surveyedBy(r, "Delta").insert();
    linkWarpPoints(db(), alpha.warpPoints[0], beta.warpPoints[0]);
    linkWarpPoints(db(), beta.warpPoints[1], gamma.warpPoints[0]);
    linkWarpPoints(db(), gamma.warpPoints[1], delta.warpPoints[0]);
    for (auto* s : {&alpha, &beta, &gamma, &delta})
        for (long long wp : s->warpPoints) insert("RaceWPSurvey", {{"RaceID", r}, {"WarpPointID", wp}, {"Explored", 1}});

    Tree t = systemDistanceTree(currentAccess(), RaceId(static_cast<int32_t>(r)), SystemId(static_cast<int32_t>(alpha.id)));
    ASSERT_EQ(texts(t, 1), std::vector<std::string>{"Alpha"});
    const int a = t.children(1)[0];
    EXPECT_EQ(t.at(a).tag, std::to_string(alpha.id));
    ASSERT_EQ(texts(t, a), std::vector<std::string>{"Beta (10)"});  // Alpha is never listed straight back
    const int b = t.children(a)[0];
    ASSERT_EQ(texts(t, b), std::vector<std::string>{"Gamma (11)"});
    const int c = t.children(b)[0];
    EXPECT_EQ(texts(t, c), std::vector<std::string>{"Delta (20)"});

    // Every known system starts a tree of its own when no system is handed over.
    Tree full = systemDistanceTree(currentAccess(), RaceId(static_cast<int32_t>(r)), SystemId(0));
    EXPECT_EQ(texts(full, 1), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    // An unexplored warp point leads nowhere.
    db().execute("UPDATE RaceWPSurvey SET Explored = 0 WHERE WarpPointID = ?", {alpha.warpPoints[0]});
    EXPECT_TRUE(texts(systemDistanceTree(currentAccess(), RaceId(static_cast<int32_t>(r)), SystemId(static_cast<int32_t>(alpha.id))), 2).empty());
}

TEST(TravelTimes, CalculateTimeAndTheThreeScales) {
    EXPECT_EQ(CalculateTime(60000), "41:16:00");
    EXPECT_EQ(CalculateTime(12), "0:00:12");
    EXPECT_EQ(CalculateTime(47184480), "32767:00:00");

    const TravelTimes standard = travelTimes(1, SpeedScale::Standard);
    const TravelTimes linear = travelTimes(1, SpeedScale::Linear);
    const TravelTimes rulebook = travelTimes(1, SpeedScale::Rulebook);
    EXPECT_EQ(standard.light, "0:00:12");
    const std::array<std::string, 12> wantStandard{"0:10:00", "0:06:40", "0:04:00", "0:02:51", "0:02:30", "0:02:00",
                                                   "0:01:40", "0:01:32", "0:01:20", "0:01:11", "0:01:07", "0:01:00"};
    const std::array<std::string, 12> wantLinear{"0:12:00", "0:06:00", "0:04:00", "0:03:00", "0:02:24", "0:02:00",
                                                 "0:01:43", "0:01:30", "0:01:20", "0:01:12", "0:01:05", "0:01:00"};
    const std::array<std::string, 12> wantRulebook{"1:00:00", "0:12:00", "0:08:00", "0:06:00", "0:04:48", "0:04:00",
                                                   "0:03:26", "0:03:00", "0:02:40", "0:02:24", "0:02:11", "0:02:00"};
    EXPECT_EQ(standard.speeds, wantStandard);
    EXPECT_EQ(linear.speeds, wantLinear);
    EXPECT_EQ(rulebook.speeds, wantRulebook);

    EXPECT_EQ(travelTimes(100, SpeedScale::Standard).speeds[0], "41:16:00");
    EXPECT_EQ(travelTimes(100, SpeedScale::Rulebook).speeds[0], "100:00:00");
    EXPECT_EQ(travelTimes(100, SpeedScale::Linear).light, "0:20:00");
    EXPECT_EQ(travelTimes(40000, SpeedScale::Rulebook).speeds[0], "40000:00:00");  // past 16 bits

    EXPECT_EQ(nodeDistance("Beta (10)"), 10);
    EXPECT_EQ(nodeDistance("New (Old) Terra (250)"), 250);
    EXPECT_EQ(nodeDistance("Alpha"), 0);
    EXPECT_EQ(nodeDistance("Known Systems"), 0);
}

TEST(Tags, KindsAndSystems) {
    EXPECT_EQ(parseTag("F12").kind, 'F');
    EXPECT_EQ(parseTag("A7").id, 7);
    EXPECT_EQ(parseTag("").kind, 0);
    EXPECT_EQ(parseTag("X3").kind, 0);
    EXPECT_EQ(tagSystem("42"), 42);
    EXPECT_EQ(tagSystem(""), 0);
}

}  // namespace
}  // namespace vt::test

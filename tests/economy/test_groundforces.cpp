// Ground forces of a race: the bodies listed, the counts and maintenance, and setting, buying
// and upgrading units.
#include "core/db/database.h"
#include "core/rules/catalogue.h"
#include "core/state.h"
#include "economy/groundforces.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class GroundForces : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const long long gameID = build::game(db()).turn(4).insert();
        game().nGameID = gameID;
        race = static_cast<int32_t>(build::race(db(), gameID).title("Terrans").techLevel(7).insert());
        other = static_cast<int32_t>(build::race(db(), gameID).title("Valdari").insert());
        auto sol = build::system(db(), gameID).planet("T").planet("T").planet("T").surveyedBy(race, "Sol").insert();
        auto alpha = build::system(db(), gameID).planet("ST").surveyedBy(race, "Alpha").insert();
        auto unknown = build::system(db(), gameID).planet("T").insert();
        p = {static_cast<int32_t>(sol.planets[0]), static_cast<int32_t>(sol.planets[1]), static_cast<int32_t>(sol.planets[2]),
             static_cast<int32_t>(alpha.planets[0]), static_cast<int32_t>(unknown.planets[0])};
        db().execute("UPDATE Planet SET Name = 'Sol ' || PlanetID");
        db().execute("UPDATE Planet SET RaceID = ? WHERE PlanetID IN (?, ?)", {race, p[0], p[4]});
        db().execute("UPDATE Planet SET RaceID = ?, RaceID2 = ?1, OccupyingRaceID = ?1 WHERE PlanetID = ?", {race, p[1]});
        db().execute("UPDATE Planet SET RaceID = ? WHERE PlanetID = ?", {other, p[2]});
        db().execute("UPDATE Planet SET RaceID = ?, OccupyingRaceID = ? WHERE PlanetID = ?", {other, race, p[3]});
        moon = static_cast<int32_t>(insert("Moon", {{"PlanetID", p[0]}, {"RaceID", race}, {"Name", "Luna"}}));
        insert("PlanetName", {{"RaceID", race}, {"PlanetID", p[0]}, {"PlanetName", "Home"}});
        insert("PlanetName", {{"RaceID", other}, {"PlanetID", p[1]}, {"PlanetName", "Theirs"}});
        insert("EconomicTurns", {{"RaceID", race}});
    }
    double units(int32_t type, int32_t body, bool onMoon = false) {
        const std::string where = std::string(" FROM RacePCF WHERE RaceID = ? AND PCFTypeID = ? AND ") + (onMoon ? "MoonID" : "PlanetID") + " = ?";
        if (db().scalar("SELECT COUNT(*)" + where, {race, type, body}).toLong() == 0) return -1;
        return db().scalar(std::string("SELECT NumberPCF FROM RacePCF WHERE RaceID = ? AND PCFTypeID = ? AND ") +
                               (onMoon ? "MoonID" : "PlanetID") + " = ?",
                           {race, type, body})
            .toDoubleOr(-1);
    }
    double ledger(const char* column) {
        return db().scalar(std::string("SELECT ") + column + " FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble();
    }
    int32_t race = 0, other = 0, moon = 0;
    std::vector<int32_t> p;
};

TEST_F(GroundForces, TheRacesBodiesAreListedOnceWithItsOwnNames) {
    auto bodies = pcfBodies(RaceId(race), false, false);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0].system, "Alpha");  // by the race's system name
    EXPECT_EQ(bodies[0].id, p[3]);         // occupied by the race
    EXPECT_EQ(bodies[1].system, "Sol");
    std::set<std::string> names{bodies[1].name, bodies[2].name};
    EXPECT_EQ(names, (std::set<std::string>{"Home", "Sol " + std::to_string(p[1])}));

    auto withMoons = pcfBodies(RaceId(race), true, false);
    ASSERT_EQ(withMoons.size(), 4u);
    EXPECT_TRUE(withMoons[3].moon);
    EXPECT_EQ(withMoons[3].name, "Luna");

    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", 5}, {"PlanetID", p[0]}, {"NumberPCF", 4.0}});
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", 4}, {"PlanetID", p[3]}, {"NumberPCF", 10.0}});
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", 2}, {"MoonID", moon}, {"NumberPCF", 0.0}});
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", 1}, {"PlanetID", p[2]}, {"NumberPCF", 9.0}});  // no longer its world
    EXPECT_EQ(pcfBodies(RaceId(race), false, true).size(), 2u);
    EXPECT_EQ(pcfBodies(RaceId(race), true, true).size(), 3u);  // a count of 0 still holds the moon

    auto counts = pcfCounts(RaceId(race), bodies);
    ASSERT_EQ(counts.types.size(), 4u);  // every type the race holds, also off the listed bodies
    EXPECT_EQ(counts.types[0].name, "Militia");
    EXPECT_EQ(counts.counts[0].at(4), 10);
    EXPECT_EQ(pcfMaintenanceText(counts.maintenance), "6.90");  // (10 x 3 + 4 x 4) x 0.15
    EXPECT_EQ(pcfMaintenanceText(pcfCounts(RaceId(), {}).maintenance), "0.00");
    EXPECT_EQ(pcfRaceTechLevel(RaceId(race)), 7);
}

TEST_F(GroundForces, BuyAddsUnitsAndChargesOutsideTheStartingTurn) {
    PCFTarget t{race, 1, p[0], false};
    EXPECT_TRUE(buyPCF(t, "10"));
    EXPECT_TRUE(buyPCF(t, "2.5"));
    EXPECT_EQ(units(1, p[0]), 12.5);
    EXPECT_DOUBLE_EQ(ledger("NewPCF"), 6.25);
    EXPECT_TRUE(buyPCF({race, 1, moon, true}, "4"));
    EXPECT_EQ(units(1, moon, true), 4);
    EXPECT_EQ(db().scalar("SELECT PlanetID FROM RacePCF WHERE MoonID = ?", {moon}).toLong(), 0);

    db().execute("UPDATE EconomicTurns SET StartingTurn = 1");
    EXPECT_TRUE(buyPCF(t, "1"));
    EXPECT_DOUBLE_EQ(ledger("NewPCF"), 8.25);
    EXPECT_EQ(units(1, p[0]), 13.5);
}

TEST_F(GroundForces, UpgradeTradesInHalfTheOldCostAndRemovesEmptiedRows) {
    db().execute("UPDATE PCF SET Cost = 10 WHERE PCFTypeID = 2");
    db().execute("UPDATE PCF SET Cost = 25 WHERE PCFTypeID = 4");
    reloadRules();
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", 2}, {"PlanetID", p[0]}, {"NumberPCF", 6.0}});
    PCFTarget t{race, 2, p[0], false};
    EXPECT_TRUE(upgradePCF(t, 4, "4"));
    EXPECT_DOUBLE_EQ(ledger("UpgradePCF"), 80);  // 4 x 25 - 4 x 10 / 2
    EXPECT_EQ(units(2, p[0]), 2);
    EXPECT_EQ(units(4, p[0]), 4);

    EXPECT_FALSE(upgradePCF(t, 4, "3"));
    EXPECT_EQ(dlg.lastMessage(), "There are only 2 PCFs of this type available to upgrade");
    EXPECT_TRUE(upgradePCF(t, 4, "2"));
    EXPECT_EQ(units(2, p[0]), -1);  // every unit upgraded: the type leaves the body
    EXPECT_FALSE(upgradePCF(t, 4, "1"));
    EXPECT_EQ(dlg.lastMessage(), kNoPCFToUpgrade);
    EXPECT_FALSE(upgradePCF({race, 4, p[0], false}, 4, "1"));
    EXPECT_EQ(dlg.lastMessage(), kUpgradeToSameType);
    EXPECT_EQ(units(4, p[0]), 6);

    db().execute("UPDATE EconomicTurns SET StartingTurn = 1");
    EXPECT_TRUE(upgradePCF({race, 4, p[0], false}, 2, "1"));
    EXPECT_DOUBLE_EQ(ledger("UpgradePCF"), 120);
}

TEST_F(GroundForces, SetNeedsTheSpaceMasterAndReplacesOrRemoves) {
    PCFTarget t{race, 3, p[1], false};
    EXPECT_FALSE(setPCF(t, "5"));
    EXPECT_EQ(dlg.lastMessage(), kSetPCFOnlySpaceMaster);
    logon().bSM = true;
    EXPECT_TRUE(setPCF(t, "5"));
    EXPECT_TRUE(setPCF(t, "3"));
    EXPECT_EQ(units(3, p[1]), 3);
    EXPECT_TRUE(setPCF(t, "0"));
    EXPECT_EQ(units(3, p[1]), -1);
    EXPECT_FALSE(setPCF(t, "0"));  // nothing there: nothing changes
    EXPECT_DOUBLE_EQ(ledger("NewPCF"), 0);
}

TEST_F(GroundForces, ActionsRefuseWhatIsMissingInOrder) {
    logon().bSM = true;
    const std::string negative = "Number of PCF must be a number from 0 to 1000000000";
    struct Case {
        int action;  // 0 set, 1 buy, 2 upgrade
        PCFTarget t;
        int32_t to;
        std::string number, message;
    };
    for (const auto& k : std::vector<Case>{
             {1, {race, 0, p[0], false}, 0, "1", kChoosePCFType},
             {1, {race, 1, 0, false}, 0, "1", kChoosePCFLocation},
             {1, {race, 1, p[0], false}, 0, "", kChoosePCFNumber},
             {1, {race, 1, p[0], false}, 0, "-3", negative},
             {0, {race, 1, p[0], false}, 0, "-3", negative},
             {0, {race, 1, 0, false}, 0, "3", kChoosePCFLocation},
             {2, {race, 1, p[0], false}, 0, "1", kChooseUpgradeType},
             {2, {race, 1, 0, false}, 2, "1", kChooseUpgradeLocation},
             {2, {race, 1, p[0], false}, 2, "0", kChooseUpgradeNumber},
             {2, {race, 1, p[0], false}, 2, "-1", negative},
         }) {
        const bool done = k.action == 0 ? setPCF(k.t, k.number) : k.action == 1 ? buyPCF(k.t, k.number) : upgradePCF(k.t, k.to, k.number);
        EXPECT_FALSE(done) << k.message;
        EXPECT_EQ(dlg.lastMessage(), k.message);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RacePCF").toLong(), 0);
}

}  // namespace
}  // namespace vt::economy

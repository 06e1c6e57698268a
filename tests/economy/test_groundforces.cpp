// Ground forces of a race: the bodies listed, the counts and maintenance, and setting, buying
// and upgrading units.
#include "core/db/database.h"
#include "core/rules/catalogue.h"
#include "economy/groundforces.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class GroundForces : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const long long gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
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
    PCFTarget at(int32_t type, int32_t body, bool onMoon = false) const { return {RaceId(race), PCFTypeId(type), BodyId::of(onMoon ? "M" : "P", body)}; }
    // Each store as the window runs it: the typed box read through pcfUnits, the race's player.
    CommandResult buy(const PCFTarget& t, const std::string& n) {
        BuyPCF c{test::playerOf(race), t, pcfUnits(n)};
        return run(c);
    }
    CommandResult upgrade(const PCFTarget& t, int32_t to, const std::string& n) {
        UpgradePCF c{test::playerOf(race), t, PCFTypeId(to), pcfUnits(n)};
        return run(c);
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
    EXPECT_EQ(counts.counts[0].at(PCFTypeId(4)), 10);
    EXPECT_EQ(pcfMaintenanceText(counts.maintenance), "6.90");  // (10 x 3 + 4 x 4) x 0.15
    EXPECT_EQ(pcfMaintenanceText(pcfCounts(RaceId(), {}).maintenance), "0.00");
    EXPECT_EQ(pcfRaceTechLevel(RaceId(race)), 7);
}

TEST_F(GroundForces, BuyAddsUnitsAndChargesOutsideTheStartingTurn) {
    const PCFTarget t = at(1, p[0]);
    EXPECT_TRUE(buy(t, "10"));
    EXPECT_TRUE(buy(t, "2.5"));
    EXPECT_EQ(units(1, p[0]), 12.5);
    EXPECT_DOUBLE_EQ(ledger("NewPCF"), 6.25);
    // A negative number is taken as typed: the units are sold back at their cost.
    EXPECT_TRUE(buy(t, "-2.5"));
    EXPECT_EQ(units(1, p[0]), 10);
    EXPECT_DOUBLE_EQ(ledger("NewPCF"), 5);
    EXPECT_TRUE(buy(t, "2.5"));
    EXPECT_TRUE(buy(at(1, moon, true), "4"));
    EXPECT_EQ(units(1, moon, true), 4);
    EXPECT_EQ(db().scalar("SELECT PlanetID FROM RacePCF WHERE MoonID = ?", {moon}).toLong(), 0);

    db().execute("UPDATE EconomicTurns SET StartingTurn = 1");
    EXPECT_TRUE(buy(t, "1"));
    EXPECT_DOUBLE_EQ(ledger("NewPCF"), 8.25);
    EXPECT_EQ(units(1, p[0]), 13.5);
    EXPECT_TRUE(dlg.shown.empty());
}

// Buying and upgrading once checked no right at all: another race's player is refused now.
TEST_F(GroundForces, BuyAndUpgradeAreTheRacesOwn) {
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", 2}, {"PlanetID", p[0]}, {"NumberPCF", 6.0}});
    BuyPCF b{test::playerOf(other), at(1, p[0]), 3.0};
    EXPECT_EQ(run(b).refusal, kPCFRefused);
    UpgradePCF u{test::playerOf(other), at(2, p[0]), PCFTypeId(4), 3.0};
    EXPECT_EQ(run(u).refusal, kPCFRefused);
    EXPECT_EQ(units(1, p[0]), -1);
    EXPECT_EQ(units(2, p[0]), 6);
    EXPECT_DOUBLE_EQ(ledger("NewPCF") + ledger("UpgradePCF"), 0);
}

TEST_F(GroundForces, UpgradeTradesInHalfTheOldCostAndRemovesEmptiedRows) {
    db().execute("UPDATE PCF SET Cost = 10 WHERE PCFTypeID = 2");
    db().execute("UPDATE PCF SET Cost = 25 WHERE PCFTypeID = 4");
    reloadRules();
    insert("RacePCF", {{"RaceID", race}, {"PCFTypeID", 2}, {"PlanetID", p[0]}, {"NumberPCF", 6.0}});
    const PCFTarget t = at(2, p[0]);
    EXPECT_TRUE(upgrade(t, 4, "4"));
    EXPECT_DOUBLE_EQ(ledger("UpgradePCF"), 80);  // 4 x 25 - 4 x 10 / 2
    EXPECT_EQ(units(2, p[0]), 2);
    EXPECT_EQ(units(4, p[0]), 4);

    EXPECT_EQ(upgrade(t, 4, "3").refusal, "There are only 2 PCFs of this type available to upgrade");
    EXPECT_TRUE(upgrade(t, 4, "2"));
    EXPECT_EQ(units(2, p[0]), -1);  // every unit upgraded: the type leaves the body
    EXPECT_EQ(upgrade(t, 4, "1").refusal, kNoPCFToUpgrade);
    EXPECT_EQ(upgrade(at(4, p[0]), 4, "1").refusal, kUpgradeToSameType);
    EXPECT_EQ(units(4, p[0]), 6);

    db().execute("UPDATE EconomicTurns SET StartingTurn = 1");
    EXPECT_TRUE(upgrade(at(4, p[0]), 2, "1"));
    EXPECT_DOUBLE_EQ(ledger("UpgradePCF"), 120);
}

TEST_F(GroundForces, SetNeedsTheSpaceMasterAndReplacesOrRemoves) {
    const PCFTarget t = at(3, p[1]);
    auto set = [&](const RaceAccess& a, const std::string& n) {
        SetPCF c{a, t, pcfUnits(n)};
        const CommandResult r = run(c);
        return std::pair{r, c.changed};
    };
    EXPECT_EQ(set(test::playerOf(race), "5").first.refusal, kSetPCFOnlySpaceMaster);
    EXPECT_EQ(units(3, p[1]), -1);
    EXPECT_TRUE(set(test::spaceMaster(), "5").second);
    EXPECT_TRUE(set(test::spaceMaster(), "-3").second);
    EXPECT_EQ(units(3, p[1]), -3);
    EXPECT_TRUE(set(test::spaceMaster(), "3").second);
    EXPECT_EQ(units(3, p[1]), 3);
    EXPECT_TRUE(set(test::spaceMaster(), "0").second);
    EXPECT_EQ(units(3, p[1]), -1);
    const auto nothing = set(test::spaceMaster(), "0");  // nothing there: nothing changes
    EXPECT_TRUE(nothing.first);
    EXPECT_FALSE(nothing.second);
    EXPECT_DOUBLE_EQ(ledger("NewPCF"), 0);
}

TEST_F(GroundForces, ActionsRefuseWhatIsMissingInOrder) {
    const std::string beyond = rangeMessage(kPCFUnitsField);
    struct Case {
        int action;  // 0 set, 1 buy, 2 upgrade
        PCFTarget t;
        int32_t to;
        std::string number, message;
    };
    for (const auto& k : std::vector<Case>{
             {1, at(0, p[0]), 0, "1", kChoosePCFType},
             {1, at(1, 0), 0, "1", kChoosePCFLocation},
             {1, at(1, 0), 0, "-3", kChoosePCFLocation},  // the location before the number
             {1, at(1, p[0]), 0, "", kChoosePCFNumber},
             {1, at(1, p[0]), 0, "1e31", beyond},
             {1, at(1, p[0]), 0, "3 PCF", beyond},
             {0, at(1, p[0]), 0, "-1e31", beyond},
             {0, at(1, 0), 0, "3", kChoosePCFLocation},
             {2, at(1, p[0]), 0, "1", kChooseUpgradeType},
             {2, at(1, 0), 2, "1", kChooseUpgradeLocation},
             {2, at(1, p[0]), 2, "0", kChooseUpgradeNumber},
             {2, at(1, p[0]), 2, "1e31", beyond},
             {1, {RaceId(), PCFTypeId(1), BodyId::of("P", p[0])}, 0, "1", kChoosePCFRace},
         }) {
        const RaceAccess a = test::spaceMaster();
        const auto n = pcfUnits(k.number);
        CommandResult r;
        if (k.action == 0) {
            SetPCF c{a, k.t, n};
            r = run(c);
        } else if (k.action == 1) {
            BuyPCF c{a, k.t, n};
            r = run(c);
        } else {
            UpgradePCF c{a, k.t, PCFTypeId(k.to), n};
            r = run(c);
        }
        EXPECT_FALSE(r.done) << k.message;
        EXPECT_EQ(r.refusal, k.message);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RacePCF").toLong(), 0);
    EXPECT_TRUE(dlg.shown.empty());
}

}  // namespace
}  // namespace vt::economy

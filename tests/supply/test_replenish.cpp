// Collier stocks and the monthly refill of magazines and racks.
#include <algorithm>
#include <string>

#include "core/gamesettings.h"
#include "core/monthrun.h"
#include "economy/shiproster.h"
#include "supply/colliers.h"
#include "supply/replenish.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::supply {
namespace {

namespace build = test::build;
constexpr long long kHarpoon = 301, kDecoy = 302, kMine = 303;

class Replenish : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(7).insert();
        game().nGameID = GameId(gameID);
        game().nGameTurn = 7;
        game().nReplenishPopSize = 100;
        race = build::race(db(), gameID).title("Terrans").insert();
        auto home = build::system(db(), gameID).planet("T").surveyedBy(race, "Home").insert();
        homeSys = home.id;
        db().execute("UPDATE Planet SET RaceID = ?, Population = 150 WHERE PlanetID = ?", {race, home.planets[0]});
        yardSys = build::system(db(), gameID).surveyedBy(race, "Yard").insert().id;
        emptySys = build::system(db(), gameID).surveyedBy(race, "Empty").insert().id;
        yard = insert("Shipyards", {{"RaceID", race}, {"SystemID", yardSys}, {"TempSYCap", 1.0}});
        insert("EconomicTurns", {{"RaceID", race}});
        const long long d = build::design(db(), race).insert();
        lancer = build::shipClass(db(), d).name("Lancer").set("Resupply", 5).insert();
        collierClass = build::shipClass(db(), d).name("Hauler").set("Collier", 1).insert();
        insert("ClassOrdnance", {{"ShipClassID", lancer}, {"WeaponID", kHarpoon}, {"Number", 12}, {"OrdnanceName", "Harpoon"},
                                 {"MgSpace", 2.0}, {"Cost", 1.5}, {"LauncherType", 3}});
    }
    long long ship(long long systemID, long long cls, const std::string& name) {
        return build::fleet(db(), race).at(systemID).ship(cls, name).insert().ships[0];
    }
    long long load(long long shipID, long long weapon, int n, const std::string& name = "Harpoon") {
        return insert("ShipWeapon", {{"ShipID", shipID}, {"WeaponID", weapon}, {"Number", n}, {"OrdnanceName", name}});
    }
    long long held(long long shipID, long long weapon) {
        return db().scalar("SELECT COALESCE(SUM(Number), 0) FROM ShipWeapon WHERE ShipID = ? AND WeaponID = ?", {shipID, weapon}).toLongLong();
    }
    std::string message() {
        return db().scalar("SELECT MessageText FROM Message WHERE RaceID = ? ORDER BY MessageID DESC", {race}).toTextOr("");
    }
    static std::string body(const std::string& report, const std::string& total = {}) {
        return "Sir,\r\n\r\nThe ordnance replenishment report for this month is as follows. Ships listed as requiring ordnance did not "
               "have access to a planetary population, a shipyard or a collier.\r\n\r\n" +
               report + "\r\n\r\n" + (total.empty() ? "" : "Total Cost: " + total + " MC\r\n\r\n") + "Respectfully, \r\nArmaments Minister";
    }
    long long gameID = 0, race = 0, homeSys = 0, yardSys = 0, emptySys = 0, yard = 0, lancer = 0, collierClass = 0;
};

TEST_F(Replenish, TwelveMissingRoundsFromThePopulation) {
    const long long s = ship(homeSys, lancer, "Vigilant");
    ReplenishMagazines(RaceId(race));
    EXPECT_EQ(held(s, kHarpoon), 12);
    EXPECT_EQ(message(), body("12x Harpoon added to Vigilant (Lancer) \r\n", "18"));
    auto task = db().openRecordset("SELECT * FROM ShipyardTask", {}, RecordsetType::Snapshot);
    ASSERT_FALSE(task.eof());
    EXPECT_EQ(task["UnitName"].toText(), "Planetary Construction");
    EXPECT_EQ(task["TaskDescription"].toText(), "Magazine Replenishment");
    EXPECT_EQ(task["TaskTypeID"].toLong(), 13);
    EXPECT_EQ(task["ShipyardID"].toLong(), yard);
    EXPECT_DOUBLE_EQ(task["Cost"].toDouble(), 18);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MissileConstruction FROM EconomicTurns").toDouble(), 18);
    EXPECT_EQ(db().scalar("SELECT Turn FROM ConHistory").toLong(), 8);
    auto msg = db().openRecordset("SELECT * FROM Message", {}, RecordsetType::Snapshot);
    EXPECT_EQ(msg["Author"].toText(), "Armaments Minister");
    EXPECT_EQ(msg["Subject"].toText(), "Ordnance Replenishment");
    EXPECT_EQ(msg["MessageTypeID"].toLong(), 8);

    // A second month finds everything loaded: no task, no total line.
    ReplenishMagazines(RaceId(race));
    EXPECT_EQ(message(), "Sir,\r\n\r\nNo ordnance was built by planetary industry this month.\r\n\r\nRespectfully, \r\nArmaments Minister");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ShipyardTask").toLong(), 1);
}

TEST_F(Replenish, ShipyardRefillsUntilItsCapacityIsUsedUp) {
    const long long first = ship(yardSys, lancer, "Vigilant"), second = ship(yardSys, lancer, "Resolute");
    load(first, kHarpoon, 8);
    ReplenishMagazines(RaceId(race));
    EXPECT_EQ(held(first, kHarpoon), 12);
    // 4 topped up at 2 spaces each: Round(16 / 500, 1) = 0, so the yard keeps its capacity for
    // the new row of 12 at 2.5: Round(60 / 500, 1) = 0.1.
    EXPECT_EQ(held(second, kHarpoon), 12);
    auto tasks = db().openRecordset("SELECT UnitName, Cost, TotalSpaces FROM ShipyardTask ORDER BY TaskID", {}, RecordsetType::Snapshot);
    EXPECT_EQ(tasks["UnitName"].toText(), "Vigilant (Lancer) ");
    EXPECT_DOUBLE_EQ(tasks["Cost"].toDouble(), 6);
    EXPECT_DOUBLE_EQ(tasks["TotalSpaces"].toDouble(), 0);
    tasks.moveNext();
    EXPECT_EQ(tasks["UnitName"].toText(), "Resolute (Lancer) ");
    EXPECT_NEAR(tasks["TotalSpaces"].toDouble(), 0.1, 1e-6);
    EXPECT_EQ(message(), body("4x Harpoon added to Vigilant (Lancer) \r\n12x Harpoon added to Resolute (Lancer) \r\n"));

    // With its capacity gone, a yard is no source for the ships after it.
    db().execute("DELETE FROM ShipWeapon");
    db().execute("UPDATE Shipyards SET TempSYCap = 0.05");
    ReplenishMagazines(RaceId(race));
    EXPECT_EQ(held(first, kHarpoon), 12);
    EXPECT_EQ(held(second, kHarpoon), 0);
    EXPECT_EQ(message(), body("12x Harpoon added to Vigilant (Lancer) \r\nResolute (Lancer) requires magazine or XO rack replenishment.\r\n"));
}

TEST_F(Replenish, ExcessForeignOrdnanceAndShortagesWithoutASource) {
    const long long s = ship(emptySys, lancer, "Vigilant");
    load(s, kHarpoon, 15);
    load(s, kMine, 2, "Mine");
    ReplenishMagazines(RaceId(race));
    EXPECT_EQ(held(s, kHarpoon), 12);
    EXPECT_EQ(held(s, kMine), 2);  // without a source foreign ordnance stays
    EXPECT_EQ(message(), body("3x Harpoon removed from Vigilant (Lancer) \r\n"));

    const long long t = ship(homeSys, lancer, "Resolute");
    load(t, kMine, 2, "Mine");
    db().execute("UPDATE ShipClass SET NoReplenishment = 1 WHERE ShipClassID = ?", {lancer});
    ReplenishMagazines(RaceId(race));
    EXPECT_EQ(held(t, kMine), 2);
    db().execute("UPDATE ShipClass SET NoReplenishment = 0");
    db().execute("UPDATE Ship SET NoRep = 1 WHERE ShipID = ?", {s});
    ReplenishMagazines(RaceId(race));
    EXPECT_EQ(held(t, kMine), 0);
    EXPECT_EQ(message(), body("2x Mine removed from Resolute (Lancer) \r\n12x Harpoon added to Resolute (Lancer) \r\n", "18"));
}

// The month's reload takes the battle fleet cost's pass over the ships only while no ship row has
// been written since: a ship kept from replenishment after the pass is kept all the same.
TEST_F(Replenish, TheMonthsReloadTakesThePassOverTheShipsOnlyWhileItStands) {
    const long long s = ship(homeSys, lancer, "Resolute");
    month::Readings readings;
    readings.keep(economy::ShipRoster::read(db()));
    db().execute("UPDATE Ship SET NoRep = 1 WHERE ShipID = ?", {s});
    ReplenishAllMagazines({}, &readings);
    EXPECT_EQ(held(s, kHarpoon), 0);
    db().execute("UPDATE Ship SET NoRep = 0 WHERE ShipID = ?", {s});
    ReplenishAllMagazines();
    EXPECT_EQ(held(s, kHarpoon), 12);
    const auto statements = [&](const month::Readings* r) { return statementsOf([&] { ReplenishAllMagazines({}, r); }); };
    const long long read = statements(nullptr);
    // The pass stands in for one read of the table, which costs what the pass did.
    const long long aRead = statementsOf([&] { readings.keep(economy::ShipRoster::read(db())); });
    EXPECT_GT(aRead, 0);
    EXPECT_EQ(statements(&readings), read - aRead);
}

// The race alone, or every race in one run (which notes the colliers of all races once).
class ReplenishRun : public Replenish, public ::testing::WithParamInterface<bool> {
protected:
    void refill() {
        if (GetParam())
            ReplenishAllMagazines();
        else
            ReplenishMagazines(RaceId(race));
    }
};

TEST_P(ReplenishRun, CollierDrawsByPriorityAndRacks) {
    // Another race's collier in the same system serves none of these ships.
    const long long others = build::race(db(), gameID).title("Others").insert();
    const long long theirs = build::shipClass(db(), build::design(db(), others).insert()).name("Barge").set("Collier", 1).insert();
    const long long barge = build::fleet(db(), others).at(emptySys).ship(theirs, "Barge").insert().ships[0];
    load(barge, kHarpoon, 40);
    const long long picket = build::shipClass(db(), db().scalar("SELECT DesignID FROM ShipClass").toLongLong()).name("Picket").insert();
    insert("ClassOrdnance", {{"ShipClassID", picket}, {"WeaponID", kHarpoon}, {"Number", 10}, {"OrdnanceName", "Harpoon"}, {"Cost", 1.0}});
    insert("ClassXO", {{"ShipClassID", picket}, {"WeaponID", kDecoy}, {"Number", 2}, {"OrdnanceName", "Decoy"}, {"XOSize", 1}});
    const long long collier = ship(emptySys, collierClass, "Hauler");
    load(collier, kHarpoon, 4);
    load(collier, kHarpoon, 10);
    // A ship kept from replenishment, ahead of the others in its class, takes nothing.
    const long long kept = ship(emptySys, lancer, "Kept");
    db().execute("UPDATE Ship SET NoRep = 1 WHERE ShipID = ?", {kept});
    const long long vigilant = ship(emptySys, lancer, "Vigilant");
    load(vigilant, kHarpoon, 6);
    const long long pk = ship(emptySys, picket, "Picket");
    refill();
    EXPECT_EQ(held(kept, kHarpoon), 0);
    // The Lancer ranks first and takes 6 of 14; the Picket gets the 8 left, new, and is short.
    EXPECT_EQ(held(vigilant, kHarpoon), 12);
    EXPECT_EQ(held(pk, kHarpoon), 8);
    EXPECT_EQ(held(collier, kHarpoon), 0);
    EXPECT_EQ(message(), body("6x Harpoon added to Vigilant (Lancer) from collier\r\n"
                              "8x Harpoon added to Picket (Picket) from a collier\r\n"
                              "Picket (Picket) requires magazine or XO rack replenishment.\r\n"));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT COUNT(*) FROM ShipyardTask").toDouble(), 0);
    EXPECT_EQ(held(barge, kHarpoon), 40);

    // Racks from a population: a new rack row copies the loadout's columns.
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = (SELECT FleetID FROM Ship WHERE ShipID = ?)", {homeSys, pk});
    refill();
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipXO WHERE ShipID = ?", {pk}).toLong(), 2);
    EXPECT_EQ(db().scalar("SELECT XOSize FROM ShipXO WHERE ShipID = ?", {pk}).toLong(), 1);
    EXPECT_EQ(message(), body("2x Harpoon added to Picket (Picket) \r\n2x Decoy added to XO racks of Picket (Picket) \r\n", "2"));
}

INSTANTIATE_TEST_SUITE_P(OneOrAllRaces, ReplenishRun, ::testing::Bool());

TEST_F(Replenish, CollierListDraws) {
    const long long collier = ship(emptySys, collierClass, "Hauler");
    const long long a = load(collier, kHarpoon, 4), b = load(collier, kHarpoon, 20), c = load(collier, kDecoy, 3);
    const long long elsewhere = ship(homeSys, collierClass, "Far");
    load(elsewhere, kHarpoon, 50);
    ship(emptySys, lancer, "Not a collier");
    CollierList list;
    GetCollierContents(RaceId(static_cast<int32_t>(race)), list);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_FALSE(list[0].ShipWeaponID);
    EXPECT_EQ(GetMissilesFromColliers(list, WeaponId(kHarpoon), 10, SystemId(static_cast<int32_t>(emptySys))), 10);
    EXPECT_TRUE(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipWeaponID = ?", {a}).isEmpty());
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipWeaponID = ?", {b}).toLong(), 14);
    EXPECT_EQ(GetMissilesFromColliers(list, WeaponId(kHarpoon), 20, SystemId(static_cast<int32_t>(emptySys))), 14);
    EXPECT_TRUE(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipWeaponID = ?", {b}).isEmpty());
    EXPECT_EQ(GetMissilesFromColliers(list, WeaponId(kHarpoon), 5, SystemId(static_cast<int32_t>(emptySys))), 0);
    EXPECT_TRUE(CheckSystemForColliers(SystemId(static_cast<int32_t>(emptySys)), list));  // decoys are left
    EXPECT_EQ(GetMissilesFromColliers(list, WeaponId(kDecoy), 3, SystemId(static_cast<int32_t>(emptySys))), 3);
    EXPECT_TRUE(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipWeaponID = ?", {c}).isEmpty());
    EXPECT_FALSE(CheckSystemForColliers(SystemId(static_cast<int32_t>(emptySys)), list));  // drawn empty: no source
    EXPECT_TRUE(CheckSystemForColliers(SystemId(static_cast<int32_t>(homeSys)), list));
    CollierList none;
    GetCollierContents(RaceId(static_cast<int32_t>(race + 1000)), none);
    EXPECT_EQ(none.size(), 1u);
    EXPECT_FALSE(CheckSystemForColliers(SystemId(), none));
}

TEST_F(Replenish, SourcesBySystem) {
    const SourceList sources = CheckAllSysForPop(RaceId(static_cast<int32_t>(race)), 100);
    EXPECT_EQ(CheckPop(SystemId(static_cast<int32_t>(homeSys)), sources), 0);
    EXPECT_EQ(CheckPop(SystemId(static_cast<int32_t>(yardSys)), sources), yard);
    EXPECT_EQ(CheckPop(SystemId(static_cast<int32_t>(emptySys)), sources), -1);
    EXPECT_EQ(CheckPop(SystemId(99999), sources), -1);
    EXPECT_EQ(CheckPop(SystemId(static_cast<int32_t>(homeSys)), CheckAllSysForPop(RaceId(static_cast<int32_t>(race)), 151)), -1);
    // Asked for some systems: those of them the race knows, once each, in system order.
    const std::vector<int32_t> asked{static_cast<int32_t>(yardSys), 99999, static_cast<int32_t>(homeSys), static_cast<int32_t>(yardSys)};
    SourceList expected{{static_cast<int32_t>(homeSys), 0}, {static_cast<int32_t>(yardSys), static_cast<int32_t>(yard)}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CheckAllSysForPop(RaceId(static_cast<int32_t>(race)), 100, &asked), expected);
    std::vector<std::string> log;
    ReplenishAllMagazines([&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(log, std::vector<std::string>{"\r\n    Terrans"});
}

}  // namespace
}  // namespace vt::supply

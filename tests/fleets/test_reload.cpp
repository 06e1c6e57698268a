// Magazine reloads from a fleet's colliers.
#include <map>
#include <string>
#include <utility>

#include "fleets/reload.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::fleets {
namespace {

using test::Columns;
namespace build = test::build;

// The fleet window's Reload Mg, pressed by the Space Master.
CommandResult reloadFleet(long long fleet) {
    ReloadFleetMagazines c{test::spaceMaster(), FleetId(fleet)};
    return run(c);
}

// The unit window's Reload Mg, pressed by the race's player.
CommandResult reloadShip(long long race, long long ship, long long fleet) {
    ReloadShipMagazine c{test::playerOf(race), ShipId(ship), FleetId(fleet)};
    return run(c);
}

constexpr long long kMissile = 101, kDecoy = 102, kMine = 103;

class Reload : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(3).insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Terrans").insert();
        const long long design = build::design(db(), race).name("Escort").insert();
        lancerClass = build::shipClass(db(), design).name("Lancer").set("Resupply", 5.0).insert();
        picketClass = build::shipClass(db(), design).name("Picket").set("Resupply", 2.0).insert();
        collierClass = build::shipClass(db(), design).name("Hauler").set("Collier", 1).insert();
        standard(lancerClass, kMissile, 6, "Harpoon", 1.5, 2.25, 3);
        standard(lancerClass, kDecoy, 4, "Decoy", 0.5, 1.0, 1);
        standard(picketClass, kMissile, 5, "Harpoon", 1.5, 2.25, 3);
        standard(collierClass, kMissile, 20, "Harpoon", 1.5, 2.25, 3);
    }
    void standard(long long cls, long long weapon, int n, const std::string& name, double space, double cost, int launcher) {
        insert("ClassOrdnance", {{"ShipClassID", cls},
                                 {"WeaponID", weapon},
                                 {"Number", n},
                                 {"OrdnanceName", name},
                                 {"MgSpace", space},
                                 {"Cost", cost},
                                 {"LauncherType", launcher}});
    }
    long long ship(long long fleet, long long cls, const std::string& name) {
        return insert("Ship", {{"RaceID", race}, {"FleetID", fleet}, {"ShipClassID", cls}, {"ShipName", name}});
    }
    long long load(long long ship, long long weapon, int n) {
        return insert("ShipWeapon", {{"ShipID", ship}, {"WeaponID", weapon}, {"Number", n}, {"OrdnanceName", "as loaded"}});
    }
    long long held(long long ship, long long weapon) {
        return db().scalar("SELECT COALESCE(SUM(Number), 0) FROM ShipWeapon WHERE ShipID = ? AND WeaponID = ?", {ship, weapon}).toLongLong();
    }
    // Every magazine row: key -> ship, weapon, number.
    std::map<long long, std::string> rows() {
        std::map<long long, std::string> out;
        for (Recordset rs = db().openRecordset("SELECT * FROM ShipWeapon", {}, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
            out[rs["ShipWeaponID"].toLongLong()] = rs["ShipID"].toText() + "/" + rs["WeaponID"].toText() + "/" + rs["Number"].toText();
        return out;
    }
    bool exists(long long shipWeaponID) {
        return db().scalar("SELECT COUNT(*) FROM ShipWeapon WHERE ShipWeaponID = ?", {shipWeaponID}).toLongLong() == 1;
    }

    long long gameID = 0, race = 0, lancerClass = 0, picketClass = 0, collierClass = 0;
};

TEST_F(Reload, HigherPriorityFirstColliersDrawnRowByRowAndNeverReloaded) {
    const long long fleet = build::fleet(db(), race).name("Strike").insert().id;
    // The picket comes first by key: the order is the class's priority, not the ship's key.
    const long long picket = ship(fleet, picketClass, "Picket");
    const long long lancer = ship(fleet, lancerClass, "Lancer");
    const long long hauler1 = ship(fleet, collierClass, "Hauler 1");
    const long long hauler2 = ship(fleet, collierClass, "Hauler 2");
    load(picket, kMissile, 1);
    load(picket, kMine, 9);  // not in its class's standard: left alone
    const long long first = load(hauler1, kMissile, 3);
    const long long mines = load(hauler1, kMine, 7);
    const long long second = load(hauler2, kMissile, 5);
    const long long decoys = load(hauler2, kDecoy, 10);
    // A well stocked collier of another fleet is never drawn on.
    const long long depot = build::fleet(db(), race).name("Depot").insert().id;
    const long long elsewhere = load(ship(depot, collierClass, "Far Hauler"), kMissile, 50);

    EXPECT_TRUE(reloadFleet(fleet).done);

    // The lancer (priority 5) needs 6 missiles: the first collier row (3) is used up and deleted,
    // 3 come from the second, which keeps 2; 4 decoys come from a row of 10.
    EXPECT_FALSE(exists(first));
    EXPECT_EQ(held(lancer, kMissile), 6);
    EXPECT_EQ(held(lancer, kDecoy), 4);
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipWeaponID = ?", {decoys}).toLongLong(), 6);
    // The lancer had no rows: new ones carry the class row's columns.
    Recordset added = db().openRecordset("SELECT * FROM ShipWeapon WHERE ShipID = ? AND WeaponID = ?", {lancer, kMissile}, RecordsetType::Snapshot);
    ASSERT_FALSE(added.eof());
    EXPECT_EQ(added["OrdnanceName"].toText(), "Harpoon");
    EXPECT_DOUBLE_EQ(added["MgSpace"].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(added["Cost"].toDouble(), 2.25);
    EXPECT_EQ(added["LauncherType"].toLongLong(), 3);
    // The picket (priority 2) needs 4 and gets the 2 left, on its own row; the emptied row goes.
    EXPECT_EQ(held(picket, kMissile), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ShipWeapon WHERE ShipID = ? AND WeaponID = ?", {picket, kMissile}).toLongLong(), 1);
    EXPECT_FALSE(exists(second));
    EXPECT_EQ(held(picket, kMine), 9);
    // The colliers, short of their own standard of 20, are not reloaded from each other.
    EXPECT_EQ(held(hauler1, kMissile) + held(hauler2, kMissile), 0);
    EXPECT_TRUE(exists(mines));
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipWeaponID = ?", {elsewhere}).toLongLong(), 50);

    // Everyone is now as full as the stock allows: a second press changes nothing.
    const auto after = rows();
    EXPECT_TRUE(reloadFleet(fleet).done);
    EXPECT_EQ(rows(), after);
}

TEST_F(Reload, NothingChangesWithoutColliersStockOrNeed) {
    // A fleet without colliers, while another fleet's collier holds plenty.
    const long long home = build::fleet(db(), race).name("Home").insert().id;
    const long long lancer = ship(home, lancerClass, "Lancer");
    load(lancer, kMissile, 2);
    const long long depot = build::fleet(db(), race).name("Depot").insert().id;
    load(ship(depot, collierClass, "Hauler"), kMissile, 50);
    // A fleet whose collier holds only what its ship does not lack, and a ship above standard.
    const long long strike = build::fleet(db(), race).name("Strike").insert().id;
    const long long full = ship(strike, picketClass, "Picket");
    load(full, kMissile, 8);
    load(ship(strike, lancerClass, "Lancer 2"), kMine, 1);
    load(ship(strike, collierClass, "Hauler 2"), kMine, 30);
    const auto before = rows();

    EXPECT_TRUE(reloadFleet(home).done);
    EXPECT_TRUE(reloadFleet(strike).done);
    EXPECT_EQ(reloadFleet(0).refusal, "The fleet no longer exists");

    EXPECT_EQ(rows(), before);
}

TEST_F(Reload, ShipWindowReloadsOneShipOfTheRaceAndNeverLosesRounds) {
    const long long fleet = build::fleet(db(), race).name("Strike").insert().id;
    const long long lancer = ship(fleet, lancerClass, "Lancer");
    const long long hauler1 = ship(fleet, collierClass, "Hauler 1");
    const long long hauler2 = ship(fleet, collierClass, "Hauler 2");
    load(hauler1, kMissile, 4);
    load(hauler2, kMissile, 3);
    const long long otherRace = build::race(db(), gameID).title("Others").insert();
    const long long theirs = build::fleet(db(), otherRace).name("Theirs").insert().id;

    // The ship and the fleet must both be the race's.
    EXPECT_EQ(reloadShip(otherRace, lancer, fleet).refusal, kRaceNotCovered);
    EXPECT_EQ(reloadShip(race, lancer, theirs).refusal, "The fleet is another race's");
    EXPECT_EQ(held(lancer, kMissile), 0);

    // A collier reloaded on its own draws on the other colliers only: no round is lost or made.
    EXPECT_TRUE(reloadShip(race, hauler1, fleet).done);
    EXPECT_EQ(held(hauler1, kMissile), 7);
    EXPECT_EQ(held(hauler2, kMissile), 0);

    // The gathered stock then serves the lancer; its collier row keeps the rest.
    EXPECT_TRUE(reloadShip(race, lancer, fleet).done);
    EXPECT_EQ(held(lancer, kMissile), 6);
    EXPECT_EQ(held(hauler1, kMissile), 1);
}

// The window tells what came of a reload: a fleet without a collier stocked with what its ships
// lack reloads nothing and says so, never that it reloaded.
TEST_F(Reload, ReloadSaysWhetherColliersCarriedWhatTheShipsLack) {
    const long long bare = build::fleet(db(), race).name("Bare").insert().id;
    ship(bare, lancerClass, "Lancer");
    const long long wrongStock = build::fleet(db(), race).name("Miners").insert().id;
    ship(wrongStock, lancerClass, "Lancer 2");
    load(ship(wrongStock, collierClass, "Hauler"), kMine, 30);
    const long long full = build::fleet(db(), race).name("Full").insert().id;
    load(ship(full, picketClass, "Picket"), kMissile, 5);
    const long long partly = build::fleet(db(), race).name("Strike").insert().id;
    ship(partly, lancerClass, "Lancer 3");
    load(ship(partly, collierClass, "Hauler 2"), kMissile, 2);
    const struct {
        long long fleet;
        const char* name;
        std::string said;
    } cases[] = {
        {bare, "Bare", "Nothing reloaded: no collier in Bare carried the ordnance its magazines lack"},
        {wrongStock, "Miners", "Nothing reloaded: no collier in Miners carried the ordnance its magazines lack"},
        {full, "Full", "Nothing reloaded: the magazines of Full hold their classes' loads already"},
        {partly, "Strike", "Reloaded the magazines of Strike from its colliers (8 short of the class load)"},
    };
    for (const auto& c : cases) {
        ReloadFleetMagazines reload{test::spaceMaster(), FleetId(c.fleet)};
        ASSERT_TRUE(run(reload).done) << c.name;
        EXPECT_EQ(fleetReloadText(reload.done, c.name), c.said);
    }
    // One ship from the unit window: the same three outcomes in its words.
    EXPECT_EQ(shipReloadText({6, 0}, "Lancer", "Bare"), "Nothing reloaded: no collier in Bare carried the ordnance the magazine of Lancer lacks");
    EXPECT_EQ(shipReloadText({0, 0}, "Picket", "Full"), "Nothing reloaded: the magazine of Picket holds its class's load already");
    EXPECT_EQ(shipReloadText({6, 6}, "Lancer", "Strike"), "Reloaded the magazine of Lancer from the colliers of Strike");
}

}  // namespace
}  // namespace vt::fleets

#pragma once
// A race with one fleet in a system, a design with racks and a class with magazines, and a small
// catalogue of one missile in its three firing modes.
#include <string>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "row/Expendables.h"
#include "row/Ship.h"
#include "row/ShipWeapon.h"
#include "row/ShipXO.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"

namespace vt::ordnance::test {

using vt::test::Columns;
namespace build = vt::test::build;

class OrdnanceTest : public vt::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Terrans").insert();
        system = build::system(db(), gameID).surveyedBy(race, "Sol").insert().id;
        design = build::design(db(), race).name("Escort").set("XORacks", 6).set("XOGRacks", 2).insert();
        cls = build::shipClass(db(), design).name("Lancer").set("MagazineCapacity", 2.0).set("MagazineCapacitySF", 0.5).insert();
        fleet = build::fleet(db(), race).name("First").at(system).ship(cls, "Alpha").ship(cls, "Beta").insert();
        shipA = fleet.ships[0];
        shipB = fleet.ships[1];
        harpoon = vt::test::ordnanceType(db(), "Harpoon", {{"MgSpace", 20.0}, {"XOSize", 1}, {"Cost", 2.0}, {"LauncherType", 1}});
        magazineWeapon = vt::test::weapon(db(), "Harpoon", harpoon, 0, 0);
        sprintWeapon = vt::test::weapon(db(), "Harpoon (Sprint-mode)", harpoon, 0, 1);
        xoWeapon = vt::test::weapon(db(), "Harpoon XO", harpoon, 0, 2, {{"Defensive", true}});
    }
    long long magazine(long long ship, long long weapon, int n, const std::string& name = "Harpoon", double space = 20,
                       const Columns& more = {}) {
        Columns c{{"ShipID", ship}, {"WeaponID", weapon}, {"Number", n}, {"OrdnanceName", name}, {"MgSpace", space}};
        c.insert(c.end(), more.begin(), more.end());
        return insert("ShipWeapon", c);
    }
    long long racks(long long ship, long long weapon, int n, const std::string& name = "Harpoon XO", double size = 1) {
        return insert("ShipXO", {{"ShipID", ship}, {"WeaponID", weapon}, {"Number", n}, {"OrdnanceName", name}, {"XOSize", size}});
    }
    // Rounds of the weapon in the ship's magazine (ShipWeapon) or racks (ShipXO); -1 without a row.
    long long held(const char* table, long long ship, long long weapon) {
        const std::string sql = std::string("SELECT COALESCE(SUM(Number), -1) FROM ") + table + " WHERE ShipID = ? AND WeaponID = ?";
        return db().scalar(sql, {ship, weapon}).toLongLong();
    }

    long long gameID = 0, race = 0, system = 0, design = 0, cls = 0, shipA = 0, shipB = 0;
    long long harpoon = 0, magazineWeapon = 0, sprintWeapon = 0, xoWeapon = 0;
    vt::test::BuiltFleet fleet;
};

}  // namespace vt::ordnance::test

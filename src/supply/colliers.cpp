#include "supply/colliers.h"

#include "core/db/rows.h"
#include "core/shorthand.h"
#include "row/ids.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

struct CollierRow {
    SystemId SystemID;
    ShipWeaponId ShipWeaponID;
    WeaponId WeaponID;
    int32_t Number{};
    VT_COLUMNS(CollierRow, SystemID, ShipWeaponID, WeaponID, Number)
};

}  // namespace

void GetCollierContents(RaceId raceID, CollierList& list) {
    list.assign(1, CollierMagazineEntry{});
    for (const CollierRow& w : rows::scan<CollierRow>(
             db(),
             "SELECT f.SystemID, w.ShipWeaponID, w.WeaponID, w.Number FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
             " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ShipWeapon w ON w.ShipID = s.ShipID"
             // The race's fleets first: ordering by the system index would walk every fleet of the game.
             " WHERE f.RaceID = ? AND c.Collier = 1 ORDER BY +f.SystemID, s.ShipID, w.ShipWeaponID",
             {L(raceID.value())}))
        list.push_back({w.SystemID, w.ShipWeaponID, w.WeaponID, w.Number});
}

CollierShips readCollierShips() {
    if (db().scalar("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name = 'CollierShip'").toLongOr(0) == 0)
        db().execute("CREATE TEMP TABLE CollierShip (RaceID INTEGER, SystemID INTEGER, ShipID INTEGER,"
                     " PRIMARY KEY (RaceID, SystemID, ShipID)) WITHOUT ROWID");
    db().execute("DELETE FROM temp.CollierShip");
    // From the few collier classes to their ships: the race's fleets would lead through all its ships.
    db().execute("INSERT INTO temp.CollierShip (RaceID, SystemID, ShipID) SELECT f.RaceID, f.SystemID, s.ShipID FROM ShipClass c"
                 " CROSS JOIN Ship s ON s.ShipClassID = c.ShipClassID CROSS JOIN Fleet f ON f.FleetID = s.FleetID WHERE c.Collier = 1");
    return CollierShips{true};
}

void GetCollierContents(RaceId raceID, const CollierShips& ships, CollierList& list) {
    if (!ships.noted) {
        GetCollierContents(raceID, list);
        return;
    }
    list.assign(1, CollierMagazineEntry{});
    for (const CollierRow& w : rows::scan<CollierRow>(
             db(),
             "SELECT c.SystemID, w.ShipWeaponID, w.WeaponID, w.Number FROM temp.CollierShip c JOIN ShipWeapon w ON w.ShipID = c.ShipID"
             " WHERE c.RaceID = ? ORDER BY c.SystemID, c.ShipID, w.ShipWeaponID",
             {L(raceID.value())}))
        list.push_back({w.SystemID, w.ShipWeaponID, w.WeaponID, w.Number});
}

bool CheckSystemForColliers(SystemId systemID, const CollierList& list) {
    for (const CollierMagazineEntry& e : list)
        if (e.SystemID == systemID && e.ShipWeaponID && e.Number > 0) return true;
    return false;
}

int32_t GetMissilesFromColliers(CollierList& list, WeaponId weaponID, int32_t needed, SystemId systemID) {
    int32_t taken = 0, still = needed;
    for (CollierMagazineEntry& e : list) {
        if (e.SystemID != systemID || e.WeaponID != weaponID || !e.ShipWeaponID) continue;
        if (e.Number >= still) {
            e.Number -= still;
            taken += still;
            RemoveMissileType(e.ShipWeaponID, e.Number == 0, still);
            return taken;
        }
        still -= e.Number;
        taken += e.Number;
        RemoveMissileType(e.ShipWeaponID, true, 0);
        e.Number = 0;
    }
    return taken;
}

void RemoveMissileType(ShipWeaponId shipWeaponID, bool remove, int32_t count) {
    if (remove)
        db().execute("DELETE FROM ShipWeapon WHERE ShipWeaponID = ?", {L(shipWeaponID.value())});
    else
        db().execute("UPDATE ShipWeapon SET Number = Number - ? WHERE ShipWeaponID = ?", {L(count), L(shipWeaponID.value())});
}

}  // namespace vt::supply

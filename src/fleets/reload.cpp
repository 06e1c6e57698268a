#include "fleets/reload.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/services.h"
#include "fleets/movement.h"
#include "row/ClassOrdnance.h"
#include "row/Fleet.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "core/shorthand.h"

namespace vt::fleets {

namespace {

using vt::shorthand::db;

// The collier rows of one weapon that a ship may draw on: the magazine rows of the fleet's
// colliers other than the ship itself, in row order. Bound with fleet, ship, weapon.
const std::string kPool =
    "SELECT w.ShipWeaponID, w.Number FROM ShipWeapon w JOIN Ship s ON s.ShipID = w.ShipID"
    " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
    " WHERE s.FleetID = ? AND c.Collier = 1 AND w.ShipID <> ? AND w.WeaponID = ? AND w.Number > 0";

// Each pool row with what the rows before it hold. Bound with the pool's values twice.
const std::string kRanked = "SELECT p.ShipWeaponID AS id, p.Number AS n, (SELECT COALESCE(SUM(o.Number), 0) FROM (" + kPool +
                            ") o WHERE o.ShipWeaponID < p.ShipWeaponID) AS ahead FROM (" + kPool + ") p";

// The collier row a draw takes only part of, and how much it takes.
struct PartialDraw {
    int32_t id{};
    int32_t take{};
    VT_COLUMNS(PartialDraw, id, take)
};

struct Standard {
    long classOrdnanceID = 0, weaponID = 0, number = 0;
};

}  // namespace

Reloaded ReloadMgFromCollier(ShipId shipID, FleetId fleetID) {
    Reloaded done;
    std::vector<Standard> standard;
    for (const row::ClassOrdnance& o : rows::select<row::ClassOrdnance>(
             db(), "WHERE ShipClassID IN (SELECT ShipClassID FROM Ship WHERE ShipID = ?) ORDER BY ClassOrdnanceID", {shipID}))
        standard.push_back({o.ClassOrdnanceID.value(), o.WeaponID.value(), o.Number});

    for (const Standard& row : standard) {
        // Worked out row by row: a class may list a weapon twice, and the first row's fill counts.
        const long held =
            db().scalar("SELECT COALESCE(SUM(Number), 0) FROM ShipWeapon WHERE ShipID = ? AND WeaponID = ?",
                        {shipID, row.weaponID})
                .toLongOr(0);
        const long need = row.number - held;
        if (need <= 0) continue;
        done.lacking += need;
        const Params pool{fleetID, shipID, row.weaponID};
        Params ranked = pool;
        ranked.insert(ranked.end(), pool.begin(), pool.end());
        const long stock = db().scalar("SELECT COALESCE(SUM(Number), 0) FROM (" + kPool + ")", pool).toLongOr(0);
        const long taken = std::min(need, stock);
        if (taken < 1) continue;
        done.taken += taken;

        // The row that holds more than is still missing when the draw reaches it keeps the rest.
        long partialID = 0, partialTake = 0;
        {
            Params ps{need};
            ps.insert(ps.end(), ranked.begin(), ranked.end());
            ps.push_back(need);
            ps.push_back(need);
            if (const auto part = rows::queryFirst<PartialDraw>(
                    db(), "SELECT id, ? - ahead AS take FROM (" + kRanked + ") WHERE ahead < ? AND ahead + n > ?", ps)) {
                partialID = part->id;
                partialTake = part->take;
            }
        }
        Params used = ranked;
        used.push_back(need);
        db().execute("DELETE FROM ShipWeapon WHERE ShipWeaponID IN (SELECT id FROM (" + kRanked + ") WHERE ahead + n <= ?)", used);
        if (partialID) db().execute("UPDATE ShipWeapon SET Number = Number - ? WHERE ShipWeaponID = ?", {partialTake, partialID});

        const long own = db().scalar("SELECT MIN(ShipWeaponID) FROM ShipWeapon WHERE ShipID = ? AND WeaponID = ?",
                                     {shipID, row.weaponID})
                             .toLongOr(0);
        if (own)
            db().execute("UPDATE ShipWeapon SET Number = Number + ? WHERE ShipWeaponID = ?", {taken, own});
        else
            db().execute(
                "INSERT INTO ShipWeapon (ShipID, WeaponID, Number, MgSpace, Cost, OrdnanceName, LauncherType)"
                " SELECT ?, WeaponID, ?, MgSpace, Cost, OrdnanceName, LauncherType FROM ClassOrdnance WHERE ClassOrdnanceID = ?",
                {shipID, taken, row.classOrdnanceID});
    }
    return done;
}

namespace {

std::string shortBy(const Reloaded& r) {
    return r.taken < r.lacking ? " (" + std::to_string(r.lacking - r.taken) + " short of the class load)" : std::string();
}

}  // namespace

std::string fleetReloadText(const Reloaded& r, const std::string& fleet) {
    if (r.lacking == 0) return "Nothing reloaded: the magazines of " + fleet + " hold their classes' loads already";
    if (r.taken == 0) return "Nothing reloaded: no collier in " + fleet + " carried the ordnance its magazines lack";
    return "Reloaded the magazines of " + fleet + " from its colliers" + shortBy(r);
}

std::string shipReloadText(const Reloaded& r, const std::string& ship, const std::string& fleet) {
    if (r.lacking == 0) return "Nothing reloaded: the magazine of " + ship + " holds its class's load already";
    if (r.taken == 0) return "Nothing reloaded: no collier in " + fleet + " carried the ordnance the magazine of " + ship + " lacks";
    return "Reloaded the magazine of " + ship + " from the colliers of " + fleet + shortBy(r);
}

namespace {

CommandRefusal reloadingFleetRefusal(FleetId fleetID) {
    if (!rows::find<row::Fleet>(db(), fleetID)) return std::string("The fleet no longer exists");
    return std::nullopt;
}

}  // namespace

CommandRefusal ReloadFleetMagazines::check() const { return reloadingFleetRefusal(fleetID); }

void ReloadFleetMagazines::apply() {
    std::vector<ShipId> ships;
    for (const auto& [s, c] : rows::join<row::Ship, row::ShipClass>(
             db(),
             "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID"
             " WHERE Ship.FleetID = ? AND ShipClass.Collier <> 1 ORDER BY ShipClass.Resupply DESC, Ship.ShipID",
             {fleetID}))
        ships.push_back(s.ShipID);
    for (ShipId ship : ships) {
        const Reloaded r = ReloadMgFromCollier(ship, fleetID);
        done.lacking += r.lacking;
        done.taken += r.taken;
    }
}

CommandRefusal ReloadShipMagazine::check() const {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship) return std::string("The ship no longer exists");
    if (CommandRefusal r = reloadingFleetRefusal(fleetID)) return r;
    // Colliers of another race's fleet are not the ship's to draw on.
    if (fleetRace(fleetID) != ship->RaceID) return std::string(kRaceNotCovered);
    return std::nullopt;
}

CommandRefusal ReloadFleetXO::check() const { return reloadingFleetRefusal(fleetID); }

void ReloadFleetXO::apply() {
    if (!services().reloadXOFromMagazine) return;
    for (const auto& ship : rows::select<row::Ship>(db(), "WHERE FleetID = ? ORDER BY ShipID", {fleetID}))
        services().reloadXOFromMagazine(ship.ShipID);
}

}  // namespace vt::fleets

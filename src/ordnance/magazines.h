#pragma once
// Ordnance leaving and refilling a ship: the rounds a volley fired, XO racks filled from the
// ship's own magazine, magazines filled from the fleet's colliers (the fleets domain's reload).
// None of them costs money.
#include <cstdint>

#include "core/command.h"
#include "fleets/reload.h"
#include "row/ids.h"

namespace vt::ordnance {

// Takes `rounds` fired by `weaponID` out of the ship: an XO-launch weapon from its XO row, any
// other from the magazine row of its mode-0 weapon (a sprint-mode weapon's magazine variant). One
// row, never both tables. A row used up is deleted. A weapon the ship holds no row of (one that
// uses no ordnance) changes nothing; rounds beyond the row's count, or none at all, are refused
// with an error before anything is written. Runs inside the caller's action.
void ExpendOrdnance(ShipId shipID, WeaponId weaponID, int32_t rounds);

// Fills the ship's XO racks towards its class's ClassXO standard, weapon by weapon, from the
// magazine row of each weapon's mode-0 variant: the need (standard less held, never below 0) or
// what the magazine holds, whichever is less. Only the class standard sets the target. Runs
// inside the caller's action.
void ReloadXOFromMagazine(ShipId shipID);

// The unit window's Reload XO: the ship's racks from its own magazine.
struct ReloadShipXO {
    static constexpr const char* command = "ordnance.reloadShipXO";
    RaceAccess access;
    ShipId shipID;
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check() const;
    void apply() { ReloadXOFromMagazine(shipID); }
};

using fleets::ReloadMgFromCollier;

}  // namespace vt::ordnance

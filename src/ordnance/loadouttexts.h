#pragma once
// What a ship carries in its magazine (ShipWeapon, one row per mode-0 weapon) and on its XO racks
// (ShipXO, one row per mode-2 weapon), as the battle window shows it, and the racks of the ship's
// design. Only reads.
#include <cstdint>
#include <optional>
#include <string>

#include "row/ids.h"

namespace vt::ordnance {

// The magazine text: current rows first, "(12x Heavy(S))  " for the current sprint-mode row,
// "(30x Light)  " for another current row and "30x Light " for the rest.
std::string ShowShipLoadout(ShipId shipID);
// The XO text: "4x Heavy " per row, then " (4/6)" when XO racks are damaged and " (1/2G)" when XOG
// racks are.
std::string ShowShipXOLoadout(ShipId shipID);

// The XO racks (or XOG racks) of the ship's design as text; empty when the ship, its class or its
// design is missing.
std::string GetClassXONumber(ShipId shipID, bool xog);
// The same as a number: nullopt when the ship, class or design is missing.
std::optional<int32_t> designRacks(ShipId shipID, bool xog);
// Racks of the ship lost to damage (Ship.DamagedXO / DamagedXOG); 0 for a missing ship.
int32_t damagedRacks(ShipId shipID, bool xog);
// Whether the design's XO racks are armoured (its Armoured value); 0 when not found.
int32_t GetXOTypeFromShipID(ShipId shipID);

}  // namespace vt::ordnance

#pragma once
// Magazine reloads from a fleet's colliers (ships whose class has Collier set). They move ordnance
// between ships and cost nothing.
#include "row/ids.h"

namespace vt::fleets {

// Tops the ship's magazine (ShipWeapon) up to its class's standard load (ClassOrdnance), weapon by
// weapon, with ordnance taken from the magazine rows of the fleet's colliers in row order: a row
// used up is deleted, the last one drawn on is reduced. What is taken goes onto the ship's row of
// the weapon, or onto a new row with the class row's figures. A ship at or above its standard, or
// a fleet whose colliers hold none of what it lacks, is left as it is. A collier never draws on its
// own rows. Runs inside the caller's action.
void ReloadMgFromCollier(ShipId shipID, FleetId fleetID);

// Reload Mg of the fleet window: every ship of the fleet that is no collier, the classes of higher
// reload priority (Resupply) first, so that they draw first on a short stock. One action.
void reloadFleetMagazines(FleetId fleetID);

// Reload Mg of the unit window: the race's ship from the colliers of the race's fleet. One action;
// false when the ship or the fleet is not the race's.
bool reloadShipMagazine(RaceId raceID, ShipId shipID, FleetId fleetID);

// Reload XO of the fleet window: the XO racks of every ship of the fleet itself (not of fleets
// below it), in key order, each from its own magazine through services().reloadXOFromMagazine.
// One action; nothing when that service is not installed.
void reloadFleetXO(FleetId fleetID);

}  // namespace vt::fleets

#pragma once
// Maintenance supplies carried on board: drawing on them when a system falls short, marking
// supplied fleets, and topping up supply ships from what their systems have left.
#include <cstdint>
#include "row/ids.h"

namespace vt::supply {

// Draws up to `needed` from the supplies on board the race's ships in the system, ship by ship;
// returns what was drawn.
double FindSupplyShips(RaceId raceID, SystemId systemID, double needed);
// The fleet's ships were maintained this month.
void SetFleetSupplied(FleetId fleetID);
// Tops up every supply ship of the current game that has room, from its system's supply left.
void LoadAllSupplyShips();
// Loads one supply ship, charges what it loaded to the race's maintenance and tells the race. A
// ship that loads nothing leaves no record.
void LoadSupplyShip(RaceId raceID, SystemId systemID, ShipId shipID);

}  // namespace vt::supply

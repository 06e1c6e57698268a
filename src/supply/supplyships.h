#pragma once
// Maintenance supplies carried on board: drawing on them when a system falls short, marking
// supplied fleets, and topping up supply ships from what their systems have left.
#include <cstdint>
#include <map>
#include <vector>

#include "row/ids.h"

namespace vt::supply {

struct FleetShip;

// Draws up to `needed` from the supplies on board the race's ships in the system, ship by ship;
// returns what was drawn.
double FindSupplyShips(RaceId raceID, SystemId systemID, double needed);

// The supplies on board the ships of a race's fleets that carry any, by system and then ship, from
// a reading of its fleets' ships (see fleetships.h): drawn on as FindSupplyShips draws, without
// reading them again for every fleet that falls short. Only draws change them meanwhile.
class SuppliesOnBoard {
public:
    explicit SuppliesOnBoard(const std::vector<FleetShip>& ships);
    double draw(SystemId systemID, double needed);

private:
    struct Store {
        ShipId ship;
        double onBoard;
    };
    std::map<SystemId, std::vector<Store>> bySystem_;
};
// The fleet's ships were maintained this month.
void SetFleetSupplied(FleetId fleetID);
// Tops up every supply ship of the current game that has room, from its system's supply left.
void LoadAllSupplyShips();
// Loads one supply ship, charges what it loaded to the race's maintenance and tells the race. A
// ship that loads nothing leaves no record.
void LoadSupplyShip(RaceId raceID, SystemId systemID, ShipId shipID);

}  // namespace vt::supply

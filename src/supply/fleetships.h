#pragma once
// One reading of the ships of a race's fleets, in fleet order, for the steps of the month that walk
// the fleets and then their ships: read once and walked beside the fleets, in place of a statement
// per fleet. A reading is stale once a step writes the columns it holds.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::supply {

struct FleetShip {
    ShipId ShipID;
    FleetId FleetID;
    int32_t CrewGradeID{};
    std::string ShipName;
    double noMaintTurns{};  // read as an expression: an older database declares the column whole-numbered
    bool unpaid{};          // NoMaintTurns IS NOT 0
    bool live{};            // not destroyed, of a class that exists
    double maintenance{};   // the class's MaintenanceCost; 0 without a class
    int32_t DesignID{};     // the class's design; 0 without a class
    ShipClassId ShipClassID;
    SystemId SystemID;      // the fleet's
    double onBoard{};       // OBSupplies
    int32_t damagedXO{}, damagedXOG{};  // DamagedXO, DamagedXOG: racks in the repair cost
};

// Every ship of the race's fleets (destroyed ones and those without a class included), by fleet,
// then as a fleet's ships are indexed (datagroup, then ship): the order the fleet's sums add them.
std::vector<FleetShip> readFleetShips(RaceId raceID);
// The same for each of the races, in one walk of the ship table (each race's reading as above).
// A race's steps write only its own fleets' ships, so the readings of the races after it stay
// fresh while it runs.
std::map<RaceId, std::vector<FleetShip>> readFleetShips(const std::vector<RaceId>& races);

// The ships of one fleet in a reading: [first, last) of its contiguous run, found from `at`, which
// moves past them; fleets must be asked for in fleet order.
struct FleetRun {
    size_t first = 0, last = 0;
};
FleetRun shipsOfFleet(const std::vector<FleetShip>& ships, size_t& at, FleetId fleetID);

}  // namespace vt::supply

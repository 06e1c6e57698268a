#pragma once
// What small craft ships carry and the room they take.
#include <cstdint>
#include <string>
#include "row/ids.h"

namespace vt::supply {

// The name of the tech system an expendable is built on; empty when either row is missing.
std::string GetSCDesc(long expendID);

// The small craft (kind 1) the fleet's ships carry, and how many of them are pinnaces.
struct SmallCraftTotal {
    long total = 0, pinnaces = 0;
};
SmallCraftTotal CalculateTotalSmallCraft(FleetId fleetID);

// Room small craft take: boat-bay points of kind 1, hangar bays of kind 2, XOG racks of kind 5.
struct SCUsage {
    int32_t HangarBaysUsed = 0;
    float BoatBayPointsUsed = 0;
    int32_t XOGRacksUsed = 0;
};
// Craft the ship carries and craft its shipyard tasks are building for it.
SCUsage ShipSCUsage(ShipId shipID);
// The hold points a ship has free: its class's holds less the destroyed ones, the items aboard and the items its
// yard tasks (small craft tasks aside) are building for it.
inline constexpr int kCargoPointsPerHold = 500;
long FreeHoldSpace(ShipId shipID);
// The class's standard craft.
SCUsage ClassSCUsage(long shipClassID);

}  // namespace vt::supply

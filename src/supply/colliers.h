#pragma once
// Collier stocks: the magazines of a race's colliers, listed once per replenishment run and drawn
// down weapon by weapon for ships in the same system.
#include <cstdint>
#include <vector>
#include "row/ids.h"

namespace vt::supply {

struct CollierMagazineEntry {
    SystemId SystemID;
    ShipWeaponId ShipWeaponID;
    WeaponId WeaponID;
    int32_t Number = 0;
};
// Entry 0 is always present and empty; the colliers' magazine rows follow by system.
using CollierList = std::vector<CollierMagazineEntry>;

void GetCollierContents(RaceId raceID, CollierList& list);
// The colliers of every race with the system each is in, noted once for a run over many races
// (ships and fleets do not change during it); their magazines are still read race by race.
struct CollierShips {
    bool noted = false;
};
CollierShips readCollierShips();
// As above, through the colliers noted for the run.
void GetCollierContents(RaceId raceID, const CollierShips& ships, CollierList& list);
// Whether a collier in the system still holds anything: one drawn empty this run is no source.
bool CheckSystemForColliers(SystemId systemID, const CollierList& list);
// Takes up to `needed` of the weapon from the system's colliers, lowering the list and their
// magazine rows; returns the number taken.
int32_t GetMissilesFromColliers(CollierList& list, WeaponId weaponID, int32_t needed, SystemId systemID);
// Deletes the magazine row, or lowers its count.
void RemoveMissileType(ShipWeaponId shipWeaponID, bool remove, int32_t count);

}  // namespace vt::supply

#pragma once
// Where a newly known system goes on a race's galactic map: the first free spot on square rings
// of 350-twip steps around the system it was reached from, starting 350 right of and 350 below
// it, so no two systems of the race share a point.
#include <cstdint>
#include <vector>
#include "row/ids.h"

namespace vt {

struct MapPoint {
    int32_t x = 0, y = 0;
    bool operator==(const MapPoint&) const = default;
};

constexpr int32_t kMapStep = 350;  // twips between neighbouring spots

// Spots taken by a system: a spot is free when no taken point lies within one step on both axes.
MapPoint firstFreeSpot(const std::vector<MapPoint>& taken, MapPoint from);

// The race's first free spot around `from`, read from its survey rows.
MapPoint freeMapSpot(RaceId raceID, MapPoint from);

// Spreads the race's map once: every system on a spot already taken by a system placed before it
// (in discovery order) moves to the first free spot around its own place. Returns how many moved.
int spreadSystems(RaceId raceID);

}  // namespace vt

#pragma once
// Systems set apart on a race's galactic map, so that no symbol is drawn over another: a system's
// circle is 600 twips across at zoom 1 and its name stands below it, while a newly known system is
// placed only one 350-twip step from the system it was reached from.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "row/ids.h"
#include "universe/placement.h"

namespace vt {

// Twips between two systems' centres, on one axis at least, from which their symbols and names
// stand clear of each other at zoom 1.
constexpr int32_t kSystemSpacing = 3 * kMapStep;

// Each point lying closer than `spacing` on both axes to one before it (as those stand by then)
// moves to the first free spot on square rings of `spacing` steps around its own place. Returns
// the indexes of the points moved, in order.
std::vector<size_t> spreadApart(std::vector<MapPoint>& points, int32_t spacing = kSystemSpacing);

// The layout of a generated campaign for one race: its map widened about its home system by
// kSystemSpacing / kMapStep, which keeps every system's place among its neighbours, then spread
// apart for any system still too close to another. Writes the survey rows that changed; returns
// their number.
int layOutCampaignMap(RaceId raceID);

}  // namespace vt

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
// stand clear of each other at zoom 1, and the old map's boxes (1215 twips wide) too.
constexpr int32_t kSystemSpacing = 4 * kMapStep;

// Each point lying closer than `spacing` on both axes to one before it (as those stand by then)
// moves to the first free spot on square rings of `spacing` steps around its own place. Returns
// the indexes of the points moved, in order.
std::vector<size_t> spreadApart(std::vector<MapPoint>& points, int32_t spacing = kSystemSpacing);

// The layout of a generated campaign for one race: its map widened about its home system by
// kSystemSpacing / kMapStep, which keeps every system's place among its neighbours, spread apart
// for any system still too close to another, and moved as a whole so that its leftmost and
// topmost systems stand kSystemSpacing from the map's origin: the old map, the line-up and the
// small location picture show no place left of or above it. The race's line-up grid becomes one
// spacing, on which every place then lies. Writes the survey rows that changed; returns their
// number.
int layOutCampaignMap(RaceId raceID);

}  // namespace vt

#pragma once
// Warp jumps between two systems over the warp points a race has explored.
#include <cstdint>
#include "row/ids.h"

namespace vt::freight {

// The fewest jumps from start to destination (0 for the same system), or -1 when there is no
// route. With `avoidControlled` every system entered, the destination included, must be one the
// race records as controlled by no race or by itself. One query loads the links; the search is
// breadth first in memory.
int32_t CalculateSystemDistance(SystemId startSystemID, SystemId destSystemID, RaceId raceID, bool avoidControlled);

}  // namespace vt::freight

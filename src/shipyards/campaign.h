#pragma once
// The shipyard complex of a generated campaign's race.
#include <cstdint>

#include "row/ids.h"

namespace vt::shipyards {

// A "Space Dock" station (four shipyard modules, two machine shops) in its own fleet at the race's
// home system, the complex on it, and a few tasks of several kinds (a destroyer and a defence
// centre of the race's campaign classes, small craft and cargo items for the system), each with
// its history row. A race without a home system, or with a complex already, gets nothing. Runs
// inside the caller's action.
void makeCampaignShipyards(RaceId raceID);

}  // namespace vt::shipyards

#pragma once
// What a campaign gives every race beyond its home system (designs, fleets, ...). Called once per
// race, inside an action of its own, after every system of the campaign exists; the race is the
// default race while it runs.
#include <cstdint>
#include "row/ids.h"

namespace vt::tools {

void campaignExtras(RaceId raceID);

}  // namespace vt::tools

#pragma once
// What a campaign gives every race beyond its home system (designs, fleets, ...). Called once per
// race, inside an action of its own, after every system of the campaign exists; the race is the
// default race while it runs.
#include <cstdint>

namespace vt::tools {

void campaignExtras(int32_t raceID);

}  // namespace vt::tools

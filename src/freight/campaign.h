#pragma once
// The freight network of a generated campaign: pools to plan against and a few tasks under way.
#include <cstdint>
#include "core/access.h"
#include "row/ids.h"

namespace vt::freight {

// Gives the race its base and extra freight pools, a government pool of its first class's units,
// and tasks under way from its home system, added through the freight window's steps: colonists
// from the home world to its first colony and two sums of money to that system. Called once per
// race after its designs and colonies exist.
void makeCampaignFreight(const RaceAccess& access, RaceId raceID);

}  // namespace vt::freight

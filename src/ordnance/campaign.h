#pragma once
// The ordnance of a generated campaign, so that benchmarks have magazines and racks to read:
// classes whose design has XO racks get an XO loadout, and every ship that is no collier and
// carries nothing yet is filled to its class's magazine and XO loadouts.
#include <cstdint>
#include <vector>

namespace vt::ordnance {

// Set-based: a handful of statements per race, whatever the number of ships. Runs inside the
// caller's action, after the classes' magazine loadouts exist.
void stockCampaignOrdnance(const std::vector<int32_t>& raceIDs);

}  // namespace vt::ordnance

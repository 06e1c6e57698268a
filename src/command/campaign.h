#pragma once
// A generated campaign's chain of command: per race a rank ladder, two administrative commands,
// an officer leading each fleet and the top command, and a map colour for each sector.
#include <cstdint>
#include <vector>

namespace vt::command {

// Runs inside the caller's action, once the races' fleets exist.
void makeCampaignCommand(const std::vector<int32_t>& raceIDs);

}  // namespace vt::command

#pragma once
// A race's research expenditure of the month: unpaid tech system costs, the economic level's
// start-up or monthly cost, and the extra start-up cost of a dearer research type.
#include <cstdint>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::research {

inline const char* kSystemOrTypeMissing = "Error in UpdateRaceResearchCost. System or type not found.";

// The figure, without writing it. A counted research row whose system or type is missing adds
// nothing and puts kSystemOrTypeMissing into `told` (when given) for the window to show.
float raceResearchCost(RaceId raceID, std::vector<std::string>* told = nullptr);
// Replaces EconomicTurns.Research of the race by the figure (adding the ledger row when the race
// has none) and gives what the figure met. In the start-up month it keeps the start-up base it
// charged (Race.StartupBase), which the research window's start-up figures stand at once paid.
// An open economics window hears of it through the change notice.
[[nodiscard]] std::vector<std::string> UpdateRaceResearchCost(RaceId raceID);

}  // namespace vt::research

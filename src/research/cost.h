#pragma once
// A race's research expenditure of the month: unpaid tech system costs, the economic level's
// start-up or monthly cost, and the extra start-up cost of a dearer research type.
#include <cstdint>

#include "row/ids.h"

namespace vt::research {

inline const char* kSystemOrTypeMissing = "Error in UpdateRaceResearchCost. System or type not found.";

// The figure, without writing it. A counted research row whose system or type is missing shows
// kSystemOrTypeMissing and adds nothing.
float raceResearchCost(RaceId raceID);
// Replaces EconomicTurns.Research of the race by the figure (adding the ledger row when the race
// has none). An open economics window hears of it through the change notice.
void UpdateRaceResearchCost(RaceId raceID);

}  // namespace vt::research

#pragma once
// A new race's starting technology: every tech system up to its starting tech level, the systems
// that come automatically with those, and the systems marked as wild cards.
#include <cstdint>

namespace vt {

// Gives the race a RaceTech row (known, Researching 0) for every TechSystem of TechLevel <= `level`,
// every system whose AutoDevelopID names one of those (one step only) and every system whose
// Wildcard is 1; never a second row for a system the race has. Sets the race's TechLevel.
// The systems come from the rules catalogue; call inside an action.
void AssignTechLevel(RaceId RaceID, int32_t level);

}  // namespace vt

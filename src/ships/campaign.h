#pragma once
// A new campaign race's first ships: a home fleet at its home system with two ships of each of
// its classes, each with its class's standard small craft and loadout. Runs inside the caller's
// action; a race that already has its home fleet gets nothing more.
#include <cstdint>

namespace vt::ships {

inline const char* kCampaignFleetName = "Home Fleet";

void MakeCampaignShips(int32_t raceID);

}  // namespace vt::ships

#pragma once
// The main menu's maintenance entries for the logged-on race: the menu asks, the command stores.
#include "core/access.h"
#include "row/ids.h"

namespace vt {

// Refuses without a default race (0), then asks and runs UpdateSysControl with `access`.
bool updateSysControlCommand(const RaceAccess& access, RaceId defaultRaceID);
// For the default race: Yes all visible, No all invisible, Cancel nothing; run with `access`.
bool makeFleetsVisibleCommand(const RaceAccess& access, RaceId defaultRaceID);

}  // namespace vt

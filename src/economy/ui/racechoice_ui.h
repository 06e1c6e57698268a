#pragma once
// The access a race list's choice gives in the money, population and ground force windows.
#include "core/access.h"

namespace vt::economy {

// The Space Master's or the logged-on race's access at once, otherwise the race's password
// (core/access.h). A race missing from the current game is told (`kNoRaceRecord`) and a refusal
// shows `refusal`; both give an access that covers nothing. Runs inside an action.
RaceAccess chooseRace(RaceId raceID, const char* refusal);

}  // namespace vt::economy

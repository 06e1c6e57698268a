#pragma once
// Who is logged on, for the many that only read it: the race, its title and Space Master mode. The
// log-on state itself and its writers are in core/session.h, which few include, so that a change
// to it rebuilds only them.
#include <string>

#include "row/ids.h"

namespace vt {

RaceId loggedOnRace();                   // 0 = none
const std::string& loggedOnRaceTitle();  // its RaceTitle
bool spaceMasterMode();

}  // namespace vt

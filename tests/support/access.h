#pragma once
// Accesses for tests, made the way the program makes them: a player logged on as the race (Space
// Master mode off), or the Space Master (the mode on). Each changes the log-on state to do so.
#include "core/access.h"
#include "support/logon.h"

namespace vt::test {

inline RaceAccess playerOf(long long race) {
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(race));
    return currentAccess();
}

// Logged on as the race, Space Master mode as it is: the Space Master's access in the mode.
inline RaceAccess accessFor(long long race) {
    setLoggedOnRace(RaceId(race));
    return currentAccess();
}

inline RaceAccess spaceMaster() {
    setSpaceMasterMode(true);
    return currentAccess();
}

}  // namespace vt::test

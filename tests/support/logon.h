#pragma once
// Tests set the log-on state through these, one part at a time, as the log-on and the password
// windows would, without the whole state's header (core/session.h): a change to it then rebuilds
// only the tests that read it whole. What is logged on is read through core/loggedon.h.
#include <string>

#include "core/loggedon.h"

namespace vt {

void setLoggedOnRace(RaceId race);
void setLoggedOnRaceTitle(const std::string& title);
void setSpaceMasterMode(bool on);
// Logged on in Space Master mode without the race's password.
void setLoggedOnUnderSpaceMaster(bool on);
// The game's Space Master password, as stored.
void setMasterPassword(const std::string& stored);

}  // namespace vt

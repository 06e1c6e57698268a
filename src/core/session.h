#pragma once
// Who is logged on: the race and the mode the windows and their accesses read. Kept apart from the
// game's settings (core/gamesettings.h) and the rest of the process-wide state (core/state.h), so
// that a change to one rebuilds only its own readers. Nothing here is stored; the databases hold
// what lasts.
#include <optional>
#include <string>

#include "row/ids.h"

namespace vt {

// Who is at the keyboard, and the hand-over of the password window.
struct LogOnState {
    RaceId nDefaultRaceID;          // the logged-on race; 0 = none
    std::string sDefaultRaceTitle;  // its RaceTitle
    bool bDefaultRaceUnderSM = false;  // logged on in Space Master mode without its password
    bool bSM = false;               // Space Master mode
    std::string MasterPassword;     // Game.SMPassword of the game in hand, as stored
    // What the password window's entry must match, as stored; nullopt is a Null column.
    std::optional<std::string> RacePassword;
    bool bSMPrompt = false;         // the password window asks for the Space Master password
    bool bCorrectPassword = false;  // the password window's result
};

LogOnState& logon();

}  // namespace vt

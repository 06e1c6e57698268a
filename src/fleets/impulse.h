#pragma once
// The movement impulse: every fleet whose speed gives it a move in the impulse takes the next
// step of its plotted path (a fast fleet a second step after all first steps), with its history
// line and arrival message; fleets with survey switches survey where they stand or arrive; then
// the interaction report, and the game's impulse counter moves on. All of it is one action: a
// failure anywhere leaves every fleet where it was.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"

namespace vt::fleets {

inline const char* kNoImpulseTurn0 = "There is no Impulse Procedure for Turn 0. use End Turn when set up is complete";
inline const char* kImpulsesDone = "Maximum number of impulses is six. Use Next Turn to continue";
inline const char* kNoMovePermission = "You must have Spacemaster permission to initiate movement - Sorry";
inline const char* kAskEndImpulse = "Are you sure you want to end the impulse?";
inline const char* kNoSurveyRecord = "ERROR: Sys survey record not found in impulse procedure";
inline const char* kArrivalNameMissing = "Error: System name not found in mnuImpulse";
inline const char* kWPRecordMissing = "ERROR: Warp Point survey record not found";

// The impulse column of the movement table ("Impulse1".."Impulse6"); nullptr outside 1 to 6.
const char* impulseColumn(int impulse);

// "Turn T, Imp I" of the movement messages.
std::string impulseTimeText();

struct ImpulseResult {
    bool played = false;              // the impulse ran (false: refused or not confirmed)
    bool showInteractions = false;    // the interaction window should open when it is not open
    int fleetSteps = 0;               // due-list entries worked
    std::vector<std::string> notes{};  // records found missing on the way, for the window to show
};

// Why no impulse may be played now (turn 0, all six played), or none.
std::optional<std::string> impulseRefusal();

// Next Impulse: the referee's (the window asks the Space Master password outside Space Master
// mode, then kAskEndImpulse). Runs the impulse in its action and raises the game's impulse
// counter (row and settings).
struct PlayImpulse {
    static constexpr const char* command = "fleets.playImpulse";
    RaceAccess access;
    ImpulseResult result{};
    NamedRows rows() const { return NamedRows(); }
    CommandRefusal check() const { return impulseRefusal(); }
    void apply();
};

// The impulse itself without checks or question: for tests and benchmarks.
ImpulseResult playImpulse();

}  // namespace vt::fleets

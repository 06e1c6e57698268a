#pragma once
// "Next Turn": the whole month in one action. Every step of the month (turn/monthtable) runs in
// its order inside one transaction, and the game moves to the next month at impulse 1; whatever
// fails, or whoever stops the program, the game stays as it was.
#include <functional>
#include <string>
#include <vector>

#include "core/monthrun.h"
#include "turn/monthtable.h"

namespace vt::turn {

struct MonthResult {
    bool ended = false;                       // the month was ended and saved
    std::vector<month::PhaseTime> times;      // per step
    std::vector<std::string> told;            // the messages the steps had for the user
    double keptSeconds = 0;                   // the check of every page and the copy before the month
};

// The month, without any check of rights: one transaction; the game settings follow only once it
// is saved. Refuses (nothing written) at the largest turn number. The game is read again once
// the transaction holds the write lock; when another copy has ended the turn held in game()
// meanwhile, the month is refused with month::endedElsewhere and game() holds the stored game.
// `steps` is the month's table; a test adds a step of its own to it.
MonthResult runMonth(month::ProgressSink& progress, const std::vector<month::Phase>& steps = monthSteps());

// "Next Turn": outside Space Master mode the Space Master password is asked first (a correct one
// does not switch the mode on); then `showProgress` gives the progress display and the month
// runs. The messages the steps had are told once the month is saved.
MonthResult EndTurn(const std::function<month::ProgressSink&()>& showProgress);

inline const char* kNoSpaceMasterRights = "You must have Spacemaster permission to end the turn - Sorry";
inline const char* kLastTurn = "The game is at its last possible turn; no further month can be ended.";
constexpr int kMaxTurn = 32767;

}  // namespace vt::turn

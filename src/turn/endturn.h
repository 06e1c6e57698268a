#pragma once
// "Next Turn": the whole month in one action. Every step of the month (turn/monthtable) runs in
// its order inside one transaction, and the game moves to the next month at impulse 1; whatever
// fails, or whoever stops the program, the game stays as it was.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/errors.h"
#include "core/monthrun.h"
#include "turn/monthtable.h"

namespace vt::turn {

struct MonthResult {
    bool ended = false;                       // the month was ended and saved
    std::vector<month::PhaseTime> times{};  // per step
    std::vector<std::string> told{};  // the messages the steps had for the user
    double keptSeconds = 0;                   // the check of every page and the copy before the month (its last writes go on beside it)
    std::string refusal;                      // why no month ran (the caller shows it)
    // The disk failed at the commit so that the month may stand or not (the next open knows);
    // its copy from before the month is kept all the same.
    bool inDoubt = false;
};

// The month, without any check of rights: one transaction; the game settings follow only once it
// is saved. Refuses (nothing written, kLastTurn) at the largest turn number. The month is for
// `askedTurn` (the turn the referee saw when he asked; none: the turn game() holds now). The
// game is read again once the transaction holds the write lock; when it is no longer at that
// turn (another copy ended it meanwhile), the month is refused with month::endedElsewhere and
// game() holds the stored game.
// `steps` is the month's table; a test adds a step of its own to it.
MonthResult runMonth(month::ProgressSink& progress, const std::vector<month::Phase>& steps = monthSteps(),
                     std::optional<int> askedTurn = std::nullopt);

// "Next Turn" for the Space Master's access, which the window that starts the month asked
// (outside Space Master mode by the Space Master password; a correct one does not switch the
// mode on). Without it the month is refused with kNoSpaceMasterRights and no progress shows;
// with it `showProgress` gives the progress display and the month runs, for `askedTurn` as
// runMonth's.
MonthResult EndTurn(const RaceAccess& referee, const std::function<month::ProgressSink&()>& showProgress,
                    std::optional<int> askedTurn = std::nullopt);
// Before anything more is asked: the refusal (month::endedElsewhere) of a Next Turn asked in
// `askedTurn` when the stored game is at another turn now, with game() put at it; "" when not.
std::string movedSinceAsked(int askedTurn);
// What the window tells once the month is saved: the messages the steps had, or "" for none.
std::string monthReport(const MonthResult& result);
// What is told when `what` ("the progress window's position"), kept after the month's commit,
// failed with `e`: what was not saved, and that a month ended stands.
std::string notSavedBesideMonth(const MonthResult& result, const std::string& what, const VtError& e);

inline const char* kNoSpaceMasterRights = "You must have Spacemaster permission to end the turn - Sorry";
inline const char* kLastTurn = "The game is at its last possible turn; no further month can be ended.";
constexpr int kMaxTurn = 32767;
// How long a month waits for another copy's month to release the game (a copy hung with the
// lock is not waited for without end).
constexpr int kMonthLockWaitMs = 10 * 60 * 1000;

}  // namespace vt::turn

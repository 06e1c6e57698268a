#include "turn/endturn.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/diskerrors.h"
#include "core/db/keepalive.h"
#include "core/gamesettings.h"
#include "core/heap.h"
#include "core/keptmonths.h"
#include "core/monthwatch.h"
#include "games/games.h"

namespace vt::turn {

namespace {

// Swaps the program's dialogs for the run's own while the month runs.
class DialogsDuringRun {
public:
    explicit DialogsDuringRun(Dialogs& run) : before_(ctx().dialogs) { ctx().dialogs = &run; }
    ~DialogsDuringRun() { ctx().dialogs = before_; }

private:
    Dialogs* before_;
};

}  // namespace

MonthResult runMonth(month::ProgressSink& progress, const std::vector<month::Phase>& steps, std::optional<int> askedTurn) {
    MonthResult result;
    GameSettings& g = game();
    // The turn this month is for: the one the referee saw when he asked. This copy's own turn
    // may have been moved on since by the month watch, while a question was open.
    const int asked = askedTurn.value_or(g.nGameTurn);
    if (g.nGameTurn >= kMaxTurn) {
        result.refusal = kLastTurn;
        return result;
    }
    // The copy, its syncs and the commit's keep the window painted as the steps do.
    keepalive::KeepAlive alive({[&progress] { progress.tick(); }, [&progress] { progress.pulse(); }});
    month::BatchDialogs batch;
    bool refused = false;
    std::optional<months::KeptMonth> copy;
    std::optional<month::StatementPulse> pulse(std::in_place, dbVeltrane(), progress);
    // Another copy's month holds the write lock for as long as it runs: this one waits it out and
    // then finds the turn ended, rather than giving up with "try again", which would end the
    // next turn as well.
    struct LockWait {
        Database& db;
        explicit LockWait(Database& d) : db(d) { db.setBusyTimeout(kMonthLockWaitMs); }
        ~LockWait() { db.setBusyTimeout(Database::defaultBusyTimeout()); }
    } lockWait(dbVeltrane());
    const bool saved = runAction("EndTurn", [&] {
        // The action holds the write lock now: the game as stored is the one this month ends.
        // Another copy may have ended the month since it was asked for, or while this one
        // waited for the lock.
        g = readGameSettings(readGameRow(g.nGameID));
        if (g.nGameTurn != asked) {
            refused = true;
            result.refusal = month::endedElsewhere(asked, g.nGameTurn);
            followFile(dbVeltrane());  // the windows opened on the month before save nothing into this one
            return;
        }
        // A game restored under this connection refuses the month's commit: refused here, before
        // the copy of the game is written, so no copy of a month that never ran is kept.
        if (dbVeltrane().restoredElsewhere()) {
            refused = true;
            result.refusal = month::kRestoredElsewhere;
            return;
        }
        DialogsDuringRun during(batch);
        // The memory the month's steps read into, made at once (see core/heap.h).
        std::error_code sized;
        if (const auto bytes = std::filesystem::file_size(dbVeltrane().path(), sized); !sized) prepareHeapFor(bytes);
        const auto start = std::chrono::steady_clock::now();
        copy = months::keepBeforeMonth(g.nGameID, g.nGameTurn);
        result.keptSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        month::BatchContext context{g.nGameID, g.nGameTurn, progress, batch, {}};
        result.times = month::runPhases(context, steps);
        // The copy from before the month is whole on the disk before the month is stored.
        months::finishCopyBeforeMonth();
    });
    pulse.reset();  // the commit is over: what follows may ask
    result.told = batch.told();
    // A month that failed leaves no copy counted among the kept months; one stored drops the oldest.
    // One the disk left in doubt keeps its copy: the month may stand once the game is opened again.
    result.inDoubt = !saved && !refused && ctx().game && ctx().game->commitInDoubt();
    months::afterMonth(result.inDoubt ? std::nullopt : copy, saved && !refused);
    if (!saved || refused) return result;
    // A step after the commit the disk did not confirm is told as a month that ended.
    if (const auto note = months::takeUnconfirmed()) months::noteUnconfirmed(months::monthEndedBut(g.nGameTurn, *note));
    g.nGameTurn += 1;
    g.nGameImpulse = 1;
    noteMonthRead(g.nGameID, g.nGameTurn);  // this copy's own month: its windows follow it
    result.ended = true;
    return result;
}

MonthResult EndTurn(const RaceAccess& referee, const std::function<month::ProgressSink&()>& showProgress,
                    std::optional<int> askedTurn) {
    if (!referee.spaceMaster()) {
        MonthResult refused;
        refused.refusal = kNoSpaceMasterRights;
        return refused;
    }
    return runMonth(showProgress(), monthSteps(), askedTurn);
}

std::string movedSinceAsked(int askedTurn) {
    GameSettings& g = game();
    // The watch follows the file too, so the caption and the windows show where the game is.
    followFile(dbVeltrane());
    const int stored = readGameSettings(readGameRow(g.nGameID)).nGameTurn;
    if (stored == askedTurn) return {};
    g.nGameTurn = stored;
    return month::endedElsewhere(askedTurn, stored);
}

std::string monthReport(const MonthResult& result) {
    if (!result.ended || result.told.empty()) return {};
    std::string all;
    for (const auto& t : result.told) all += (all.empty() ? "" : "\n") + t;
    return "The month's steps reported:\n" + all;
}

std::string notSavedBesideMonth(const MonthResult& result, const std::string& what, const VtError& e) {
    const auto upperFirst = [](std::string text) {
        if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return text;
    };
    std::string told = upperFirst(what) + " was not saved (" + diskCause(e) + ").";
    if (!result.ended) return told;
    const int turn = game().nGameTurn;
    told = "Turn " + std::to_string(turn - 1) + " ended: the game is at turn " + std::to_string(turn) + " now and its month is stored. " + told;
    // Another copy holding the file is no fault of the disk.
    if (e.number() != err::Locked) told += " Check the disk before going on.";
    return told;
}

}  // namespace vt::turn

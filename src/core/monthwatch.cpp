#include "core/monthwatch.h"

#include <utility>

#include "core/access.h"
#include "core/action.h"
#include "core/changes.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/windows.h"
#include "core/db/database.h"
#include "core/db/filewatch.h"
#include "core/db/variant.h"

namespace vt {

namespace {
struct Watch {
    GameId gameID;
    int turn = 0;
    std::uint64_t ended = 0;   // months ended elsewhere found so far
    int lastFrom = 0;  // the turn the windows of before were opened in
    bool restored = false;
    bool replaced = false;  // told in the caption
    long long dataVersion = -1;
};
Watch& watch() {
    static Watch w;
    return w;
}
}  // namespace

void noteMonthRead(GameId gameID, int turn) {
    Watch& w = watch();
    if (w.gameID != gameID) {
        w.restored = false;
        w.dataVersion = -1;
    }
    w.gameID = gameID;
    w.turn = turn;
}

void forgetMonthRead() {
    Watch& w = watch();
    w.gameID = GameId();
    w.restored = false;
    w.dataVersion = -1;
}

std::uint64_t monthsEndedElsewhere() { return watch().ended; }

bool restoredElsewhere() { return watch().restored; }

bool replacedElsewhere() { return ctx().game && ctx().game->replacedUnderIt(); }

namespace {
std::function<void()>& onGameFileChanged() {
    static std::function<void()> answer;
    return answer;
}
std::weak_ptr<Database>& answeredFor() {
    static std::weak_ptr<Database> game;
    return game;
}
}  // namespace

void setOnGameFileChanged(std::function<void()> answer) { onGameFileChanged() = std::move(answer); }
bool answersGameFileChanges() { return static_cast<bool>(onGameFileChanged()); }

bool gameFileChangedElsewhere() {
    if (!replacedElsewhere()) return false;
    if (answeredFor().lock() != ctx().game) {
        answeredFor() = ctx().game;
        if (onGameFileChanged()) onGameFileChanged()();
    }
    return true;
}

std::string gameFileChangedText() {
    if (!ctx().game) return {};
    const std::string& path = ctx().game->path();
    const auto now = diskcalls::fileIdOf(path);
    // Changed in place: the path still names the file this process has open.
    const bool inPlace = now && filewatch::connections(*now) > 0;
    const std::string what = !now     ? "was removed by another program"
                             : inPlace ? "was changed by another program (another file was copied over it)"
                                       : "was replaced by another program";
    return "The game file \"" + path + "\" " + what + " while the game was open here. Nothing was written to it from here since.";
}

FileChange followFile(Database& db) {
    Watch& w = watch();
    FileChange c;
    if (!w.gameID.real() || w.gameID != game().nGameID) return c;
    if (!w.restored && db.restoredElsewhere()) w.restored = c.restored = true;
    const Variant stored = db.scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(w.gameID)});
    if (stored.isEmpty() || stored.isNull()) return c;
    const int turn = static_cast<int>(stored.toLong());
    if (turn == w.turn) return c;
    // A restore elsewhere goes back; a month ended elsewhere goes on. Either way this copy's
    // windows were opened on another month than the file holds now.
    c.monthEnded = !c.restored && !w.restored;
    c.from = w.turn;
    c.to = turn;
    ++w.ended;
    w.lastFrom = w.turn;
    w.turn = turn;
    game().nGameTurn = turn;
    game().nGameImpulse = static_cast<int>(
        db.scalar("SELECT GameImpulse FROM Game WHERE GameID = ?", {Variant(w.gameID)}).toLongOr(game().nGameImpulse));
    return c;
}

FileChange lookAtFile(Database& db) {
    Watch& w = watch();
    if (!w.gameID.real()) return {};
    const long long version = db.scalar("PRAGMA data_version").toLongOr(0);
    if (version == w.dataVersion) return {};
    w.dataVersion = version;
    return followFile(db);
}

bool followOtherCopies() {
    if (!ctx().game) return false;
    // Read no more: the connection still reads the file it opened, which is no longer the game
    // (or a file of pages it did not write). The answer closes it and opens the file again.
    if (gameFileChangedElsewhere()) {
        if (!std::exchange(watch().replaced, true)) SetMDICaption();
        return false;
    }
    watch().replaced = false;
    // A plain read, no transaction: it never waits for the write lock of another copy's month.
    FileChange c;
    try {
        c = lookAtFile(*ctx().game);
    } catch (const VtError&) {
        return false;
    }
    if (!c.any()) return false;
    SetMDICaption();
    // What the other copy rewrote is not known here: every open window reads its records again.
    Changes moved;
    moved.addWhole("Game");
    try {
        for (const std::string& table : ctx().game->tableNames()) moved.addWhole(table);
    } catch (const VtError&) {
        // The list unread (the file failing): the windows still read again what the Game notice moves.
    }
    noteCommitted(moved);
    announceChanges([](const VtError& e) { showErrorBox(e); });
    return true;
}

std::string endedUnderWindow(int shownTurn, int storedTurn) {
    const std::string now = "the game is at turn " + std::to_string(storedTurn) + " now";
    const std::string what = storedTurn > shownTurn ? "Another copy of the program has ended turn " + std::to_string(shownTurn)
                                                    : "Another copy of the program has restored turn " + std::to_string(storedTurn);
    return what + " since this window was opened (" + now + "), so nothing was saved: open the window again to go on in turn " +
           std::to_string(storedTurn) + ".";
}

std::optional<std::string> monthRefusal(const RaceAccess& access) {
    Watch& w = watch();
    if (!w.gameID.real() || w.gameID != game().nGameID) return std::nullopt;
    followFile(dbVeltrane());
    if (!access.wasMade() || !access.madeBeforeMonthMoved()) return std::nullopt;
    // After a restore this connection saves nothing from any window: opening this one again would
    // only meet the connection's own refusal.
    if (w.restored) return std::string(Database::kRestoredElsewhere);
    // The turn of now: this copy may have ended months of its own since.
    return endedUnderWindow(w.lastFrom, w.turn);
}

}  // namespace vt

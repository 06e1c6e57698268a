// Two copies of the program on one game file, told: a window opened before the other copy ended
// the month saves nothing into the new month and says so, with "open the window again"; the
// main window's caption and the restore window follow what the other copy did to the file (a
// month ended, an earlier month restored) without a press here. A second connection plays the
// other copy. A game file another program replaced or changed under the open game is noticed
// before the next command, which writes nothing; the program closes the game and opens the file
// again, saying so.
#include <QApplication>
#include <QLabel>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/action.h"
#include "core/changes.h"
#include "core/command.h"
#include "core/context.h"
#include "core/currentgame.h"
#include "core/db/database.h"
#include "core/keptmonths.h"
#include "core/monthwatch.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/startup.h"
#include "core/ui/MDI.h"
#include "core/ui/mainmenu.h"
#include "core/windows.h"
#include "games/games.h"
#include "games/ui/frmRestoreMonth.h"
#include "races/logon.h"
#include "support/logon.h"
#include "turn/endturn.h"
#include "turn/ui/install.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class TwoCopies : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Shared").turn(3).insert();
        race = build::race(db(), gameID).title("Terrans").name("Terran").insert();
        // As the program opens the game: the month this copy works in is noted.
        LoadGameSettings(readGameRow(GameId(gameID)));
        other = Database::open(db().path(), ctx().settings.databasePassword);
        sqlite3_update_hook(other->handle(), nullptr, nullptr);  // another process: no window here hears it
    }
    void TearDown() override {
        other.reset();
        forgetMonthRead();
        DbTest::TearDown();
    }
    void otherCopyEndsTheMonth(int to) {
        other->execute("UPDATE Game SET GameTurn = ?, GameImpulse = 1 WHERE GameID = ?", {Variant(to), Variant(gameID)});
    }
    long long selectRace() { return db().scalar("SELECT SelectRace FROM Race WHERE RaceID = ?", {Variant(race)}).toLong(); }

    long long gameID = 0, race = 0;
    std::shared_ptr<Database> other;
};

TEST_F(TwoCopies, AWindowOpenedBeforeAnotherCopyEndedTheMonthSavesNothingAndSaysSo) {
    const RaceAccess opened = playerOf(race);  // what the window was opened with, in turn 3
    SetSelectRace before{opened, RaceId(static_cast<int32_t>(race)), true};
    ASSERT_TRUE(run(before).done);
    otherCopyEndsTheMonth(4);

    SetSelectRace stale{opened, RaceId(static_cast<int32_t>(race)), false};
    const CommandResult r = run(stale);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.refusal, endedUnderWindow(3, 4));
    EXPECT_NE(r.refusal.find("open the window again"), std::string::npos) << r.refusal;
    EXPECT_NE(r.refusal.find("turn 4"), std::string::npos) << r.refusal;
    EXPECT_EQ(selectRace(), 1);
    EXPECT_EQ(currentGameTurn(), 4);  // this copy works in the new month now
    // Asked again it still refuses: the window holds what it read of turn 3.
    EXPECT_EQ(run(stale).refusal, endedUnderWindow(3, 4));

    // A window opened again (a new access) saves into turn 4.
    SetSelectRace reopened{playerOf(race), RaceId(static_cast<int32_t>(race)), false};
    EXPECT_TRUE(run(reopened).done) << run(reopened).refusal;
    EXPECT_EQ(selectRace(), 0);
}

// The Game Details window the program opens at start chose the game; closing it ends every access
// of before, but the copy still follows the file: the caption and a window opened since.
TEST_F(TwoCopies, ClosingGameDetailsKeepsFollowingTheFile) {
    LeaveGameWindow(GameId());
    const RaceAccess opened = playerOf(race);
    otherCopyEndsTheMonth(4);
    ui::MDI mdi;
    EXPECT_TRUE(mdi.followOtherCopies());
    EXPECT_NE(currentCaption().find("Turn 4"), std::string::npos) << currentCaption();
    const long long before = selectRace();
    SetSelectRace stale{opened, RaceId(static_cast<int32_t>(race)), before == 0};
    EXPECT_EQ(run(stale).refusal, endedUnderWindow(3, 4));
    EXPECT_EQ(selectRace(), before);
}

// This copy's own month is no month ended elsewhere: what its windows hold stays theirs.
TEST_F(TwoCopies, ThisCopysOwnMonthLeavesItsWindowsSaving) {
    const RaceAccess opened = playerOf(race);
    month::NoProgress quiet;
    const turn::MonthResult month = turn::runMonth(quiet);
    ASSERT_TRUE(month.ended) << month.refusal;
    ASSERT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLong(), 4);
    SetSelectRace save{opened, RaceId(static_cast<int32_t>(race)), true};
    const CommandResult r = run(save);
    EXPECT_TRUE(r.done) << r.refusal;
}

TEST_F(TwoCopies, TheCaptionAndTheRestoreWindowFollowTheFile) {
    setSpaceMasterMode(true);
    months::keep(db(), months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword), 3, false);
    ui::MDI mdi;
    SetMDICaption();
    ASSERT_NE(currentCaption().find("Turn 3"), std::string::npos) << currentCaption();
    ui::frmRestoreMonth restore(spaceMaster());
    auto* info = child<QLabel>(restore, "lblInfo");
    ASSERT_TRUE(info->text().contains("turn 3")) << info->text().toStdString();

    // Nothing moved: nothing to follow.
    EXPECT_FALSE(mdi.followOtherCopies());
    otherCopyEndsTheMonth(4);
    EXPECT_TRUE(mdi.followOtherCopies());
    refreshWindows();
    EXPECT_NE(currentCaption().find("Turn 4"), std::string::npos) << currentCaption();
    EXPECT_TRUE(info->text().contains("turn 4")) << info->text().toStdString();
    EXPECT_FALSE(mdi.followOtherCopies());

    // The other copy restores turn 3: the caption names it and says this copy saves nothing now.
    other->markRestored();
    otherCopyEndsTheMonth(3);
    EXPECT_TRUE(mdi.followOtherCopies());
    refreshWindows();
    EXPECT_NE(currentCaption().find("Turn 3"), std::string::npos) << currentCaption();
    EXPECT_NE(currentCaption().find("Restored by another copy"), std::string::npos) << currentCaption();
    EXPECT_TRUE(info->text().contains("turn 3")) << info->text().toStdString();
    EXPECT_TRUE(restoredElsewhere());
}

// This copy's own month after another copy's: the refusal of a window of before names the turn
// the game is at now, not the one the other copy left it in.
TEST_F(TwoCopies, TheRefusalNamesTheTurnAfterThisCopysOwnMonthTook) {
    const RaceAccess opened = playerOf(race);
    otherCopyEndsTheMonth(4);
    ui::MDI mdi;
    ASSERT_TRUE(mdi.followOtherCopies());
    month::NoProgress quiet;
    const turn::MonthResult month = turn::runMonth(quiet);
    ASSERT_TRUE(month.ended) << month.refusal;
    ASSERT_EQ(currentGameTurn(), 5);
    SetSelectRace stale{opened, RaceId(static_cast<int32_t>(race)), selectRace() == 0};
    EXPECT_EQ(run(stale).refusal, endedUnderWindow(3, 5));
}

// After a restore elsewhere this connection saves nothing, whichever window asks: the refusal
// says to open the game again, not the window, which would only meet the refusal once more.
TEST_F(TwoCopies, AWindowAfterARestoreElsewhereIsToldToOpenTheGameAgain) {
    const RaceAccess before = playerOf(race);
    other->markRestored();
    otherCopyEndsTheMonth(2);
    const long long stored = selectRace();
    SetSelectRace stale{before, RaceId(static_cast<int32_t>(race)), stored == 0};
    EXPECT_EQ(run(stale).refusal, Database::kRestoredElsewhere);
    // A window opened since meets the connection's refusal, with the same words.
    SetSelectRace reopened{playerOf(race), RaceId(static_cast<int32_t>(race)), stored == 0};
    try {
        EXPECT_FALSE(run(reopened).done);
    } catch (const VtError& e) {
        EXPECT_EQ(e.description(), Database::kRestoredElsewhere);
    }
    EXPECT_EQ(selectRace(), stored);
}

// What another copy's month or restore rewrote is not known here: every table of the game is
// announced, so each open window reads its records of the new month, not only those that show
// the turn.
TEST_F(TwoCopies, AMonthOrRestoreElsewhereIsAnnouncedForEveryTableOfTheGame) {
    ui::MDI mdi;
    const std::vector<std::string> tables = db().tableNames();
    ASSERT_GT(tables.size(), 10u);
    std::vector<Changes> heard;
    const int token = listenForChanges(tables, [&](const Changes& c) { heard.push_back(c); });
    auto expectEveryTable = [&](const char* what) {
        ASSERT_EQ(heard.size(), 1u) << what;
        for (const std::string& t : tables) EXPECT_TRUE(heard.front().touches(t)) << what << ": " << t;
        heard.clear();
    };
    otherCopyEndsTheMonth(4);
    EXPECT_TRUE(mdi.followOtherCopies());
    expectEveryTable("month ended elsewhere");
    EXPECT_FALSE(mdi.followOtherCopies());
    EXPECT_TRUE(heard.empty());

    other->markRestored();
    otherCopyEndsTheMonth(3);
    EXPECT_TRUE(mdi.followOtherCopies());
    expectEveryTable("restored elsewhere");
    stopListening(token);
}

// Another program puts a kept month over the open game, by a new file renamed over it or by
// copying it into the same file. The next command writes nothing into either; the program closes
// every window, opens the file again as it is now and says what happened. What the old
// connection held (its log, its changes) never reaches the file.
TEST_F(TwoCopies, AGameFileReplacedOrChangedUnderTheProgramIsOpenedAgainAndNeverWritten) {
    namespace fs = std::filesystem;
    const std::string file = db().path();
    other.reset();
    for (const auto& [inPlace, damaged] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
        SCOPED_TRACE(damaged ? "a damaged copy put in place" : inPlace ? "changed in place" : "replaced");
        ctx().game.reset();
        ASSERT_EQ(openGameDatabase(file), std::nullopt);
        LoadGameSettings(readGameRow(GameId(gameID)));
        ui::MDI mdi;
        db().execute("UPDATE Race SET SelectRace = 0 WHERE RaceID = ?", {Variant(race)});
        const months::KeptMonth kept = months::keep(db(), months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword), 3, false);
        // The game moves on: into the file, and into its log.
        SetSelectRace first{playerOf(race), RaceId(static_cast<int32_t>(race)), true};
        ASSERT_TRUE(run(first).done);
        db().checkpoint();
        db().execute("UPDATE Game SET GameName = 'in the log'");
        const fs::path put = fs::path(file).parent_path() / "put.mdb";
        fs::copy_file(kept.file, put, fs::copy_options::overwrite_existing);
        if (damaged) flipBytes(put, 3 * Database::kPageSize + 100, 16);
        if (inPlace) {
            fs::copy_file(put, file, fs::copy_options::overwrite_existing);
            fs::remove(put);
        } else {
            fs::rename(put, file);
        }
        const std::weak_ptr<Database> old = ctx().game;
        dlg.clear();
        // Found by the main window's look, or by the next command, which does nothing.
        if (!inPlace) {
            EXPECT_FALSE(mdi.followOtherCopies());
        } else {
            SetSelectRace stale{playerOf(race), RaceId(static_cast<int32_t>(race)), false};
            EXPECT_FALSE(run(stale).done);
        }
        EXPECT_TRUE(ctx().game->replacedUnderIt());
        EXPECT_TRUE(dlg.messages().empty()) << "told once, by the answer";
        QApplication::processEvents();
        // The answer: the old connection is gone, and the file as it was put there is the game,
        // or no game where it cannot be one.
        EXPECT_TRUE(old.expired());
        if (damaged) {
            EXPECT_FALSE(ctx().game);
            ASSERT_FALSE(dlg.messages().empty());
            const std::string told = dlg.messages()[0];
            EXPECT_NE(told.find("Nothing was written to it from here since. The file as it is now cannot be used, so the game was closed: "),
                      std::string::npos) << told;
            EXPECT_NE(told.find("is damaged"), std::string::npos) << told;
            continue;
        }
        ASSERT_TRUE(ctx().game) << (dlg.messages().empty() ? "" : dlg.messages()[0]);
        EXPECT_FALSE(ctx().game->replacedUnderIt());
        ASSERT_FALSE(dlg.messages().empty());
        const std::string told = dlg.messages()[0];
        EXPECT_NE(told.find(inPlace ? "was changed by another program" : "was replaced by another program"), std::string::npos) << told;
        EXPECT_NE(told.find("Nothing was written to it from here since."), std::string::npos) << told;
        EXPECT_NE(told.find("opened again from the file as it is now."), std::string::npos) << told;
        EXPECT_EQ(selectRace(), 0) << "the kept month's value";
        EXPECT_EQ(db().scalar("SELECT count(*) FROM Game WHERE GameName = 'in the log'").toLong(), 0);
        // Nothing of the old connection's pages went into it: it is whole.
        EXPECT_EQ(months::failingPageCause(db(), ctx().settings.databasePassword), "");
        // The game goes on in the file as it is now, once the game window has chosen it.
        LoadGameSettings(readGameRow(GameId(gameID)));
        SetSelectRace again{playerOf(race), RaceId(static_cast<int32_t>(race)), true};
        EXPECT_TRUE(run(again).done);
        EXPECT_EQ(selectRace(), 1);
    }
}

// The dialogs of this copy, while the other copy acts during the n-th thing this copy asks (a
// question or the password window), as it may while that is open.
class AskingWhileOtherActs : public ScriptedDialogs {
public:
    bool yesNo(const std::string& text, const std::string& title) override {
        asked();
        return ScriptedDialogs::yesNo(text, title);
    }
    bool passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) override {
        asked();
        return ScriptedDialogs::passwordWindow(caption, accept);
    }
    int during = 0;
    std::function<void()> meanwhile;

private:
    void asked() {
        if (--during == 0 && meanwhile) std::exchange(meanwhile, {})();
    }
};

Database* monthHoldingTheLock = nullptr;
constexpr int kShortLockWaitMs = 300;  // the program's wait for a lock, shortened

// Next Turn is for the turn the referee saw when he asked. The other copy ends that turn while
// this copy's question or password window is open (and this copy's month watch follows it), or a
// moment before this copy's month takes the lock: one month is ended, this copy ends none and
// says so, naming the turn; asked again, it ends the turn it now shows.
TEST_F(TwoCopies, ANextTurnAnsweredAfterAnotherCopysMonthEndsNoSecondMonth) {
    ui::MDI mdi;
    ui::installTurnWindows();
    AskingWhileOtherActs asking;
    ctx().dialogs = &asking;
    struct Case {
        const char* name;
        int during;     // 0: the other copy's month holds the lock as this copy's Next Turn begins
        bool password;  // out of Space Master mode: the password window is asked too
        bool outlasts;  // the other copy's month begins then, and runs past a wait for a lock
    };
    const Case cases[] = {
        {"while the first question is open", 1, false, false},
        {"while the second question is open", 2, false, false},
        {"while the password window is open", 3, true, false},
        {"a moment apart", 0, false, false},
        {"a moment apart, the other copy's month running longer than a wait for a lock", 3, true, true},
    };
    Database::setDefaultBusyTimeout(kShortLockWaitMs);
    db().setBusyTimeout(kShortLockWaitMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("UPDATE Game SET GameTurn = 3, GameImpulse = 2 WHERE GameID = ?", {Variant(gameID)});
        LoadGameSettings(readGameRow(GameId(gameID)));
        setSpaceMasterMode(!c.password);
        setMasterPassword(HashPassword("master"));
        SetMDICaption();
        asking.clear();
        asking.answers = {Answer::Yes, Answer::Yes};
        asking.passwords = {};
        if (c.password) asking.passwords = {"master"};
        asking.during = c.during;
        asking.meanwhile = [&] {
            if (c.outlasts) {
                other->begin(Database::Begin::Immediate);
                otherCopyEndsTheMonth(4);
                monthHoldingTheLock = other.get();
                // The other month lets go only once this copy waits with the month's own limit,
                // far past the program's short wait for a lock: one that waited only that long
                // would have given up and said "Try again".
                Database::setWaitNotice([](const std::string& text) {
                    const std::string monthsLimit = "(up to " + std::to_string(turn::kMonthLockWaitMs / 1000) + " s)";
                    if (text.find(monthsLimit) != std::string::npos && monthHoldingTheLock->transactionDepth() > 0)
                        monthHoldingTheLock->commit();
                });
                return;
            }
            otherCopyEndsTheMonth(4);
            EXPECT_TRUE(mdi.followOtherCopies());  // the watch moves this copy's turn on
        };
        if (c.during == 0) {
            other->begin(Database::Begin::Immediate);
            otherCopyEndsTheMonth(4);
            monthHoldingTheLock = other.get();
            Database::setWaitNotice([](const std::string&) {
                if (monthHoldingTheLock && monthHoldingTheLock->transactionDepth() > 0) monthHoldingTheLock->commit();
            });
        }
        ui::runMenuEntry("mnuEndTurn");
        if (other->transactionDepth() > 0) other->rollback();
        Database::setWaitNotice(nullptr);
        monthHoldingTheLock = nullptr;
        EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLong(), 4) << "one month only";
        EXPECT_EQ(asking.lastMessage(), month::endedElsewhere(3, 4));
        EXPECT_EQ(asking.lastMessage(),
                  "Another copy of the program has ended turn 3 meanwhile: the game is now at turn 4. This month was not run and "
                  "nothing was changed.");
        EXPECT_EQ(currentGameTurn(), 4);
        EXPECT_NE(currentCaption().find("Turn 4"), std::string::npos) << currentCaption();

        // Asked again, in the turn shown now, this copy ends it.
        asking.clear();
        asking.answers = {Answer::Yes, Answer::Yes};
        asking.passwords = {};
        if (c.password) asking.passwords = {"master"};
        ui::runMenuEntry("mnuEndTurn");
        EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLong(), 5);
        EXPECT_EQ(currentGameTurn(), 5);
        EXPECT_TRUE(asking.messages().empty()) << asking.lastMessage();
    }
    Database::setDefaultBusyTimeout(Database::kBusyTimeoutMs);
    db().setBusyTimeout(Database::kBusyTimeoutMs);
    ctx().dialogs = &dlg;
}

}  // namespace
}  // namespace vt::test

// The progress window of the month's run: the log of the steps, the bar, and no closing mid-run.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <thread>
#include <memory>
#include <mutex>
#include <string_view>

#include <QCoreApplication>
#include <QEvent>
#include <sqlite3.h>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QLayout>
#include <QTimer>
#include <QWindow>

#include "core/context.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/keepalive.h"
#include "core/keptmonths.h"
#include "core/keptshared.h"
#include "core/settings.h"
#include "core/errors.h"
#include "core/monthrun.h"
#include "core/gamesettings.h"
#include "core/windows.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "turn/endturn.h"
#include "turn/ui/frmProgress.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

namespace {

class ProgressWindow : public vt::test::DbTest {};

TEST_F(ProgressWindow, LogsEachAnnouncedStepAndShowsHowFarTheRunIs) {
    ui::frmProgress w;
    w.show();
    auto* step = vt::test::child<QLabel>(w, "lblStep");
    w.announce("Calculating Orbital Motion", true, 0, 4);
    // A step of the caption alone, or of none, leaves the label on the step the log shows last.
    w.announce("Calculating Bonus PTU", false, 1, 4);
    EXPECT_EQ(step->text(), "Calculating Orbital Motion");
    w.announce("", false, 1, 4);
    EXPECT_EQ(step->text(), "Calculating Orbital Motion");
    w.announce("Reloading magazines", true, 2, 4);
    w.line("    Terran Federation");
    EXPECT_EQ(step->text(), "Reloading magazines");
    auto* text = vt::test::child<QPlainTextEdit>(w, "txtProgress");
    EXPECT_EQ(text->toPlainText().toStdString(), "Calculating Orbital Motion\nReloading magazines\n    Terran Federation");
    auto* bar = vt::test::child<QProgressBar>(w, "barProgress");
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(w.windowTitle().toStdString(), "Progress of End Turn Sequence");
    // The run cannot be left half-way; once it has ended the window may go.
    w.close();
    EXPECT_TRUE(w.isVisible());
    w.finish();
    w.close();
    EXPECT_FALSE(w.isVisible());
}

// The month starts as soon as the window is shown and pumps events only at its steps: the
// window must have been painted by then, or it stays an empty frame through the first step.
TEST_F(ProgressWindow, IsPaintedBeforeTheRunGoesOn) {
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    ui::frmProgress w;
    w.installEventFilter(&paints);
    w.showPainted();
    EXPECT_TRUE(w.isVisible());
    EXPECT_GT(paints.count, 0);
    w.finish();
}

// On a busy machine the window manager may put the window on the screen seconds after it was
// shown. The month does not go on before: a window mapped once the month's copy and syncs had
// begun stayed unpainted inside until the first step let events in. Here the window system is
// given the window once a stand-in for the window manager lets it have a size.
TEST_F(ProgressWindow, WaitsForALateWindowManagerBeforeTheRunGoesOn) {
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    ui::frmProgress w;
    const QSize size = w.size();
    w.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    w.setMinimumSize(0, 0);
    w.resize(0, 0);
    w.installEventFilter(&paints);
    bool mapped = false;
    QTimer::singleShot(2500, &w, [&] {
        mapped = true;
        w.resize(size);
    });
    w.showPainted();
    ASSERT_TRUE(mapped) << "the run went on before the window was on the screen";
    ASSERT_TRUE(w.windowHandle());
    EXPECT_TRUE(w.windowHandle()->isExposed());
    EXPECT_GT(paints.count, 0);
    w.finish();
}

// A step, the copy or the commit may take seconds in one statement: the window is painted from
// inside it, and no event runs there (no timer, no posted call), since the statement still steps.
TEST_F(ProgressWindow, IsPaintedFromInsideALongStatementWithoutRunningEvents) {
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    ui::frmProgress w;
    w.showPainted();
    w.installEventFilter(&paints);
    bool posted = false;
    QMetaObject::invokeMethod(&w, [&] { posted = true; }, Qt::QueuedConnection);
    // The statement counts on until the window has been painted (or gives up far beyond).
    sqlite3* h = dbVeltrane().handle();
    ASSERT_EQ(sqlite3_create_function(
                  h, "painted", 0, SQLITE_UTF8, &paints.count,
                  [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, *static_cast<int*>(sqlite3_user_data(c)) > 0); },
                  nullptr, nullptr),
              SQLITE_OK);
    long long counted = 0;
    {
        month::StatementPulse pulse(dbVeltrane(), w);
        counted = dbVeltrane()
                      .scalar("WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE painted() = 0 AND "
                              "n < 200000000) SELECT max(n) FROM c")
                      .toLongOr(-1);
    }
    EXPECT_GT(paints.count, 0);
    EXPECT_LT(counted, 200000000) << "the window was never painted inside the statement";
    EXPECT_FALSE(posted);
    // Once the pulse has gone, a statement paints nothing.
    const int before = paints.count;
    dbVeltrane().scalar("WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < 300000) SELECT max(n) FROM c");
    EXPECT_EQ(paints.count, before);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted);
    w.finish();
}

// The month's run, from its copy to its commit, pulses the progress it reports to, and stops once it ends.
TEST_F(ProgressWindow, TheMonthPulsesItsProgressThroughItsStatements) {
    struct Counting : month::ProgressSink {
        int pulses = 0;
        void announce(const std::string&, bool, int, int) override {}
        void line(const std::string&) override {}
        void pulse() override { ++pulses; }
    } sink;
    const long long gameID = vt::test::build::game(db()).turn(4).insert();
    GameSettings& g = game();
    g.nGameID = GameId(gameID);
    g.nGameTurn = 4;
    vt::test::build::race(db(), gameID).title("Terran Federation").insert();
    // A step of the month whose one statement is long (a small game's own statements are short).
    std::vector<month::Phase> steps = monthSteps();
    steps.emplace_back("test.long", "Counting", 100000, true, [](month::BatchContext&) {
        dbVeltrane().scalar("WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < 300000) SELECT max(n) FROM c");
    });
    const MonthResult r = runMonth(sink, steps);
    ASSERT_TRUE(r.ended) << r.refusal;
    EXPECT_GT(sink.pulses, 0);
    const int after = sink.pulses;
    dbVeltrane().scalar("WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < 300000) SELECT max(n) FROM c");
    EXPECT_EQ(sink.pulses, after);
}

// The copy kept before the month of a big game reads the file for seconds, and waits for its
// writes and syncs, in no statement: it keeps the window alive all the same, chunk by chunk.
TEST_F(ProgressWindow, TheCopyBeforeTheMonthKeepsItsProgressAliveChunkByChunk) {
    struct Counting : month::ProgressSink {
        int ticks = 0, pulses = 0;
        void announce(const std::string&, bool, int, int) override {}
        void line(const std::string&) override {}
        void tick() override { ++ticks; }
        void pulse() override { ++pulses; }
    } sink;
    const long long gameID = vt::test::build::game(db()).turn(4).insert();
    GameSettings& g = game();
    g.nGameID = GameId(gameID);
    g.nGameTurn = 4;
    ctx().settings.keptMonths = 3;
    // A game of many pages, read in small chunks.
    dbVeltrane().execute("CREATE TABLE Bulk(b BLOB)");
    dbVeltrane().execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) INSERT INTO Bulk SELECT randomblob(3000) FROM c");
    const auto pages = dbVeltrane().scalar("PRAGMA page_count").toLongOr(0);
    const auto pageSize = dbVeltrane().scalar("PRAGMA page_size").toLongOr(0);
    months::setCopyChunks(months::kKnownRun, 0);
    // No step: nothing but the copy, its syncs and the commit runs.
    const MonthResult r = runMonth(sink, {});
    months::setCopyChunks(0, 0);
    ASSERT_TRUE(r.ended) << r.refusal;
    ASSERT_EQ(months::list(fs::path(dbVeltrane().path()).parent_path() / "Months", GameId(gameID)).size(), 1u) << "no copy was kept";
    const long long chunks = pages * pageSize / static_cast<long long>(months::kKnownRun);
    EXPECT_GE(sink.ticks, chunks);
    // Once the month is over, nothing keeps it alive.
    const int after = sink.ticks;
    EXPECT_EQ(keepalive::wait([] { return 7; }), 7);
    keepalive::between();
    EXPECT_EQ(sink.ticks, after);
}

// A call that blocks (a sync of a slow disk) is waited out on a thread of its own while the window
// is repainted, and its answer and error come back as if it had run here. Out of any statement
// the window's events run as well (its expose is drawn); where SQLite may be stepping, none.
TEST_F(ProgressWindow, ABlockingCallIsWaitedOutWhileTheWindowIsRepainted) {
    for (const auto where : {keepalive::Where::mayBeInStatement, keepalive::Where::outsideStatements}) {
        const bool outside = where == keepalive::Where::outsideStatements;
        SCOPED_TRACE(outside ? "outside statements" : "maybe in a statement");
        std::atomic<int> repaints{0}, events{0};
        std::mutex lock;
        std::condition_variable repainted;
        const auto thread = std::this_thread::get_id();
        std::atomic<bool> elsewhere{false};
        keepalive::KeepAlive alive({[&] { ++events; }, [&] {
                                        std::lock_guard<std::mutex> hold(lock);
                                        ++repaints;
                                        repainted.notify_all();
                                    }});
        errno = 0;
        // The call is held until the window has been repainted three times (a limit only a hang
        // reaches), so it returns once it has been waited out with repaints.
        const int r = keepalive::wait(
            [&] {
                elsewhere = std::this_thread::get_id() != thread;
                std::unique_lock<std::mutex> hold(lock);
                repainted.wait_for(hold, std::chrono::seconds(60), [&] { return repaints >= 3; });
                errno = EIO;
                return repaints >= 3 ? 1 : 0;
            },
            where, 1);
        EXPECT_EQ(r, 1) << "the wait was not repainted";
        EXPECT_EQ(errno, EIO);
        EXPECT_TRUE(elsewhere);
        if (outside) EXPECT_GE(events, 3);
        else EXPECT_EQ(events, 0);
    }
}

// The syncs of a commit (SQLite's own) are waited out the same way: a slow disk leaves the window
// painted while the month is stored.
TEST_F(ProgressWindow, ACommitsSyncsAreWaitedOutWhileTheWindowIsRepainted) {
    std::atomic<int> repaints{0};
    dbVeltrane().execute("CREATE TABLE Kept(n INTEGER)");
    {
        keepalive::KeepAlive alive({{}, [&] { ++repaints; }});
        dbVeltrane().begin(Database::Begin::Immediate);
        dbVeltrane().execute("INSERT INTO Kept VALUES (1)");
        dbVeltrane().commit();
    }
    EXPECT_GT(repaints, 0) << "the commit synced with nothing repainted";
    EXPECT_EQ(dbVeltrane().scalar("SELECT n FROM Kept").toLongOr(0), 1);
}

// A month waits for another copy's month to let go of the game: the window is repainted while it
// waits. Here the other copy lets go once the window has been repainted three times.
TEST_F(ProgressWindow, AWaitForAnotherCopysLockRepaintsTheWindow) {
    dbVeltrane().execute("CREATE TABLE Kept(n INTEGER)");
    auto other = dbVeltrane().openAgain();
    other->begin(Database::Begin::Immediate);
    other->execute("INSERT INTO Kept VALUES (1)");
    int repaints = 0;
    dbVeltrane().setBusyTimeout(20000);
    {
        keepalive::KeepAlive alive({{}, [&] {
                                        if (++repaints == 3) other->commit();
                                    }});
        dbVeltrane().begin(Database::Begin::Immediate);
        dbVeltrane().execute("INSERT INTO Kept VALUES (2)");
        dbVeltrane().commit();
    }
    dbVeltrane().setBusyTimeout(Database::defaultBusyTimeout());
    EXPECT_GE(repaints, 3);
    EXPECT_EQ(dbVeltrane().scalar("SELECT count(*) FROM Kept").toLongOr(0), 2);
}

// A refused month says so under the game's caption, not under "Awaiting password" that Next
// Turn put up while the password was asked.
TEST_F(ProgressWindow, ARefusedMonthPutsTheCaptionBackBeforeItsRefusal) {
    struct CaptionAtMessage : vt::test::ScriptedDialogs {
        std::vector<std::string> captions;
        void message(const std::string& text, const std::string& title) override {
            captions.push_back(currentCaption());
            ScriptedDialogs::message(text, title);
        }
    } dialogs;
    Dialogs* const held = ctx().dialogs;
    ctx().dialogs = &dialogs;
    const auto g = vt::test::build::game(db()).name("Alpha").turn(4).impulse(3).hashedSMPassword("master").insert();
    game().nGameID = GameId(g);
    game().nGameTurn = 4;
    game().nGameImpulse = 3;
    vt::setMasterPassword(db().scalar("SELECT SMPassword FROM Game").toText());
    vt::setSpaceMasterMode(false);
    setLoadingCaption("Awaiting password");
    const bool ended = ui::runNextTurn();  // the password window is cancelled
    ctx().dialogs = held;
    EXPECT_FALSE(ended);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{kNoSpaceMasterRights});
    EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Alpha  Turn 4 Impulse 3"});
    EXPECT_EQ(currentCaption(), "Alpha  Turn 4 Impulse 3");
}

// The month is stored before the progress window closes and keeps its place: that save failing
// (a disk failing the write or its sync, another copy holding the file) tells what was not saved
// and that the month stands, never "the change was not saved" over the stored month.
TEST_F(ProgressWindow, APlaceNotSavedAfterTheMonthSaysTheMonthStands) {
    vt::test::ScriptedDialogs told;
    Dialogs* const held = ctx().dialogs;
    ctx().dialogs = &told;
    const auto g = vt::test::build::game(db()).name("Alpha").turn(4).impulse(7).insert();
    vt::test::build::race(db(), g).title("Terran Federation").insert();
    game().nGameID = GameId(g);
    game().nGameTurn = 4;
    game().nGameImpulse = 7;
    vt::setSpaceMasterMode(true);
    // The disk fails every write of a window's place (nothing of the month writes one).
    static int placeWrites = 0;
    placeWrites = 0;
    ASSERT_EQ(sqlite3_create_function(
                  db().handle(), "disk_fails", 0, SQLITE_UTF8, nullptr,
                  [](sqlite3_context* c, int, sqlite3_value**) {
                      ++placeWrites;
                      sqlite3_result_error_code(c, SQLITE_IOERR_FSYNC);
                  },
                  nullptr, nullptr),
              SQLITE_OK);
    db().execute("CREATE TEMP TRIGGER place_in BEFORE INSERT ON main.WindowPosition BEGIN SELECT disk_fails(); END");
    db().execute("CREATE TEMP TRIGGER place_up BEFORE UPDATE ON main.WindowPosition BEGIN SELECT disk_fails(); END");
    const bool ended = ui::runNextTurn();
    db().execute("DROP TRIGGER temp.place_in");
    db().execute("DROP TRIGGER temp.place_up");
    ctx().dialogs = held;
    ASSERT_EQ(placeWrites, 1) << "the window's place was never saved";
    EXPECT_TRUE(ended);
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(g)}).toLong(), 5);
    EXPECT_EQ(currentCaption(), "Alpha  Turn 5 Impulse 1 (SM)");
    // One message, and its cause is the disk's (the system's words for it vary with the last call).
    ASSERT_EQ(told.messages().size(), 1u);
    const std::string said = told.messages()[0];
    EXPECT_EQ(said.rfind("Turn 4 ended: the game is at turn 5 now and its month is stored. The progress window's position was "
                         "not saved (", 0),
              0u) << said;
    EXPECT_TRUE(said.ends_with("). Check the disk before going on.")) << said;
    EXPECT_EQ(said.find("the change was not saved"), std::string::npos) << said;

    // The system's words where it gave them; another copy holding the file is no fault of the
    // disk; before a month that did not end, only what was not saved.
    const VtError failedSync = VtError::condition(err::SaveFailed, kDatabaseSource, "not saved").withSystemError(EIO);
    const VtError locked = VtError::condition(err::Locked, kDatabaseSource, "in use");
    MonthResult r;
    r.ended = true;
    EXPECT_EQ(notSavedBesideMonth(r, "the progress window's position", failedSync),
              "Turn 4 ended: the game is at turn 5 now and its month is stored. The progress window's position was not saved "
              "(Input/output error). Check the disk before going on.");
    EXPECT_EQ(notSavedBesideMonth(r, "the progress window's position", locked),
              "Turn 4 ended: the game is at turn 5 now and its month is stored. The progress window's position was not saved "
              "(another program holds the file).");
    r.ended = false;
    EXPECT_EQ(notSavedBesideMonth(r, "the progress window's position", failedSync),
              "The progress window's position was not saved (Input/output error).");
}

}  // namespace

}  // namespace vt::turn::test

// Two copies of the program on one game file, told: a window opened before the other copy ended
// the month saves nothing into the new month and says so, with "open the window again"; the
// main window's caption and the restore window follow what the other copy did to the file (a
// month ended, an earlier month restored) without a press here. A second connection plays the
// other copy.
#include <QLabel>
#include <sqlite3.h>

#include <memory>

#include "core/action.h"
#include "core/command.h"
#include "core/context.h"
#include "core/currentgame.h"
#include "core/db/database.h"
#include "core/keptmonths.h"
#include "core/monthwatch.h"
#include "core/ui/MDI.h"
#include "core/windows.h"
#include "games/games.h"
#include "games/ui/frmRestoreMonth.h"
#include "races/logon.h"
#include "support/logon.h"
#include "turn/endturn.h"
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

}  // namespace
}  // namespace vt::test

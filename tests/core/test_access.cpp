// The race access: who makes one, what it covers and what ends it.
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "core/access.h"
#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/statereset.h"
#include "core/ui/accesswatch.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {
namespace {

class AccessTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        a = RaceId(static_cast<int32_t>(build::race(db(), 0).title("Alpha").hashedPassword("pa").insert()));
        b = RaceId(static_cast<int32_t>(build::race(db(), 0).title("Beta").hashedPassword("pb").insert()));
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    int passwordsAsked() const {
        return static_cast<int>(std::count_if(dlg.shown.begin(), dlg.shown.end(), [](const Shown& s) { return s.kind == "password"; }));
    }
    RaceId a, b;
};

TEST_F(AccessTest, MadeOnlyByTheChecksAndCoveringWhatTheyGranted) {
    EXPECT_FALSE(RaceAccess().covers(a));
    EXPECT_FALSE(currentAccess());  // nobody logged on

    setLoggedOnRace(RaceId(a));
    const RaceAccess own = askRaceAccess(a);
    EXPECT_EQ(passwordsAsked(), 0);
    EXPECT_TRUE(own.covers(a));
    EXPECT_FALSE(own.covers(b));
    EXPECT_FALSE(own.spaceMaster());
    EXPECT_THROW(own.require(b), VtError);
    EXPECT_THROW(own.requireSpaceMaster(), VtError);

    dlg.passwords = {"wrong"};
    EXPECT_FALSE(askRaceAccess(b));
    dlg.passwords = {"pb"};
    const RaceAccess other = askRaceAccess(b);
    EXPECT_TRUE(other.covers(b));
    EXPECT_FALSE(other.covers(a));
    EXPECT_EQ(passwordsAsked(), 2);
    EXPECT_FALSE(askRaceAccess(RaceId(0)));
    EXPECT_FALSE(askRaceAccess(RaceId(999999)));  // no row: no password to match

    setSpaceMasterMode(true);
    const RaceAccess referee = askRaceAccess(b);
    EXPECT_EQ(passwordsAsked(), 2);
    EXPECT_TRUE(referee.spaceMaster());
    EXPECT_TRUE(referee.covers(a) && referee.covers(b));
    EXPECT_NO_THROW(referee.requireSpaceMaster());
}

TEST_F(AccessTest, WhatEndsAnAccess) {
    setLoggedOnRace(RaceId(a));
    const RaceAccess own = currentAccess();
    dlg.passwords = {"pb"};
    const RaceAccess byPassword = askRaceAccess(b);
    setSpaceMasterMode(true);
    const RaceAccess referee = currentAccess();

    // Space Master mode off ends only what it made.
    SpacemasterOff();
    EXPECT_FALSE(referee.covers(a));
    EXPECT_FALSE(referee.spaceMaster());
    EXPECT_TRUE(own.covers(a));
    EXPECT_TRUE(byPassword.covers(b));
    // Switched on again, the old access stays ended.
    setSpaceMasterMode(true);
    EXPECT_FALSE(referee);
    setSpaceMasterMode(false);

    // Another race logged on ends the logged-on race's access, not one given by a password.
    setLoggedOnRace(RaceId(b));
    EXPECT_FALSE(own.covers(a));
    EXPECT_TRUE(byPassword.covers(b));

    // Another game ends everything.
    resetStateForReopen();
    EXPECT_FALSE(byPassword);
}

TEST_F(AccessTest, TheSpaceMasterPasswordAskedInTheModeEndsWithTheMode) {
    const auto g = build::game(db()).name("Alpha").smPassword("referee").insert();
    setCurrentGameId(GameId(g));
    setMasterPassword("referee");

    // Asked outside the mode, the password alone made it: the mode going off leaves it.
    dlg.passwords = {"referee"};
    const RaceAccess outside = askSpaceMasterAccess();
    EXPECT_EQ(passwordsAsked(), 1);
    // Asked again in the mode, the mode made it as much as the password: it ends with the mode.
    setSpaceMasterMode(true);
    dlg.passwords = {"referee"};
    const RaceAccess inside = askSpaceMasterAccess(true);
    EXPECT_EQ(passwordsAsked(), 2);
    ASSERT_TRUE(outside.spaceMaster());
    ASSERT_TRUE(inside.spaceMaster());
    SpacemasterOff();
    EXPECT_FALSE(inside);
    EXPECT_FALSE(inside.covers(a));
    EXPECT_TRUE(outside.spaceMaster());
}

TEST_F(AccessTest, SpaceMasterModeOffLogsOffARaceEnteredWithoutItsPassword) {
    setSpaceMasterMode(true);
    setLoggedOnRace(RaceId(b));
    setLoggedOnRaceTitle("Beta");
    setLoggedOnUnderSpaceMaster(true);
    SpacemasterOff();
    EXPECT_EQ(loggedOnRace(), RaceId());
    EXPECT_EQ(loggedOnRaceTitle(), "");
    EXPECT_FALSE(currentAccess());

    // A race the player logged on to with its password stays.
    setLoggedOnRace(RaceId(a));
    setSpaceMasterMode(true);
    SpacemasterOff();
    EXPECT_EQ(loggedOnRace(), a);
}

TEST_F(AccessTest, WindowsHoldingAnEndedAccessClose) {
    setSpaceMasterMode(true);
    RaceAccess held = currentAccess();
    QPointer<QWidget> w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    ui::closeWhenAccessEnds(w, [&] { return held; });
    QPointer<QWidget> none = new QWidget;
    none->setAttribute(Qt::WA_DeleteOnClose);
    ui::closeWhenAccessEnds(none, [] { return RaceAccess(); });  // never granted: nothing to end

    setLoggedOnRace(RaceId(a));
    endLoggedOnAccess();  // not what it holds
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.isNull());

    SpacemasterOff();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(none.isNull());
    delete none.data();
}

}  // namespace
}  // namespace vt::test

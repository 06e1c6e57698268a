// The README's first month, walked through the real windows offscreen with the same buttons,
// menus and questions it names: a game, two races through the wizard, a design and its class, a
// build at the home yards, Next Turn, a warp link explored, a fleet move, an impulse and Next Turn.
// When the README's walk changes, this test changes with it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/installall.h"
#include "core/action.h"
#include "core/currentgame.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "games/ui/frmGame.h"
#include "racewizard/ui/frmRaceCreation.h"
#include "support/logon.h"
#include "support/walkfixture.h"
#include "support/widgets.h"
#include "universe/links.h"

namespace vt::test {
namespace {

using FirstMonth = WalkTest;

TEST_F(FirstMonth, TheReadmeWalkThroughTheRealWindows) {
    // 1. Game Details: New, a name and the Space Master password twice, Save, Select; Yes to the
    //    wizard, the Space Master password, Yes to a player race.
    {
        ui::frmGame f;
        f.show();
        click(f, "cmdNew");
        child<QComboBox>(f, "cboGame")->setEditText("First Campaign");
        child<QLineEdit>(f, "txtPassword")->setText("sm");
        child<QLineEdit>(f, "txtConfirm")->setText("sm");
        click(f, "cmdNew");  // now captioned Save
        ASSERT_TRUE(currentGameId().real());
        EXPECT_EQ(text("select GameName from Game where GameID = ?", {currentGameId()}), "First Campaign");
        dlg.answers = {Answer::Yes, Answer::Yes};  // the wizard; a player race
        dlg.passwords = {"sm"};
        click(f, "cmdClose");
    }
    EXPECT_TRUE(dlg.sawText("If you want to start the Race Wizard, press yes"));
    QPointer<ui::frmRaceCreation> wizard = qobject_cast<ui::frmRaceCreation*>(ui::findForm(win::frmRaceCreation));
    ASSERT_TRUE(wizard);
    const int32_t terrans = walkWizard(*wizard, "Terran Federation", "Terrans", "Sol");
    ASSERT_GT(terrans, 0);

    // 2. Space Master mode on, then the second race from Empires > Race Creation Wizard.
    setSpaceMasterMode(true);
    dlg.answers = {Answer::Yes};  // a player race
    wizard = qobject_cast<ui::frmRaceCreation*>(ui::openWindow(win::frmRaceCreation));
    ASSERT_TRUE(wizard);
    const int32_t khanate = walkWizard(*wizard, "Vashti Khanate", "Vashti", "Vash");
    ASSERT_GT(khanate, 0);
    for (int32_t race : {terrans, khanate}) {
        EXPECT_EQ(count("select count(*) from Fleet where RaceID = ?", {race}), 4);
        EXPECT_EQ(count("select count(*) from Shipyards where RaceID = ?", {race}), 1);
        EXPECT_GT(count("select count(*) from ShipClass where RaceID = ?", {race}), 0);
    }
    setLoggedOnRace(RaceId(terrans));  // Select Default Race

    // 3. Unit Design: the wizard's first design, Copy, a name, Save; Create Class names the class.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmDesign);
        ASSERT_TRUE(w);
        auto* designs = child<QComboBox>(*w, "cboDesigns");
        ASSERT_GT(designs->count(), 0);
        choose(designs, designs->itemText(0));
        dlg.answers = {Answer::No};  // no copies of the classes of the design copied
        click(*w, "cmdCopy");
        designs->setEditText("Pathfinder");
        click(*w, "cmdUpdate");
        EXPECT_EQ(count("select count(*) from ShipDesign where Name = 'Pathfinder' and RaceID = ?", {terrans}), 1);
        // Create Class opens the class-name window over the design window.
        QTimer::singleShot(0, [] {
            QWidget* picker = QApplication::activeModalWidget();
            ASSERT_TRUE(picker);
            child<QLineEdit>(*picker, "txtClassName")->setText("Pathfinder");
            click(*picker, "cmdSelect");
        });
        click(*w, "cmdCreate");
        w->close();
    }
    ASSERT_EQ(count("select count(*) from ShipClass where ClassName = 'Pathfinder' and RaceID = ?", {terrans}), 1);

    // 4. Shipyard Complexes: the home yards, Use Planetary Industry, a Build of the class.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmShipyard);
        ASSERT_TRUE(w);
        EXPECT_EQ(child<QComboBox>(*w, "cboShipyard")->currentText(), "Home System Shipyard");
        child<QCheckBox>(*w, "chkPlanet")->click();
        choose(child<QComboBox>(*w, "cboTaskType"), "Build");
        EXPECT_FALSE(dlg.sawText("No construction facilities exist"));
        choose(child<QComboBox>(*w, "cboClass"), "Pathfinder");
        QTest::keyClicks(child<QLineEdit>(*w, "txtShip"), "Pioneer");
        choose(child<QComboBox>(*w, "cboFleet"), "Home Fleet");
        dlg.answers = {Answer::Yes};  // the first of its class without First in Class ticked
        click(*w, "cmdTask");
        w->close();
    }
    ASSERT_EQ(count("select count(*) from ShipyardTask where RaceID = ?", {terrans}), 1);

    // 5. Next Turn: the set-up month ends and month 1 opens.
    dlg.answers = {Answer::Yes};
    services().endTurn(currentGameTurn());
    ASSERT_EQ(currentGameTurn(), 1);
    EXPECT_EQ(count("select GameTurn from Game where GameID = ?", {currentGameId()}), 1);

    // 6. Warp Links: a warp point of Sol linked to one of Vash, explored by the Terrans.
    const auto wp = [&](int32_t race) {
        return static_cast<int32_t>(count("select min(WarpPointID) from WarpPoint where SystemID = (select SystemID from Race where RaceID = ?)", {race}));
    };
    const int32_t sol = static_cast<int32_t>(count("select SystemID from Race where RaceID = ?", {terrans}));
    const int32_t vash = static_cast<int32_t>(count("select SystemID from Race where RaceID = ?", {khanate}));
    LinkWarpPoints link{currentAccess(), WarpPointId(wp(terrans)), WarpPointId(wp(khanate))};
    ASSERT_TRUE(run(link).done);
    ExploreWarpLink explore{currentAccess(), RaceId(terrans), "Terran Federation", SystemId(sol), "Sol", WarpPointId(wp(terrans)), "1"};
    ASSERT_TRUE(run(explore).done);

    // 7. Fleet Moves: the Home Fleet, its speed, Vash as its next system, Save; Next Move Impulse.
    {
        QPointer<QWidget> w = ui::openWindow(win::frmFleetMove);
        ASSERT_TRUE(w);
        choose(child<QComboBox>(*w, "cboFleets"), "Home Fleet");
        auto* options = child<QListWidget>(*w, "lstOptions");
        ASSERT_EQ(options->count(), 1);
        options->setCurrentRow(0);
        click(*w, "cmdAdd");
        child<QLineEdit>(*w, "txtSpeed")->clear();
        QTest::keyClicks(child<QLineEdit>(*w, "txtSpeed"), "6");
        child<QCheckBox>(*w, "chkMessage")->setChecked(true);
        click(*w, "cmdSave");
        w->close();
    }
    const long long homeFleet = count("select FleetID from Fleet where RaceID = ? and FleetName = 'Home Fleet'", {terrans});
    EXPECT_EQ(count("select count(*) from FleetMove where FleetID = ?", {homeFleet}), 1);
    dlg.answers = {Answer::Yes};
    services().nextImpulse();
    EXPECT_EQ(currentGameImpulse(), 2);
    EXPECT_EQ(count("select SystemID from Fleet where FleetID = ?", {homeFleet}), vash);
    EXPECT_EQ(count("select SystemID from MapGroup where FleetID = ? and MainGroup <> 0", {homeFleet}), vash) << "its map group goes with it";

    // 8. Next Turn ends month 1 (asked twice while impulses remain).
    dlg.answers = {Answer::Yes, Answer::Yes};
    services().endTurn(currentGameTurn());
    ASSERT_EQ(currentGameTurn(), 2);
    EXPECT_EQ(currentGameImpulse(), 1);

    // 9. What the month did: the fleet's letter on arrival, the yards' progress, the month's income
    //    in the ledger; after enough months the ship stands in the Home Fleet and the yards say so.
    EXPECT_GT(count("select count(*) from Message where RaceID = ? and Subject = 'Fleet Arrival'", {terrans}), 0);
    EXPECT_GT(db().scalar("select Income from EconomicTurns where RaceID = ?", {terrans}).toDoubleOr(0), 0.0);
    const double done = db().scalar("select CompletedSpaces from ShipyardTask where RaceID = ?", {terrans}).toDoubleOr(0);
    EXPECT_GT(done, 0.0);
    for (int month = 0; month < 8 && count("select count(*) from Ship where ShipName = 'Pioneer'") == 0; ++month) {
        dlg.answers = {Answer::Yes, Answer::Yes};
        services().endTurn(currentGameTurn());
    }
    // The Home Fleet left for Vash before the build completed: the ship waits at the yards, in
    // the complex's fleet in Sol, and the yards' letter says so.
    EXPECT_EQ(count("select count(*) from Ship s join Fleet f on f.FleetID = s.FleetID where s.ShipName = 'Pioneer' and f.SystemID = ?"
                    " and f.FleetName = 'Shipyard Complex'", {sol}),
              1);
    EXPECT_EQ(count("select count(*) from Message where RaceID = ? and MessageText like '%Home Fleet was not in the Sol system%'", {terrans}), 1);
    EXPECT_EQ(count("select count(*) from ShipyardTask where RaceID = ?", {terrans}), 0);
    EXPECT_GT(count("select count(*) from Message where RaceID = ? and MessageTypeID = 4", {terrans}), 0);
}

}  // namespace
}  // namespace vt::test

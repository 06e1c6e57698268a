// The battle window on two fleets: its sides restored on reopening, a refused race password and
// the grid selections acting by ship.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>

#include "combat/battlecommands.h"
#include "combat/ui/battlewindow.h"
#include "combat/ui/calcwindow.h"
#include "core/db/database.h"
#include "core/services.h"
#include "core/statereset.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "ordnance/combatlog.h"
#include "core/windowids.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

using namespace vt;
using namespace vt::ui;
using namespace vt::test;

namespace {

class BattleWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        installCombatWindows();
        g = build::game(db()).name("Orion Reach").insert();
        setCurrentGameId(GameId(g));
        a = build::race(db(), g).title("Arcturan League").hashedPassword("pw-a").insert();
        b = build::race(db(), g).title("Bellatrix Union").hashedPassword("pw-b").insert();
        setLoggedOnRace(RaceId(a));
        techSystem(db(), 9001, "H");
        for (long long race : {a, b}) {
            const long long cls = build::shipClass(db(), build::design(db(), race).hull(3).component(9001, 2).insert()).insert();
            fleets.push_back(build::fleet(db(), race).name("Home").ship(cls, "First", {{"CrewGradeID", 4}}).ship(cls, "Second", {{"CrewGradeID", 4}}).insert());
            fleets.push_back(build::fleet(db(), race).name("Reserve").ship(cls, "Third", {{"CrewGradeID", 4}}).insert());
        }
    }
    void TearDown() override {
        for (QWidget* w : loadedForms()) w->close();
        QApplication::processEvents();
        resetServices();
        resetStateForStartUp();
        DbTest::TearDown();
    }
    static void choose(QComboBox* c, const QString& text) {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static int rows(frmBattle& w, const char* grid) { return child<QTableView>(w, grid)->model()->rowCount(); }
    long long g = 0, a = 0, b = 0;
    std::vector<BuiltFleet> fleets;
};

}  // namespace

TEST_F(BattleWindowTest, SidesChosenAtCloseComeBackOnReopening) {
    {
        auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
        ASSERT_TRUE(w);
        EXPECT_EQ(items(child<QComboBox>(*w, "cboRace1")), QStringList({"Arcturan League", "Bellatrix Union"}));
        EXPECT_EQ(child<QComboBox>(*w, "cboRace1")->currentIndex(), -1);
        EXPECT_EQ(rows(*w, "grdFleet1"), 0);
        choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
        choose(child<QComboBox>(*w, "cboFleet1"), "Reserve");
        setSpaceMasterMode(true);  // the other race without its password
        choose(child<QComboBox>(*w, "cboRace2"), "Bellatrix Union");
        EXPECT_EQ(rows(*w, "grdFleet1"), 1);
        EXPECT_EQ(rows(*w, "grdFleet2"), 2);
        click(*w, "cmdClose");
        QApplication::processEvents();
    }
    EXPECT_EQ(db().scalar("SELECT BattleFleet1 FROM App").toLong(), fleets[1].id);
    EXPECT_EQ(db().scalar("SELECT BattleRace2 FROM App").toLong(), b);
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    EXPECT_EQ(child<QComboBox>(*w, "cboRace1")->currentText(), "Arcturan League");
    EXPECT_EQ(child<QComboBox>(*w, "cboFleet1")->currentText(), "Reserve");
    EXPECT_EQ(child<QComboBox>(*w, "cboFleet2")->currentText(), "Home");
    EXPECT_EQ(rows(*w, "grdFleet2"), 2);
}

// A player's Next Turn on the battle map's hand-over: the other side, contacts to him (one shown
// for its group, or none), moves on with the turn; the turn is refused for none of it.
TEST_F(BattleWindowTest, APlayersNextTurnOnTheMapsHandOverMovesBothSidesOn) {
    const long long sol = build::system(db(), g).number(1).surveyedBy(a, "Sol").insert().id;
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID IN (?, ?)", {sol, fleets[0].id, fleets[2].id});
    db().execute("UPDATE Ship SET EDM1 = 1 WHERE FleetID IN (?, ?)", {fleets[0].id, fleets[2].id});
    const auto ids = [](const BuiltFleet& f) {
        combat::ShipIds out;
        for (long long s : f.ships) out.push_back(ShipId(static_cast<int32_t>(s)));
        return out;
    };
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    const combat::ShipIds theirs = ids(fleets[2]);
    w->showMapSides(ids(fleets[0]), theirs, currentAccess(), {{theirs[0], {}, 1, "Contact 1", {}, {}}});
    ASSERT_EQ(rows(*w, "grdFleet2"), 1);
    dlg.clear();
    click(*w, "cmdNextTurn");
    EXPECT_TRUE(dlg.shown.empty()) << dlg.lastMessage();
    EXPECT_EQ(w->battleTurn(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Ship WHERE EDM1 <> 0").toLong(), 0);
}

// A player's window shows his race's log, not another race's volleys nor the referee's whole log;
// before he chooses a side too, lowering the turn heads it, what he types is stored, Clear CR
// starts it afresh and closing stores what it shows, each in his race's log alone. The referee's
// window shows the whole log, heads it and the battle's races' logs, and clears his own alone.
TEST_F(BattleWindowTest, EachReadsAndWritesHisOwnLogThePlayerHisRacesTheRefereeTheWhole) {
    const RaceId ra(static_cast<int32_t>(a)), rb(static_cast<int32_t>(b));
    ASSERT_TRUE(runAction("Fire", [&] {
        ordnance::AddToCombatLog("A fires at B\r\n", {ra, rb});
        ordnance::AddToCombatLog("B fires at a native\r\n", {rb});
        ordnance::AddToCombatLog("Minefield swept\r\n", {});
    }));
    const auto logs = [&] {
        std::vector<std::string> out{db().scalar("SELECT CombatLog FROM Game WHERE GameID = ?", {g}).toTextOr("")};
        for (RaceId r : {ra, rb}) out.push_back(db().scalar("SELECT CombatLog FROM RaceCombatLog WHERE RaceID = ?", {r.value()}).toTextOr(""));
        return out;
    };
    const std::string whole = "A fires at B\r\nB fires at a native\r\nMinefield swept\r\n", bLog = "A fires at B\r\nB fires at a native\r\n";
    ASSERT_FALSE(currentAccess().spaceMaster());
    {
        auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
        ASSERT_TRUE(w);
        ASSERT_EQ(child<QComboBox>(*w, "cboRace1")->currentIndex(), -1);
        auto* text = child<QPlainTextEdit>(*w, "txtCombatLog");
        EXPECT_EQ(text->toPlainText().toStdString(), "A fires at B\n");
        dlg.clear();
        click(*w, "UpDown1Down");
        QApplication::processEvents();
        EXPECT_TRUE(dlg.shown.empty()) << dlg.lastMessage();
        EXPECT_EQ(logs(), (std::vector<std::string>{whole, "A fires at B\r\nTurn 1\r\n\r\n", bLog}));
        EXPECT_EQ(text->toPlainText().toStdString(), "A fires at B\nTurn 1\n\n");
        text->moveCursor(QTextCursor::End);
        text->insertPlainText("Kestrel hit\n");
        QApplication::processEvents();
        EXPECT_TRUE(dlg.shown.empty()) << dlg.lastMessage();
        EXPECT_EQ(logs(), (std::vector<std::string>{whole, "A fires at B\r\nTurn 1\r\n\r\nKestrel hit\r\n", bLog}));
        click(*w, "UpDown1Up");
        click(*w, "UpDown1Up");
        dlg.answers = {Answer::Yes};
        click(*w, "cmdCRClear");
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
        EXPECT_EQ(logs(), (std::vector<std::string>{whole, "Turn 3\r\n\r\n", bLog}));
        EXPECT_EQ(text->toPlainText().toStdString(), "Turn 3\n\n");
        // What the box shows at the close is stored in the log it came from.
        text->blockSignals(true);
        text->setPlainText("Turn 3\n\nlast word\n");
        text->document()->setModified(true);
        text->blockSignals(false);
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(logs(), (std::vector<std::string>{whole, "Turn 3\r\n\r\nlast word\r\n", bLog}));
    }
    setSpaceMasterMode(true);
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    auto* text = child<QPlainTextEdit>(*w, "txtCombatLog");
    EXPECT_EQ(text->toPlainText().toStdString(), "A fires at B\nB fires at a native\nMinefield swept\n");
    choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
    choose(child<QComboBox>(*w, "cboRace2"), "Bellatrix Union");
    click(*w, "UpDown1Down");
    EXPECT_EQ(logs(), (std::vector<std::string>{whole + "Turn 1\r\n\r\n", "Turn 3\r\n\r\nlast word\r\nTurn 1\r\n\r\n",
                                                bLog + "Turn 1\r\n\r\n"}));
    dlg.answers = {Answer::Yes};
    click(*w, "cmdCRClear");
    EXPECT_EQ(logs(), (std::vector<std::string>{"Turn 1\r\n\r\n", "Turn 3\r\n\r\nlast word\r\nTurn 1\r\n\r\n",
                                                bLog + "Turn 1\r\n\r\n"}));
    EXPECT_EQ(text->toPlainText().toStdString(), "Turn 1\n\n");
}

// The referee's window closes when Space Master mode goes off, sides chosen or not: the whole log
// is not left on the desk for the next player.
TEST_F(BattleWindowTest, TheRefereesLogClosesWithSpaceMasterMode) {
    setSpaceMasterMode(true);
    ASSERT_TRUE(openWindow(win::frmBattle));
    ASSERT_EQ(child<QComboBox>(*openBattleWindow(), "cboRace1")->currentIndex(), -1);
    setSpaceMasterMode(false);
    endSpaceMasterAccess();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(openBattleWindow());
}

// Side two is offered the fleets of the battle's system, side one's fleet's: a fleet of another
// system chosen for side one lists side two's fleets there, and its grid shows one of them.
TEST_F(BattleWindowTest, SideTwoOffersOnlyTheFleetsInSideOnesSystem) {
    const long long sol = build::system(db(), g).number(1).insert().id, vega = build::system(db(), g).number(2).insert().id;
    const std::pair<size_t, long long> at[] = {{0, sol}, {1, vega}, {2, vega}, {3, sol}};  // a's Home, Reserve; b's Home, Reserve
    for (const auto& [f, system] : at) db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {system, fleets[f].id});
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
    ASSERT_EQ(child<QComboBox>(*w, "cboFleet1")->currentText(), "Home");
    setSpaceMasterMode(true);
    choose(child<QComboBox>(*w, "cboRace2"), "Bellatrix Union");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleet2")), QStringList({"Reserve"}));
    EXPECT_EQ(rows(*w, "grdFleet2"), 1);
    w->clickShip(combat::kFleetTwo, ShipId(static_cast<int32_t>(fleets[3].ships[0])), false, false);
    choose(child<QComboBox>(*w, "cboFleet1"), "Reserve");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleet2")), QStringList({"Home"}));
    EXPECT_EQ(child<QComboBox>(*w, "cboFleet2")->currentText(), "Home");
    EXPECT_EQ(rows(*w, "grdFleet2"), 2);
    EXPECT_TRUE(w->selection(combat::kFleetTwo).empty());
}

// Fleets made, renamed or combined away in another window while the battle is open: side one's
// list follows at once, keeping its fleet while it stands, else taking the first one left.
TEST_F(BattleWindowTest, SideOnesFleetListFollowsFleetsMadeRenamedOrCombinedElsewhere) {
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
    choose(child<QComboBox>(*w, "cboFleet1"), "Reserve");
    ASSERT_EQ(items(child<QComboBox>(*w, "cboFleet1")), QStringList({"Home", "Reserve"}));
    ASSERT_TRUE(runAction("cmdUpdate_Click", [&] {
        build::fleet(db(), a).name("Escorts").insert();
        db().execute("UPDATE Fleet SET FleetName = 'Rearguard' WHERE FleetID = ?", {fleets[1].id});
    }));
    QApplication::processEvents();
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleet1")), QStringList({"Escorts", "Home", "Rearguard"}));
    EXPECT_EQ(child<QComboBox>(*w, "cboFleet1")->currentText(), "Rearguard");
    EXPECT_EQ(rows(*w, "grdFleet1"), 1);
    // The fleet shown is combined into Home: its ship goes there, the fleet goes.
    ASSERT_TRUE(runAction("cmdCombine_Click", [&] {
        db().execute("UPDATE Ship SET FleetID = ? WHERE FleetID = ?", {fleets[0].id, fleets[1].id});
        db().execute("DELETE FROM Fleet WHERE FleetID = ?", {fleets[1].id});
    }));
    QApplication::processEvents();
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleet1")), QStringList({"Escorts", "Home"}));
    EXPECT_EQ(child<QComboBox>(*w, "cboFleet1")->currentText(), "Escorts");
    EXPECT_EQ(rows(*w, "grdFleet1"), 0);
}

TEST_F(BattleWindowTest, ARefusedPasswordClearsTheSideAndItsSelection) {
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    setSpaceMasterMode(true);
    choose(child<QComboBox>(*w, "cboRace2"), "Bellatrix Union");
    ASSERT_EQ(rows(*w, "grdFleet2"), 2);
    w->clickShip(combat::kFleetTwo, ShipId(static_cast<int32_t>(fleets[2].ships[1])), false, false);
    EXPECT_EQ(w->selection(combat::kFleetTwo).ids(), (combat::ShipIds{ShipId(static_cast<int32_t>(fleets[2].ships[1]))}));
    setSpaceMasterMode(false);
    choose(child<QComboBox>(*w, "cboRace2"), "Bellatrix Union");  // the password window is cancelled
    // A cancel is no wrong password: the password window was shown, and nothing else is said.
    ASSERT_FALSE(dlg.shown.empty());
    EXPECT_EQ(dlg.shown.back().kind, "password");
    EXPECT_FALSE(dlg.sawText("Incorrect Password"));
    EXPECT_EQ(rows(*w, "grdFleet2"), 0);
    EXPECT_EQ(child<QComboBox>(*w, "cboFleet2")->count(), 0);
    EXPECT_TRUE(w->selection(combat::kFleetTwo).empty());
}

TEST_F(BattleWindowTest, FiredMarksTheSelectedShipsWithTheTurnAndTheGridFollows) {
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
    const auto first = static_cast<int32_t>(fleets[0].ships[0]), second = static_cast<int32_t>(fleets[0].ships[1]);
    w->clickShip(combat::kFleetOne, ShipId(second), false, false);
    w->clickShip(combat::kFleetOne, ShipId(first), true, false);
    EXPECT_EQ(w->selection(combat::kFleetOne).ids(), (combat::ShipIds{ShipId(second), ShipId(first)}));
    click(*w, "UpDown1Up");
    click(*w, "cmdSetFired");
    refreshWindows();
    EXPECT_EQ(db().scalar("SELECT LastFired FROM Ship WHERE ShipID = ?", {Variant(static_cast<long>(first))}).toLong(), 2);
    auto* model = child<QTableView>(*w, "grdFleet1")->model();
    EXPECT_EQ(model->index(0, 5).data().toString(), "2");
    EXPECT_EQ(model->index(0, 0).data().toString(), " -");
    // The selection follows the ships after the grid was read again.
    EXPECT_EQ(w->selection(combat::kFleetOne).ids(), (combat::ShipIds{ShipId(second), ShipId(first)}));
}

// A long ship or class name shows whole on its line, not cut or wrapped into a taller row.
TEST_F(BattleWindowTest, NamesAndGradesShowWholeInTheGrid) {
    db().execute("UPDATE Ship SET ShipName = 'Indomitable Warship Number One Hundred and Four' WHERE ShipID = ?",
                 {Variant(fleets[0].ships[0])});
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
    auto* grid = child<QTableView>(*w, "grdFleet1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    for (int col : {0, 1, 2, 3})
        for (int r = 0; r < 2; ++r) {
            const QString text = grid->model()->index(r, col).data().toString();
            EXPECT_LT(grid->fontMetrics().horizontalAdvance(text), grid->columnWidth(col)) << text.toStdString();
        }
}

// "Fire Ammo" asks each ship with a current magazine row for its shots, again after a bad answer;
// the count is rounded, a half to the even number, and a negative one puts rounds back.
TEST_F(BattleWindowTest, FireAmmoAsksTheShotsAgainUntilANumberAndRoundsIt) {
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
    const long long ship = fleets[0].ships[0];
    insert("ShipWeapon", {{"ShipID", ship}, {"Number", 10}, {"OrdnanceName", "Light"}, {"LauncherType", 1}, {"CurrentType", true}});
    w->clickShip(combat::kFleetOne, ShipId(static_cast<int32_t>(ship)), false, false);
    dlg.clear();
    const auto rounds = [&] { return db().scalar("SELECT Number FROM ShipWeapon WHERE ShipID = ?", {Variant(static_cast<long>(ship))}).toLong(); };
    dlg.inputs = {std::string("2147483648"), std::string("abc"), std::string("2.5")};
    click(*w, "cmdSetFiredAmmo");
    EXPECT_EQ(dlg.messages(), (std::vector<std::string>(2, rangeMessage(combat::kShotsField))));
    EXPECT_EQ(rounds(), 8);
    for (const auto& [typed, left] : {std::pair<std::string, long>{"-2", 10}, {"3.5", 6}, {"-2147483647", 6}}) {
        dlg.clear();
        dlg.inputs = {typed};
        click(*w, "cmdSetFiredAmmo");
        EXPECT_EQ(rounds(), left) << typed;
    }
    // Rounds put back beyond what the magazine's count holds are refused, and nothing is written.
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{combat::kMagazineOverfull});
    dlg.inputs = {std::string("3")};
    click(*w, "cmdSetFiredAmmo");
    EXPECT_EQ(rounds(), 3);
    // A cancelled answer spends nothing, and the ship is still marked.
    dlg.inputs = {std::nullopt};
    click(*w, "cmdSetFiredAmmo");
    EXPECT_EQ(rounds(), 3);
    EXPECT_EQ(db().scalar("SELECT Active FROM Ship WHERE ShipID = ?", {Variant(static_cast<long>(ship))}).toLong(), 1);
}

// The window keeps to a small screen in each state it grows into: sides chosen, a ship with a
// magazine chosen (the ammunition frame), the IDEW frame, the combat log, each size option.
TEST_F(BattleWindowTest, FitsASmallScreenInEveryState) {
    // Long ordnance names in the ammunition frame.
    for (long long ship : fleets[0].ships) {
        insert("ShipWeapon", {{"ShipID", ship}, {"Number", 120}, {"OrdnanceName", "Trident Capital Missile Heavy Warhead Extended Range"},
                              {"LauncherType", 1}, {"CurrentType", true}});
        insert("ShipWeapon", {{"ShipID", ship}, {"Number", 40}, {"OrdnanceName", "Harpoon Two-Space Capital Missile Extended Range"},
                              {"LauncherType", 2}, {"CurrentType", true}});
    }
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    w->show();
    const QSize screen(1366, 728);
    // The window never grows past the screen by itself, so nothing has to shrink it back.
    const auto fits = [&](const char* state) {
        QApplication::processEvents();
        EXPECT_LE(w->frameGeometry().width(), screen.width()) << state;
        EXPECT_LE(w->frameGeometry().height(), screen.height()) << state;
    };
    fits("as opened");
    setSpaceMasterMode(true);
    choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
    choose(child<QComboBox>(*w, "cboRace2"), "Bellatrix Union");
    fits("with fleets");
    w->clickShip(combat::kFleetOne, ShipId(static_cast<int32_t>(fleets[0].ships[0])), false, false);
    ASSERT_TRUE(child<QWidget>(*w, "fmCurrentShipAmmo")->isVisible());
    fits("with a ship with a magazine chosen");
    w->clickShip(combat::kFleetTwo, ShipId(static_cast<int32_t>(fleets[2].ships[0])), false, false);
    fits("with a ship without one chosen");
    click(*w, "cmdIDEW");
    fits("with the IDEW frame");
    click(*w, "cmdCombatLog");
    fits("with the log");
    // A size option larger than the screen is held to the screen in use.
    const QSize room = w->screen()->availableGeometry().size();
    for (const char* size : {"mnu1024", "mnu1280", "mnu1600"}) {
        child<QAction>(*w, size)->trigger();
        QApplication::processEvents();
        EXPECT_LE(w->frameGeometry().width(), std::max(room.width(), screen.width())) << size;
        EXPECT_LE(w->frameGeometry().height(), room.height()) << size;
    }
    child<QAction>(*w, "mnu1024")->trigger();
    fits("at 1024");
}

// Ships the grid cannot list (a crew grade outside the grade table, as on shakedown) are named in
// the status line with the reason, so a side does not look smaller than it is without a word.
TEST_F(BattleWindowTest, ShipsLeftOutOfTheGridAreNamedInTheStatusLine) {
    const long long cls = build::shipClass(db(), build::design(db(), a).hull(3).component(9001, 2).insert()).insert();
    build::fleet(db(), a).name("Shaking").ship(cls, "Old", {{"CrewGradeID", 4}}).ship(cls, "New", {{"CrewGradeID", 0}, {"Shakedown", true}})
        .ship(cls, "Newer", {{"CrewGradeID", -1}, {"Shakedown", true}}).insert();
    auto* w = dynamic_cast<frmBattle*>(openWindow(win::frmBattle));
    ASSERT_TRUE(w);
    choose(child<QComboBox>(*w, "cboRace1"), "Arcturan League");
    EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
    choose(child<QComboBox>(*w, "cboFleet1"), "Shaking");
    EXPECT_EQ(rows(*w, "grdFleet1"), 1);
    EXPECT_EQ(w->statusBar()->currentMessage(), "Fleet 1: 2 ships are not listed: a crew grade outside the grade table (2 on shakedown)");
    choose(child<QComboBox>(*w, "cboFleet1"), "Home");
    EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
}

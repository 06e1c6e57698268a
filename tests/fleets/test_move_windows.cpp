// The movement window and the interaction window offscreen, and the impulse command around them.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/services.h"
#include "core/textlog.h"
#include "core/ui/confirm.h"
#include "core/ui/windowregistry.h"
#include "fleets/impulse.h"
#include "fleets/movement.h"
#include "fleets/movement_fixture.h"
#include "fleets/ui/frmCompareFleets.h"
#include "fleets/ui/frmFleetMove.h"
#include "fleets/ui/movewindows.h"
#include "support/access.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "fleets/fleetchoices.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;
namespace build = test::build;

class MoveWindow : public test::MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        start = system(1, "Sol");
        a = system(2, "Alpha");
        b = system(3, "Beta");
        auto wp = [&](long long sys) { return insert("WarpPoint", {{"SystemID", sys}}); };
        for (auto [from, to] : {std::pair{start, a}, std::pair{a, b}, std::pair{a, start}}) {
            const long long here = wp(from), there = wp(to);
            test::linkWarpPoints(db(), here, there);
            insert("RaceWPSurvey", {{"RaceID", race}, {"WarpPointID", there}, {"Explored", 1}});
        }
        first = fleet("First", start, 6, {{"ArrivalMessage", 1}});
        second = fleet("Second", start, 3);
        fleet("Base", start, 0, {{"ShowFleet", 6}});
        path(second, {a, 0});
    }
    void TearDown() override {
        for (QWidget* w : loadedForms()) w->close();
        resetServices();
        MoveTest::TearDown();
    }
    std::unique_ptr<frmFleetMove> open(long fleetID = 0) {
        OpenArgs args;
        args.fleetID = FleetId(fleetID);
        auto w = std::make_unique<frmFleetMove>(args);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    QListWidget* list(QWidget& w, const char* name) { return child<QListWidget>(w, name); }
    long long start = 0, a = 0, b = 0, first = 0, second = 0;
};

TEST_F(MoveWindow, ShowsTheDefaultRacesFirstFleetAndPlotsSavesAPath) {
    auto w = open();
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), QStringList({"First", "Second"}));
    EXPECT_EQ(w->nFleetID(), FleetId(first));
    EXPECT_EQ(child<QLineEdit>(*w, "txtLocation")->text(), "Sol");
    EXPECT_EQ(child<QLineEdit>(*w, "txtSpeed")->text(), "6");
    EXPECT_TRUE(child<QCheckBox>(*w, "chkMessage")->isChecked());
    EXPECT_EQ(items(list(*w, "lstOptions")), QStringList({"Alpha"}));
    EXPECT_EQ(list(*w, "lstOptions")->currentRow(), -1);
    click(*w, "cmdAdd");  // nothing chosen: nothing added
    EXPECT_EQ(list(*w, "lstMove")->count(), 0);
    list(*w, "lstOptions")->setCurrentRow(0);
    click(*w, "cmdAdd");
    EXPECT_EQ(items(list(*w, "lstOptions")), QStringList({"Beta", "Sol"}));
    EXPECT_EQ(list(*w, "lstOptions")->currentRow(), 0);
    click(*w, "cmdAdd");
    click(*w, "cmdPause");
    click(*w, "cmdRemove");
    click(*w, "cmdRemove");
    EXPECT_EQ(items(list(*w, "lstMove")), QStringList({"Alpha"}));
    EXPECT_EQ(items(list(*w, "lstOptions")), QStringList({"Beta", "Sol"}));
    click(*w, "cmdPause");
    list(*w, "lstOptions")->setCurrentRow(1);
    emit list(*w, "lstOptions")->itemDoubleClicked(list(*w, "lstOptions")->item(1));
    EXPECT_EQ(items(list(*w, "lstMove")), QStringList({"Alpha", "Pause", "Sol"}));
    child<QCheckBox>(*w, "chkPatrol")->setChecked(true);
    click(*w, "cmdSave");
    EXPECT_EQ(moves(first), (std::vector<std::pair<long, long>>{{1, a}, {2, 0}, {3, start}}));
    EXPECT_EQ(count("SELECT Patrol FROM Fleet WHERE FleetID = ?", {first}), 1);
    EXPECT_EQ(ui::storedConfirmation(w.get()), "Saved the moves of First (3 steps)");

    // Another fleet shows its stored path and the moves from its end; unsaved lines are dropped.
    auto* fleets = child<QComboBox>(*w, "cboFleets");
    fleets->setCurrentIndex(1);
    w->cboFleets_Click();
    EXPECT_EQ(items(list(*w, "lstMove")), QStringList({"Alpha", "Pause"}));
    EXPECT_EQ(items(list(*w, "lstOptions")), QStringList({"Beta", "Sol"}));
}

// From the keyboard: Alt+I lands on a chosen line of Moves Available, which Home and Space keep chosen
// and Add Move takes; Alt+F reaches the Fleet box.
TEST_F(MoveWindow, MovesAvailableIsPlottedFromTheKeyboard) {
    auto w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto alt = [&](Qt::Key key, const char* letter) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier, letter);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), &press);
        QApplication::processEvents();
    };
    alt(Qt::Key_F, "f");
    EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>(*w, "cboFleets"));
    alt(Qt::Key_I, "i");
    QListWidget* options = list(*w, "lstOptions");
    ASSERT_EQ(QApplication::focusWidget(), options);
    ASSERT_EQ(options->selectedItems().size(), 1);
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Space}) {
        QTest::keyClick(options, key);
        ASSERT_EQ(options->selectedItems().size(), 1) << key;
        EXPECT_EQ(options->selectedItems().front()->text(), "Alpha");
    }
    click(*w, "cmdAdd");
    EXPECT_EQ(items(list(*w, "lstMove")), QStringList({"Alpha"}));
}

// Opened from the fleet window on another race's fleet, it shows that race and fleet with the
// access the fleet window holds: no password asked, not the default race's first fleet.
TEST_F(MoveWindow, HandedARacesFleetWithItsAccessItShowsThatRaceAndFleet) {
    const long long zeth = build::race(db(), gameID).title("Zeth").hashedPassword("pz").insert();
    insert("RaceSysSurvey", {{"RaceID", zeth}, {"SystemID", start}, {"Name", "Zeth Prime"}});
    const long long raider = fleet("Raider", start, 4, {}, zeth);
    OpenArgs args;
    args.raceID = RaceId(zeth);
    args.fleetID = FleetId(raider);
    args.access = test::spaceMaster();
    frmFleetMove w(args);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Zeth");
    EXPECT_EQ(w.nRaceID(), RaceId(zeth));
    EXPECT_EQ(w.nFleetID(), FleetId(raider));
    EXPECT_EQ(child<QLineEdit>(w, "txtLocation")->text(), "Zeth Prime");
    EXPECT_EQ(child<QComboBox>(w, "cboFleets")->currentText(), "Raider");
    for (const auto& shown : dlg.shown) EXPECT_NE(shown.kind, "password") << shown.text;
}

// A race the user is not granted shows nothing of the race shown before, and Save reaches no fleet.
// A refused race is said and the window goes on showing the race before, box and fleets alike.
TEST_F(MoveWindow, ARefusedRaceKeepsTheRaceBeforeInBoxAndFleets) {
    setSpaceMasterMode(false);
    build::race(db(), gameID).title("Zeth").hashedPassword("pz").insert();
    auto w = open(second);
    ASSERT_EQ(w->nFleetID(), FleetId(second));
    auto* races = child<QComboBox>(*w, "cboRace");
    const QString before = races->currentText();
    const RaceId raceBefore = w->nRaceID();
    const QStringList fleetsBefore = items(child<QComboBox>(*w, "cboFleets"));
    races->setCurrentIndex(races->findText("Zeth"));
    dlg.passwords = {"wrong"};
    w->cboRace_Click();
    EXPECT_EQ(dlg.lastMessage(), vt::kNotAuthorisedFleets);
    EXPECT_EQ(races->currentText(), before);
    EXPECT_EQ(w->nRaceID(), raceBefore);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), fleetsBefore);
    EXPECT_EQ(w->nFleetID(), FleetId(second));
    // A race outside the game is refused the same way.
    races->addItem("Stray", 9999);
    races->setCurrentIndex(races->findText("Stray"));
    w->cboRace_Click();
    EXPECT_EQ(dlg.lastMessage(), vt::kNoMovementRace);
    EXPECT_EQ(w->nRaceID(), raceBefore);
    EXPECT_EQ(moves(second).size(), 2u);
}

// A race with no fleet is told how to make one rather than to pick from an empty list.
TEST_F(MoveWindow, SaveForARaceWithoutFleetsSaysHowToMakeOne) {
    db().execute("DELETE FROM Fleet");
    auto w = open();
    ASSERT_GE(child<QComboBox>(*w, "cboRace")->currentIndex(), 0);
    ASSERT_EQ(child<QComboBox>(*w, "cboFleets")->count(), 0);
    click(*w, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), vt::fleets::kNoFleetToMove);
}

TEST_F(MoveWindow, NoRecordOfFleetBindsToNoFleetAndSysDefenceMarksTheFleet) {
    auto w = open(second);
    EXPECT_EQ(w->nFleetID(), FleetId(second));
    // The race no longer knows the fleet's system.
    const long long lost = build::system(db(), gameID).number(9).insert().id;
    db().execute("UPDATE Fleet SET SystemID = ? WHERE FleetID = ?", {lost, first});
    auto* fleets = child<QComboBox>(*w, "cboFleets");
    fleets->setCurrentIndex(0);
    w->cboFleets_Click();
    EXPECT_EQ(dlg.lastMessage(), vt::fleets::kNoRecordOfFleet);
    EXPECT_EQ(w->nFleetID(), FleetId());
    // Save is greyed, and pressed anyway it reaches no fleet.
    auto* save = child<QPushButton>(*w, "cmdSave");
    EXPECT_FALSE(save->isEnabled());
    emit save->clicked();
    EXPECT_EQ(dlg.lastMessage(), vt::fleets::kSelectFleet);
    EXPECT_EQ(moves(second).size(), 2u) << "the fleet shown before keeps its path";
    click(*w, "cmdSysDefence");
    EXPECT_EQ(dlg.lastMessage(), vt::fleets::kNoFleetForSysDefence);

    fleets->setCurrentIndex(1);
    w->cboFleets_Click();
    dlg.answers = {Answer::Yes};
    click(*w, "cmdSysDefence");
    EXPECT_EQ(count("SELECT ShowFleet FROM Fleet WHERE FleetID = ?", {second}), 4);
    EXPECT_TRUE(moves(second).empty());
    EXPECT_EQ(child<QListWidget>(*w, "lstMove")->count(), 0);
}

// The map's tools are live only while a galactic map is open, and say why when greyed.
TEST_F(MoveWindow, MapToolsNeedAnOpenMap) {
    long centred = 0;
    services().centreMap = [&](SystemId systemID) { centred = systemID.value(); };
    services().windows["frmAltMap"] = [](const OpenArgs&) -> QWidget* { return nullptr; };
    auto w = open(first);
    for (const char* c : {"cmdGoto", "cmdOOB", "chkCentre"}) {
        EXPECT_FALSE(child<QWidget>(*w, c)->isEnabled()) << c;
        EXPECT_TRUE(child<QWidget>(*w, c)->toolTip().contains("open the galactic map")) << c;
    }
    QWidget map;
    map.setObjectName("frmAltMap");
    formLoad(&map, false);
    w->updateMapTools();
    EXPECT_TRUE(child<QPushButton>(*w, "cmdGoto")->isEnabled());
    click(*w, "cmdGoto");
    EXPECT_EQ(centred, start);
    formUnload(&map, false);

    // The system mapping window alone makes Go to Fleet live, and centres too.
    long oldCentred = 0;
    services().centreSystemMap = [&](SystemId systemID, bool) { oldCentred = systemID.value(); };
    QWidget oldMap;
    oldMap.setObjectName("frmMap");
    formLoad(&oldMap, false);
    w->updateMapTools();
    EXPECT_TRUE(child<QPushButton>(*w, "cmdGoto")->isEnabled());
    EXPECT_FALSE(child<QWidget>(*w, "chkCentre")->isEnabled());
    click(*w, "cmdGoto");
    EXPECT_EQ(oldCentred, start);
    formUnload(&oldMap, false);
}

TEST_F(MoveWindow, ImpulseRefreshesTheOpenWindowsAndOpensTheReport) {
    services().windows["frmCompareFleets"] = makeCompareFleetsWindow;
    auto* moves = makeFleetMoveWindow({});
    formLoad(moves);
    auto* w = qobject_cast<frmFleetMove*>(moves);
    ASSERT_NE(w, nullptr);
    auto* fleets = child<QComboBox>(*w, "cboFleets");
    fleets->setCurrentIndex(1);
    w->cboFleets_Click();
    dlg.answers = {Answer::Yes};
    nextImpulseCommand();  // impulse 1: speed 3 has no move
    EXPECT_EQ(currentGameImpulse(), 2);
    auto* report = qobject_cast<frmCompareFleets*>(findForm("frmCompareFleets"));
    ASSERT_NE(report, nullptr) << "the report pops up while the option is off";
    EXPECT_TRUE(child<QPlainTextEdit>(*report, "txtCF")->toPlainText().contains("IMPULSE 1"));
    dlg.answers = {Answer::Yes};
    nextImpulseCommand();  // impulse 2: Second moves to Alpha
    EXPECT_EQ(child<QLineEdit>(*w, "txtLocation")->text(), "Alpha");
    EXPECT_EQ(items(list(*w, "lstMove")), QStringList({"Pause"}));
    EXPECT_TRUE(child<QPlainTextEdit>(*report, "txtCF")->toPlainText().contains("IMPULSE 2"));
    // A failing impulse leaves the counter where it was.
    db().execute("CREATE TRIGGER fault BEFORE UPDATE ON Game BEGIN SELECT RAISE(ABORT, 'disk fault'); END");
    dlg.answers = {Answer::Yes};
    nextImpulseCommand();
    EXPECT_EQ(currentGameImpulse(), 3);
    EXPECT_EQ(at(second), a);
}

TEST_F(MoveWindow, InteractionWindowStoresItsOptionsAndShowsTheEnd) {
    db().execute("UPDATE Game SET CompareFleets = ?, Populations = 1 WHERE GameID = ?", {std::string("IMPULSE 1\r\nNo races have new messages"), gameID});
    frmCompareFleets w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.windowTitle(), "Fleet Movement Interactions");
    auto* text = child<QPlainTextEdit>(w, "txtCF");
    EXPECT_EQ(text->toPlainText(), "IMPULSE 1\nNo races have new messages");
    EXPECT_EQ(text->textCursor().position(), text->toPlainText().size() - 2);
    EXPECT_TRUE(child<QCheckBox>(w, "chkPopulations")->isChecked());
    click(w, "chkSensorNets");
    EXPECT_EQ(count("SELECT SensorNets FROM Game WHERE GameID = ?", {gameID}), 1);
    click(w, "chkSensorNets");
    click(w, "chkAppear");
    EXPECT_EQ(count("SELECT SensorNets * 10 + InteractionsOnly FROM Game WHERE GameID = ?", {gameID}), 1);
}

// Opened from the menu before any impulse of the month, the window is empty and the caret stays at
// the start; it follows the next impulse's block and the month's end, which empties the report.
TEST_F(MoveWindow, InteractionWindowIsEmptyBeforeTheMonthsFirstImpulseAndFollowsTheReport) {
    frmCompareFleets w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* text = child<QPlainTextEdit>(w, "txtCF");
    EXPECT_EQ(text->toPlainText(), "");
    EXPECT_EQ(text->textCursor().position(), 0);
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(nextImpulseCommand());
    QApplication::processEvents();
    EXPECT_TRUE(text->toPlainText().contains("IMPULSE 1")) << text->toPlainText().toStdString();
    runAction("month", [&] {
        db().execute("UPDATE Game SET CompareFleets = '' WHERE GameID = ?", {gameID});
        clearEntries(db(), TextLog::CompareFleets, gameID);
    });
    QApplication::processEvents();
    EXPECT_EQ(text->toPlainText(), "");
}

// Shown, neither window is wider than a 1600 x 1000 screen and no caption is cut. With
// VT_LOOK_DIR set, pictures of both go into that folder for a look at them.
TEST_F(MoveWindow, ShownTheyFitAndNoCaptionIsCut) {
    const long long zeth = build::race(db(), gameID).title("Zeth").insert();
    db().execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name) VALUES (?, ?, 'Zsol')", {zeth, start});
    fleet("Raiders", start, 6, {}, zeth);
    dlg.answers = {Answer::Yes};
    ASSERT_TRUE(nextImpulseCommand());
    auto w = open(second);
    frmCompareFleets c;
    c.setAttribute(Qt::WA_DeleteOnClose, false);
    for (QWidget* window : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(&c)}) {
        window->show();
        QApplication::processEvents();
        EXPECT_LE(window->frameGeometry().width(), 1600);
        EXPECT_LE(window->frameGeometry().height(), 1000);
        for (auto* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(window)) continue;
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
        }
        if (const QByteArray dir = qgetenv("VT_LOOK_DIR"); !dir.isEmpty())
            window->grab().save(QString::fromUtf8(dir) + "/" + window->objectName() + ".png");
    }
}

}  // namespace
}  // namespace vt::ui

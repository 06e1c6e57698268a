// The shipyard windows offscreen: the complexes window with its task panel and grid, the task
// editor, the construction history and analysis windows, Print All, and the fleet window's
// Shipyard command.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <tuple>

#include "core/action.h"
#include "core/ui/windowprep.h"
#include "economy/ui/frmEconomics.h"
#include "economy/ui/install.h"
#include "core/ui/confirm.h"
#include "core/ui/mainmenu.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "fleets/ui/frmFleets.h"
#include "reports/engine.h"
#include "shipyards/history.h"
#include "shipyards/ui/frmBuilding.h"
#include "shipyards/ui/frmConHistory.h"
#include "shipyards/ui/frmEditShipyardTask.h"
#include "shipyards/ui/frmShipyard.h"
#include "shipyards/ui/install.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "yard_fixture.h"
#include "support/access.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;

class YardWindow : public test::YardTest {
protected:
    template <class W, class... A>
    std::unique_ptr<W> open(A&&... args) {
        auto w = std::make_unique<W>(std::forward<A>(args)...);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    double number(const std::string& sql, const Params& ps = {}) { return db().scalar(sql, ps).toDoubleOr(0); }
    // A new build as the referee and a player name it: its ship, its fleet, the first of its class.
    static void nameAbleTwoForTheHomeFleet(frmShipyard& w) {
        child<QLineEdit>(w, "txtShip")->setText("Able Two");
        emit child<QLineEdit>(w, "txtShip")->textEdited("Able Two");
        auto* fleet = child<QComboBox>(w, "cboFleet");
        fleet->setCurrentIndex(fleet->findText("Home Fleet"));
        emit fleet->activated(fleet->currentIndex());
        click(w, "chkFirst");
    }
};

TEST_F(YardWindow, OpensOnTheRacesComplexAndAddsATask) {
    auto w = open<frmShipyard>(OpenArgs{});
    EXPECT_EQ(w->windowTitle(), "Shipyard Complexes");
    EXPECT_EQ(child<QComboBox>(*w, "cboRace")->currentText(), "Terrans");
    EXPECT_EQ(child<QComboBox>(*w, "cboShipyard")->currentText(), "Home Yards");
    EXPECT_EQ(child<QLineEdit>(*w, "txtSY")->text(), "3");
    EXPECT_EQ(child<QLineEdit>(*w, "txtCC")->text(), "7.5");
    EXPECT_EQ(child<QLineEdit>(*w, "txtSCSystem")->text(), "Sol");
    EXPECT_EQ(child<QComboBox>(*w, "cboTaskType")->currentText(), "Build");
    EXPECT_EQ(child<QLineEdit>(*w, "txtCost")->text(), "100.0");
    EXPECT_FALSE(child<QWidget>(*w, "TaskFrame")->isHidden());
    nameAbleTwoForTheHomeFleet(*w);
    EXPECT_EQ(child<QLineEdit>(*w, "txtCost")->text(), "120.0");
    click(*w, "cmdTask");
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 1);
    EXPECT_EQ(storedConfirmation(w.get()), "Added task Build Alpha at Home Yards");
    auto* grid = child<QTableView>(*w, "grdTaskGrid");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Build Alpha");
    EXPECT_EQ(grid->model()->index(0, 6).data().toString(), "Home Fleet");
    // The rate buttons act on the selected task and keep it selected. The player's task already
    // has the rate Add Task gave it: his rise past it is refused, his fall made and taken back.
    grid->selectRow(0);
    click(*w, "cmdModify");
    EXPECT_EQ(dlg.lastMessage(), shipyards::rateAboveYard(2));
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 2);
    click(*w, "cmdModifyDown");
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 1);
    EXPECT_EQ(child<QLineEdit>(*w, "txtCC")->text(), "6.5");
    // Every stored change says so at the window's foot.
    EXPECT_EQ(storedConfirmation(w.get()), "Lowered the rate of Build Alpha - Able Two");
    click(*w, "cmdModify");
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 2);
    EXPECT_EQ(currentId(*grid->selectionModel()).value_or(0), number("SELECT TaskID FROM ShipyardTask"));
    EXPECT_EQ(child<QLineEdit>(*w, "txtCC")->text(), "5.5");
    EXPECT_EQ(storedConfirmation(w.get()), "Raised the rate of Build Alpha - Able Two");
    click(*w, "cmdDF");
    EXPECT_EQ(storedConfirmation(w.get()), "Set the default fleet of Home Yards to Home Fleet");
    dlg.answers = {Answer::No};
    click(*w, "cmdDelTask");
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 1);
    EXPECT_EQ(storedConfirmation(w.get()), "Set the default fleet of Home Yards to Home Fleet");
    dlg.answers = {Answer::Yes};
    click(*w, "cmdDelTask");
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    EXPECT_EQ(storedConfirmation(w.get()), "Deleted task Build Alpha - Able Two");
}

// The repair of a ship whose fleet stands away, set up in the window: the complex fleet chosen
// away fills the Repair lists with the damaged ships there, each under its whole name; Add Task
// asks about the ship away, No adds nothing and Yes adds the task at the complex.
TEST_F(YardWindow, AComplexFleetChosenAwayOffersItsDamagedShipsAndAddTaskAsks) {
    const test::BuiltFleet away = test::build::fleet(db(), race).name("Far Fleet").at(far).ship(alpha, "VasClass1 Escort 002").ship(alpha, "VasClass1 Escort 003").insert();
    db().execute("UPDATE Ship SET RepairCost = 12.5, DamagedHull = 3 WHERE FleetID = ?", {away.id});
    const long long empty = test::build::system(db(), gameID).number(3).surveyedBy(race, "Void").insert().id;
    test::build::fleet(db(), race).name("Bare Fleet").at(empty).insert();
    auto w = open<frmShipyard>(OpenArgs{});
    w->show();
    QApplication::processEvents();  // the notices of the rows written above
    auto choose = [&](const char* list, const QString& text) {
        auto* c = child<QComboBox>(*w, list);
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << list << " " << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    // First a fleet where the race has no ship: nothing on offer, the Ship Name box first shown
    // empty. Then the complex's own fleet: the ships at the yard.
    choose("cboComplexFleet", "Bare Fleet");
    choose("cboTaskType", "Repair");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboClass")), QStringList());
    EXPECT_EQ(items(child<QComboBox>(*w, "cboShip")), QStringList());
    choose("cboComplexFleet", "Yard Fleet");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboClass")), QStringList({"Alpha", "Dockyard"}));
    EXPECT_EQ(items(child<QComboBox>(*w, "cboShip")), QStringList({"Able"}));
    choose("cboComplexFleet", "Far Fleet");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboClass")), QStringList({"Alpha"}));
    auto* ship = child<QComboBox>(*w, "cboShip");
    EXPECT_EQ(items(ship), QStringList({"VasClass1 Escort 002", "VasClass1 Escort 003"}));
    choose("cboShip", "VasClass1 Escort 003");
    QApplication::processEvents();
    EXPECT_EQ(ship->currentText(), "VasClass1 Escort 003");
    // The box is wide enough for the whole name, so two ships of one class differ.
    EXPECT_GE(ship->width(), ship->fontMetrics().horizontalAdvance("VasClass1 Escort 003") + 24);
    EXPECT_EQ(child<QLineEdit>(*w, "txtCost")->text(), "12.50");
    const std::string question =
        "Selected ship belongs to a fleet which is not in same system as the shipyard. Do you still wish to proceed?";
    dlg.answers = {Answer::No};
    click(*w, "cmdTask");
    EXPECT_EQ(dlg.lastShown().text, question);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 0);
    dlg.answers = {Answer::Yes};
    click(*w, "cmdTask");
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask WHERE ShipID = ? AND TaskTypeID = 4 AND SystemID = ?", {away.ships[1], sol}), 1);
    EXPECT_EQ(storedConfirmation(w.get()), "Added task Repair Alpha at Home Yards");
}

// A complex's module counts are the referee's: greyed for the race's player, whose Save stores
// the name and keeps the counts as stored; a command of his with other counts is refused with
// nothing written. The referee's Save stores the counts the panel shows.
TEST_F(YardWindow, TheModuleCountsAreStoredByTheRefereeOnly) {
    const auto counts = [&] {
        return value("SELECT Modules || ',' || Mobiles || ',' || Machines FROM Shipyards WHERE ShipyardID = ?", {complex}).toText();
    };
    ASSERT_EQ(counts(), "0,0,0");
    {
        test::playerOf(race);
        auto w = open<frmShipyard>(OpenArgs{});
        ASSERT_EQ(child<QLineEdit>(*w, "txtSY")->text(), "3");
        ASSERT_EQ(w->refereeBoxes().size(), 3u);
        for (QWidget* box : w->refereeBoxes()) EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        child<QComboBox>(*w, "cboShipyard")->setEditText("Old Yards");
        click(*w, "cmdUpdate");
        EXPECT_EQ(value("SELECT ShipyardName FROM Shipyards WHERE ShipyardID = ?", {complex}).toText(), "Old Yards");
        EXPECT_EQ(counts(), "0,0,0");
    }
    // Each count is the referee's, named here as the panel names it.
    for (const auto& [modules, mobiles, machines, label] :
         {std::tuple{3, 0, 0, "Shipyards"}, std::tuple{0, 2, 0, "Mobile Shipyards"}, std::tuple{0, 0, 1, "Machine Shops"}}) {
        shipyards::SaveComplex byPlayer{test::playerOf(race), ShipyardId(static_cast<int32_t>(complex)), "Old Yards", modules, mobiles, machines,
                                        false, FleetId(static_cast<int32_t>(yardFleet))};
        EXPECT_EQ(run(byPlayer).refusal, std::string("Only the Space Master may change ") + label);
        EXPECT_EQ(counts(), "0,0,0");
    }
    {
        test::spaceMaster();
        auto w = open<frmShipyard>(OpenArgs{});
        for (QWidget* box : w->refereeBoxes()) EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        click(*w, "cmdUpdate");
        EXPECT_EQ(counts(), "3,0,0");
    }
}

// A new task's cost, spaces and rate are greyed for the race's player, whose task takes the
// figures they show; the referee types them.
TEST_F(YardWindow, APlayersTaskTakesTheFiguresItsGreyedBoxesShow) {
    {
        test::playerOf(race);
        auto w = open<frmShipyard>(OpenArgs{});
        ASSERT_EQ(w->taskFigureBoxes().size(), 3u);
        for (QWidget* box : w->taskFigureBoxes()) EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        nameAbleTwoForTheHomeFleet(*w);
        const std::string shown = child<QLineEdit>(*w, "txtCost")->text().toStdString() + " " +
                                  child<QLineEdit>(*w, "txtSpaces")->text().toStdString() + " " +
                                  child<QLineEdit>(*w, "txtRate")->text().toStdString();
        EXPECT_EQ(shown, "120.0 30 2");
        click(*w, "cmdTask");
        EXPECT_EQ(value("SELECT printf('%.1f %g %g', Cost, TotalSpaces, BuildRate) FROM ShipyardTask").toText(), shown);
    }
    test::spaceMaster();
    auto w = open<frmShipyard>(OpenArgs{});
    for (QWidget* box : w->taskFigureBoxes()) EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
}

// The caption carries the economics window's remaining funds only while both show one race:
// another race chosen here drops them, and they come back with a race the economics window shows.
TEST_F(YardWindow, TheCaptionCarriesTheFundsOfTheRaceShownOnly) {
    setSpaceMasterMode(true);
    test::insertRow(db(), "EconomicTurns", {{"RaceID", race}, {"StartingBalance", 400.0}});
    test::insertRow(db(), "EconomicTurns", {{"RaceID", other}, {"StartingBalance", 80.0}});
    installEconomyWindows();
    frmEconomics economics;
    ASSERT_EQ(economics.raceShown(), race);
    auto w = open<frmShipyard>(OpenArgs{});
    EXPECT_EQ(w->windowTitle().toStdString(), "Shipyard Complexes:      Remaining Funds this Turn:  400.00 MC (Terrans)");
    auto choose = [](QComboBox* races, long long r) {
        races->setCurrentIndex(races->findData(static_cast<int>(r)));
        emit races->activated(races->currentIndex());
    };
    choose(child<QComboBox>(*w, "cboRace"), other);
    ASSERT_EQ(w->panel().nRaceID, RaceId(other));
    EXPECT_EQ(w->windowTitle(), "Shipyard Complexes");
    choose(child<QComboBox>(economics, "cboRace"), other);
    EXPECT_EQ(w->windowTitle().toStdString(), "Shipyard Complexes:      Remaining Funds this Turn:  80.00 MC (Zeth)");
}

// A build's fields are reached by a letter each (the label's, or the tick box's own), and the
// planetary industry tick is the complex's again when the window reopens on it.
TEST_F(YardWindow, ABuildsFieldsHaveLettersAndThePlanetaryTickStays) {
    {
        auto w = open<frmShipyard>(OpenArgs{});
        EXPECT_FALSE(mnemonicOf(child<QCheckBox>(*w, "chkPlanet")->text()).isNull());
        for (const char* field : {"cboTaskType", "cboClass", "txtShip", "cboFleet", "txtNum", "txtRate"}) {
            const auto labels = w->findChildren<QLabel*>();
            const bool lettered = std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
                return l->buddy() && l->buddy()->objectName() == field && !mnemonicOf(l->text()).isNull();
            });
            EXPECT_TRUE(lettered) << field;
        }
        // Shown, the letters are the ones the README's walk names, one control each: the buttons
        // without a letter of their own (Edit Task, Print All) take none of them.
        w->show();
        QApplication::processEvents();
        const std::pair<const char*, QChar> named[] = {{"chkPlanet", 'Y'}, {"lblTaskType", 'T'}, {"lblClass", 'U'}, {"lblShip", 'P'}, {"lblFleet", 'F'}};
        for (const auto& [control, letter] : named) {
            QWidget* c = w->findChild<QWidget*>(control);
            ASSERT_TRUE(c) << control;
            const QString text = qobject_cast<QLabel*>(c) ? qobject_cast<QLabel*>(c)->text() : qobject_cast<QAbstractButton*>(c)->text();
            EXPECT_EQ(mnemonicOf(text), letter) << control << " " << text.toStdString();
            for (auto* b : w->findChildren<QAbstractButton*>()) {
                if (b != c && b->isVisibleTo(w.get())) {
                    EXPECT_NE(mnemonicOf(b->text()), letter) << b->objectName().toStdString();
                }
            }
        }
        click(*w, "chkPlanet");
        nameAbleTwoForTheHomeFleet(*w);
        click(*w, "cmdTask");
        ASSERT_EQ(number("SELECT COUNT(*) FROM ShipyardTask WHERE PlanetaryBuild = 1"), 1);
    }
    auto again = open<frmShipyard>(OpenArgs{});
    EXPECT_TRUE(child<QCheckBox>(*again, "chkPlanet")->isChecked());
}

TEST_F(YardWindow, TaskKindsShowTheirControls) {
    const long long wasp = test::expendable(db(), "Wasp", 1);
    const long long mine = test::expendable(db(), "Mine", 3);
    for (long long e : {wasp, mine})
        test::insertRow(db(), "RaceTech", {{"RaceID", race}, {"TechID", value("SELECT TechSystemID FROM Expendables WHERE ExpendID = ?", {e})}});
    auto w = open<frmShipyard>(OpenArgs{});
    w->show();
    auto* kind = child<QComboBox>(*w, "cboTaskType");
    kind->setCurrentIndex(kind->findText("Small Craft"));
    emit kind->activated(kind->currentIndex());
    EXPECT_FALSE(child<QWidget>(*w, "cboSC")->isHidden());
    EXPECT_FALSE(child<QWidget>(*w, "txtNum")->isHidden());
    EXPECT_TRUE(child<QWidget>(*w, "txtShip")->isHidden());
    EXPECT_EQ(child<QLabel>(*w, "lblSC")->text(), "SC and Fighters");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboSC")), QStringList({"Wasp"}));
    EXPECT_EQ(child<QLineEdit>(*w, "txtNum")->text(), "1");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboShip")).value(0), "Assign to System");
    kind->setCurrentIndex(kind->findText("Refit"));
    emit kind->activated(kind->currentIndex());
    EXPECT_FALSE(child<QWidget>(*w, "cboRefit")->isHidden());
    EXPECT_EQ(items(child<QComboBox>(*w, "cboRefit")), QStringList({"Beta"}));
    click(*w, "cmdRefit");
    EXPECT_FALSE(child<QWidget>(*w, "txtRefit")->isHidden());
    EXPECT_TRUE(child<QWidget>(*w, "grdTaskGrid")->isHidden());
    w->close();
}

TEST_F(YardWindow, AnotherWindowsTasksShowAtOnce) {
    auto w = open<frmShipyard>(OpenArgs{});
    runAction("other", [&] { task(1, 2, {{"TaskDescription", "Build Elsewhere"}}); });
    test::refreshWindows();
    EXPECT_EQ(child<QTableView>(*w, "grdTaskGrid")->model()->rowCount(), 1);
    EXPECT_EQ(child<QLineEdit>(*w, "txtCC")->text(), "5.5");
}

// The race's tech level raised elsewhere (the month's end) reaches the tech level box and the
// capacities, as a window opened afresh shows them.
TEST_F(YardWindow, ATechLevelRaisedElsewhereShowsAtOnce) {
    auto w = open<frmShipyard>(OpenArgs{});
    ASSERT_EQ(child<QLineEdit>(*w, "txtTL")->text(), "0");
    runAction("month", [&] { db().execute("UPDATE Race SET TechLevel = 3 WHERE RaceID = ?", {Variant(race)}); });
    test::refreshWindows();
    auto fresh = open<frmShipyard>(OpenArgs{});
    EXPECT_EQ(child<QLineEdit>(*w, "txtTL")->text(), "3");
    for (const char* box : {"txtCC", "txtRC", "txtAC", "txtRFC"})
        EXPECT_EQ(child<QLineEdit>(*w, box)->text(), child<QLineEdit>(*fresh, box)->text()) << box;
    EXPECT_NE(child<QLineEdit>(*w, "txtCC")->text(), "7.5");
}

// Tasks and history rows added elsewhere (the complexes window, the month's end) show at once.
TEST_F(YardWindow, HistoryAndAnalysisWindowsFollowNewTasks) {
    test::insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 5}, {"Description", "Build Alpha"}, {"Cost", 100}});
    task(1, 2, {{"ClassID", alpha}});
    OpenArgs a;
    a.raceID = RaceId(static_cast<long>(race));
    auto h = open<frmConHistory>(a);
    auto b = open<frmBuilding>();
    auto* history = child<QTableView>(*h, "grdTaskGrid");
    auto* stats = child<QTableView>(*b, "grdRaceStats");
    ASSERT_EQ(history->model()->rowCount(), 5);
    ASSERT_EQ(stats->model()->index(0, 1).data().toString(), "1");
    runAction("elsewhere", [&] {
        task(1, 2, {{"ClassID", alpha}});
        test::insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 6}, {"Description", "Build Alpha"}, {"Cost", 100}});
    });
    test::refreshWindows();
    EXPECT_EQ(history->model()->rowCount(), 9);
    EXPECT_EQ(history->model()->index(4, 0).data().toString(), "Turn 6");
    EXPECT_EQ(stats->model()->index(0, 1).data().toString(), "2");
}

TEST_F(YardWindow, TaskEditorSavesCheckedValuesOnly) {
    const long long t = task(1, 2, {{"TotalSpaces", 10}, {"UnitName", "Old"}, {"FleetID", homeFleet.id}});
    frmEditShipyardTask e(TaskId(t), test::spaceMaster());
    EXPECT_TRUE(e.completedBox()->isEnabled());
    EXPECT_EQ(e.windowTitle(), "Edit Shipyard Task");
    EXPECT_EQ(child<QComboBox>(e, "cboFleet")->currentText(), "Home Fleet");
    child<QLineEdit>(e, "txtRate")->setText("2,5");
    click(e, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), "Build rate must be a number from 0 to 3.4e+38: below 0 the task would give its complex capacity and undo its own work");
    EXPECT_EQ(e.result(), 0);
    // Beyond the task's size and the complex's free capacity: the editor's override.
    child<QLineEdit>(e, "txtRate")->setText("12.5");
    child<QLineEdit>(e, "txtName")->setText("Fresh");
    click(e, "cmdSave");
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 12.5);
}

// The player's editor greys the completed spaces and says why; a rate above what his yards give
// the task is refused with the figure they give, the row unchanged.
TEST_F(YardWindow, APlayersTaskEditorGreysTheCompletedSpaces) {
    const long long t = task(1, 2, {{"TotalSpaces", 10}, {"UnitName", "Old"}, {"FleetID", homeFleet.id}});
    frmEditShipyardTask e(TaskId(t), test::playerOf(race));
    EXPECT_FALSE(e.completedBox()->isEnabled());
    EXPECT_EQ(e.completedBox()->toolTip(), "Greyed: only the Space Master may change the completed spaces");
    child<QLineEdit>(e, "txtRate")->setText("12.5");
    click(e, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), shipyards::rateAboveYard(2));
    EXPECT_EQ(e.result(), 0);
    child<QLineEdit>(e, "txtRate")->setText("1.5");
    click(e, "cmdSave");
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(number("SELECT BuildRate FROM ShipyardTask"), 1.5);
}

TEST_F(YardWindow, HistoryAndAnalysisWindowsShowTheRace) {
    test::insertRow(db(), "ConHistory", {{"RaceID", race}, {"Turn", 5}, {"Description", "Build Alpha"}, {"Cost", 100}});
    OpenArgs a;
    a.raceID = RaceId(static_cast<long>(race));
    auto h = open<frmConHistory>(a);
    auto* grid = child<QTableView>(*h, "grdTaskGrid");
    ASSERT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Turn 5");
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), "100");
    // Handed another race without its access: its password is asked, and refused shows nothing.
    test::insertRow(db(), "ConHistory", {{"RaceID", other}, {"Turn", 6}, {"Description", "Build Zeth"}, {"Cost", 50}});
    OpenArgs theirs;
    theirs.raceID = RaceId(static_cast<int32_t>(other));
    dlg.passwords = {"wrong"};
    auto refused = open<frmConHistory>(theirs);
    auto* none = child<QTableView>(*refused, "grdTaskGrid");
    ASSERT_EQ(none->model()->rowCount(), 1);
    EXPECT_TRUE(none->model()->index(0, 0).data().toString().isEmpty());
    task(1, 2, {{"ClassID", alpha}});
    auto b = open<frmBuilding>();
    EXPECT_EQ(child<QComboBox>(*b, "cboRace")->currentText(), "Terrans");
    auto* stats = child<QTableView>(*b, "grdRaceStats");
    ASSERT_EQ(stats->model()->rowCount(), 1);
    EXPECT_EQ(stats->model()->index(0, 1).data().toString(), "1");
    // Another race without its password is refused: the box stays on the race whose figures show.
    auto* races = child<QComboBox>(*b, "cboRace");
    dlg.passwords = {"wrong"};
    emit races->activated(races->findText("Zeth"));
    EXPECT_EQ(dlg.lastMessage(), shipyards::kAnalysisRefused);
    EXPECT_EQ(races->currentText(), "Terrans");
    EXPECT_EQ(stats->model()->rowCount(), 1);
}

// The referee with no race chosen yet: History opens on an empty list, with no refusal that
// would tell him he may not look.
TEST_F(YardWindow, HistoryWithNoRaceChosenOpensEmptyWithoutARefusal) {
    setLoggedOnRace(RaceId(0));
    const RaceAccess referee = test::spaceMaster();
    OpenArgs none;
    none.access = referee;
    auto h = open<frmConHistory>(none);
    auto* grid = child<QTableView>(*h, "grdTaskGrid");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_TRUE(grid->model()->index(0, 0).data().toString().isEmpty());
    EXPECT_TRUE(dlg.messages().empty()) << dlg.messages().front();
}

// Sys Items opens the system items window on the system of the complex shown; with no race, and
// so no complex, chosen it opens on no system. An open one only comes forward and keeps its own.
TEST_F(YardWindow, SysItemsOpensTheItemsWindowOnTheComplexsSystem) {
    EXPECT_FALSE(open<frmShipyard>(OpenArgs{})->findChild<QPushButton*>("cmdSI")->isEnabled());  // no such window
    std::vector<SystemId> made;
    installWindow(win::frmSystemExp, [&made](const OpenArgs& a) -> QWidget* {
        made.push_back(a.systemID);
        auto* items = new QWidget(nullptr, Qt::Window);
        items->setObjectName(win::frmSystemExp);
        formLoad(items, false);
        return items;
    });
    auto closeItems = [] {
        QWidget* items = findForm(win::frmSystemExp);
        ASSERT_TRUE(items);
        unloadForm(items);
        delete items;
    };

    auto w = open<frmShipyard>(OpenArgs{});
    ASSERT_EQ(child<QComboBox>(*w, "cboShipyard")->currentText(), "Home Yards");
    EXPECT_TRUE(child<QPushButton>(*w, "cmdSI")->isEnabled());
    click(*w, "cmdSI");
    EXPECT_EQ(made, std::vector<SystemId>{SystemId(static_cast<int32_t>(sol))});
    EXPECT_TRUE(findForm(win::frmSystemExp)->isVisible());
    click(*w, "cmdSI");
    EXPECT_EQ(made.size(), 1U);
    closeItems();

    setLoggedOnRace(RaceId(0));
    auto none = open<frmShipyard>(OpenArgs{});
    ASSERT_EQ(child<QComboBox>(*none, "cboRace")->currentIndex(), -1);
    EXPECT_TRUE(child<QPushButton>(*none, "cmdSI")->isEnabled());
    click(*none, "cmdSI");
    ASSERT_EQ(made.size(), 2U);
    EXPECT_FALSE(made.back());
    EXPECT_TRUE(dlg.messages().empty()) << dlg.messages().front();
    closeItems();
}

TEST_F(YardWindow, PrintAllWritesEveryTaskOfTheRace) {
    task(1, 2, {{"TaskDescription", "Build Alpha"}, {"UnitName", "Alpha 001"}});
    dlg.answers = {Answer::Yes};
    const auto pdf = dir / "yards.pdf";
    reports::PdfFileOutput out(pdf.string());
    reports::setReportOutput(&out);
    auto w = open<frmShipyard>(OpenArgs{});
    click(*w, "cmdPrint");
    reports::setReportOutput(nullptr);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(dlg.sawText("Do you want to view the information before printing?"));
}

TEST_F(YardWindow, FleetWindowSendsSelectedShipsToTheYard) {
    installShipyardWindows();
    db().execute("UPDATE Ship SET RepairCost = 10, DamagedHull = 2 WHERE ShipID = ?", {homeFleet.ships[0]});
    OpenArgs a;
    a.raceID = RaceId(static_cast<long>(race));
    auto f = std::make_unique<frmFleets>(a);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* fleets = child<QComboBox>(*f, "cboFleets");
    fleets->setCurrentIndex(fleets->findText("Home Fleet"));
    emit fleets->activated(fleets->currentIndex());
    auto* ships = child<QListWidget>(*f, "lstShips");
    ASSERT_GT(ships->count(), 0);
    ships->item(0)->setSelected(true);
    EXPECT_TRUE(child<QPushButton>(*f, "cmdShipyard")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*f, "cmdXO")->isEnabled());  // until the ordnance rules are installed
    click(*f, "cmdShipyard");
    EXPECT_EQ(dlg.lastShown().title, "Shipyard Summary");
    EXPECT_EQ(number("SELECT TaskTypeID FROM ShipyardTask WHERE ShipID = ?", {homeFleet.ships[0]}), 4);

    // With no ship chosen the month's expenditure is worked again and the summary box is empty.
    db().execute("UPDATE EconomicTurns SET Construction = 999 WHERE RaceID = ?", {race});
    ships->clearSelection();
    dlg.clear();
    click(*f, "cmdShipyard");
    EXPECT_EQ(dlg.lastShown().title, "Shipyard Summary");
    EXPECT_EQ(dlg.lastShown().text, "");
    EXPECT_EQ(dlg.messages().size(), 1u);
    EXPECT_EQ(number("SELECT COUNT(*) FROM ShipyardTask"), 1);
    EXPECT_EQ(number("SELECT Construction FROM EconomicTurns WHERE RaceID = ?", {race}),
              number("SELECT COALESCE(SUM(Cost), 0) FROM ConHistory WHERE RaceID = ? AND Turn = ?", {race, game().nGameTurn}));
    EXPECT_NE(number("SELECT Construction FROM EconomicTurns WHERE RaceID = ?", {race}), 999);
}

}  // namespace
}  // namespace vt::ui

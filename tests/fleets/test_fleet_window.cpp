// The fleet window offscreen: race access, views, tree and reorganisation.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <set>
#include <iostream>

#include <sqlite3.h>

#include "core/access.h"
#include "fleets/fleetchoices.h"
#include "fleets/organise.h"
#include "core/numberbox.h"
#include "core/ui/confirm.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/stepbox.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "support/currentgame.h"
#include <QLineEdit>
#include <QScrollBar>
#include "fleets/ui/frmFleetMove.h"
#include "fleets/ui/frmFleets.h"
#include "fleets/ui/frmFleetNotes.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;
namespace build = test::build;

class FleetWindow : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Terrans").insert();
        locked = build::race(db(), gameID).title("Zeth").hashedPassword("secret").insert();
        sys = build::system(db(), gameID).surveyedBy(race, "Sol").surveyedBy(locked, "Zsol").insert().id;
        const long long design = build::design(db(), race).insert();
        cls = build::shipClass(db(), design).name("Kestrel").insert();
        main = build::fleet(db(), race).name("Main").at(sys).ship(cls, "A", {{"CrewGradeID", 4}}).ship(cls, "B", {{"CrewGradeID", 4}}).insert().id;
        sub = build::fleet(db(), race).name("Picket").at(sys).set("HigherFleetID", main).ship(cls, "C", {{"CrewGradeID", 4}}).insert().id;
        build::fleet(db(), locked).name("Hidden").at(sys).insert();
        setLoggedOnRace(RaceId(race));
        setLoggedOnRaceTitle("Terrans");
    }
    std::unique_ptr<frmFleets> open() {
        auto w = std::make_unique<frmFleets>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    long long gameID = 0, race = 0, locked = 0, sys = 0, cls = 0, main = 0, sub = 0;
};

TEST_F(FleetWindow, DefaultRaceShowsItsFirstFleetAndARefusedRaceSaysWhyAndKeepsTheRaceShown) {
    auto w = open();
    EXPECT_EQ(w->nRaceID(), RaceId(race));
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), QStringList({"Main", "Picket"}));
    EXPECT_EQ(w->nFleetID(), FleetId(main));
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 2);
    // Combine offers another fleet first, not the one shown; its button saves the combination.
    EXPECT_EQ(child<QComboBox>(*w, "cboCombine")->currentText(), "Picket");
    EXPECT_EQ(child<QPushButton>(*w, "cmdSaveCombine")->text().remove('&'), "Save");
    EXPECT_EQ(child<QPushButton>(*w, "cmdSaveCombine")->toolTip(), "Save combination of fleets");
    EXPECT_FALSE(child<QLineEdit>(*w, "txtSupplyStatus")->text().isEmpty());

    dlg.passwords = {"wrong"};
    auto* races = child<QComboBox>(*w, "cboRace");
    races->setCurrentIndex(races->findText("Zeth"));
    w->cboRace_Click();
    // Refused, saying why: the box goes back to the race shown, whose fleets stay under its name.
    EXPECT_EQ(dlg.lastMessage(), vt::kNotAuthorisedFleets);
    EXPECT_EQ(races->currentData().toInt(), race);
    EXPECT_EQ(w->nRaceID(), RaceId(race));
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), QStringList({"Main", "Picket"}));
    EXPECT_EQ(w->nFleetID(), FleetId(main));
}

// "Monthly" is the game's Round of the fleet's maintenance to one place, shown plain: two ships of
// 2.675 give 5.35, whose single precision lies below the half (5.3); a fleet with no ship shows 0.
TEST_F(FleetWindow, MonthlyMaintenanceIsTheRoundedFigureShownPlain) {
    db().execute("update ShipClass set MaintenanceCost = 2.675 where ShipClassID = ?", {Variant(cls)});
    db().execute("update Fleet set ReadinessID = (select ReadinessID from ReadinessState where Modifier = 1 limit 1) "
                 "where FleetID = ?", {Variant(main)});
    auto w = open();
    ASSERT_EQ(w->nFleetID(), FleetId(main));
    EXPECT_EQ(child<QLineEdit>(*w, "txtMaint")->text(), "5.3");
    db().execute("delete from Ship where FleetID = ?", {Variant(main)});
    w = open();
    EXPECT_EQ(child<QLineEdit>(*w, "txtMaint")->text(), "0");
}

// The filter button's tooltip says the filter its caption shows, after each press and when a race
// with a stored filter is shown.
// The fleet's commands on its ships say on the window's foot what they did, as Save does.
TEST_F(FleetWindow, FleetCommandsSayOnTheFootWhatTheyDid) {
    auto w = open();
    ASSERT_EQ(w->nFleetID(), FleetId(main));
    const auto foot = [&] { return ui::storedConfirmation(w.get()).toStdString(); };
    click(*w, "cmdDeleteAll");  // no craft aboard: nothing to choose, nothing deleted
    EXPECT_EQ(foot(), "Nothing deleted: the fleet's ships carry no small craft");
    click(*w, "cmdSetAllSC");
    EXPECT_EQ(foot(), "The ships of Main carry their classes' small craft now");
    // Without a collier nothing is reloaded, and the foot says so.
    insert("ClassOrdnance", {{"ShipClassID", cls}, {"WeaponID", 101}, {"Number", 4}, {"OrdnanceName", "Harpoon"}});
    click(*w, "cmdReloadMg");
    EXPECT_EQ(foot(), "Nothing reloaded: no collier in Main carried the ordnance its magazines lack");
    EXPECT_TRUE(dlg.messages().empty()) << dlg.lastMessage();
}

TEST_F(FleetWindow, FilterButtonTooltipFollowsItsType) {
    auto w = open();
    auto* button = child<QPushButton>(*w, "cmdSortType");
    const std::pair<const char*, const char*> steps[] = {
        {"=", "Display fleets with an Importance Level number equal to the number to the right of this button"},
        {"=>", "Display fleets with an Importance Level number greater than or equal to the number to the right of this button"},
        {"=<", "Display fleets with an Importance Level number less than or equal to the number to the right of this button"},
        {"=", "Display fleets with an Importance Level number equal to the number to the right of this button"}};
    for (const auto& [caption, tip] : steps) {
        click(*w, "cmdSortType");
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->toolTip(), tip) << caption;
    }
    auto again = open();
    EXPECT_EQ(child<QPushButton>(*again, "cmdSortType")->toolTip(), "Importance equal to number to the right of this button");
    // A race whose row is gone keeps the button as it was.
    db().execute("DELETE FROM Race WHERE RaceID = ?", {race});
    dlg.clear();
    click(*again, "cmdSortType");
    EXPECT_EQ(dlg.lastMessage(), vt::kNoRaceForFilter);
    EXPECT_EQ(child<QPushButton>(*again, "cmdSortType")->text(), "=");
}

// The importance box stores what is typed above 0, fraction and all, with no upper bound; only its
// arrows keep to 1 to 9. What is not above 0 stores nothing and leaves the lists.
TEST_F(FleetWindow, TheImportanceBoxStoresWhatIsTypedAndOnlyItsArrowsStopAtNine) {
    db().execute("UPDATE Fleet SET Importance = 12 WHERE FleetID = ?", {sub});
    db().execute("UPDATE Race SET FleetSortType = 1, FleetSortValue = 3 WHERE RaceID = ?", {race});
    auto w = open();
    auto* box = child<StepTextBox>(*w, "txtImportance");
    EXPECT_EQ(box->text(), "3");
    auto stored = [&] { return db().scalar("SELECT FleetSortValue FROM Race WHERE RaceID = ?", {race}).toDouble(); };
    box->setText("12");
    EXPECT_EQ(stored(), 12);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), QStringList({"Main", "Picket"}));
    for (const char* nothing : {"", "0", "-4", "abc"}) {
        box->setText(nothing);
        EXPECT_EQ(stored(), 12) << nothing;
    }
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), QStringList({"Main", "Picket"}));
    box->setText("2e9");  // no upper bound: beyond a thousand million too
    EXPECT_EQ(stored(), 2e9);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), QStringList({"Main", "Picket"}));
    box->setText("2.5");
    EXPECT_EQ(stored(), 2.5);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), QStringList({"Main"}));
    box->setText("9");
    box->stepBy(1);
    EXPECT_EQ(box->text(), "9");
    box->setText("1");
    box->stepBy(-1);
    EXPECT_EQ(box->text(), "1");
    box->stepBy(1);
    EXPECT_EQ(stored(), 2);
    // Shown again from the stored fraction.
    box->setText("3.5");
    auto again = open();
    EXPECT_EQ(child<StepTextBox>(*again, "txtImportance")->text(), "3.5");
}

// A race let in by its password says so in the orders box until a fleet's orders replace it.
TEST_F(FleetWindow, PasswordAccessIsAnnouncedInTheOrdersBox) {
    db().execute("UPDATE Race SET FleetSortType = 2, FleetSortValue = 5 WHERE RaceID = ?", {locked});  // no fleet passes
    auto w = open();
    dlg.passwords = {"secret"};
    auto* races = child<QComboBox>(*w, "cboRace");
    races->setCurrentIndex(races->findText("Zeth"));
    w->cboRace_Click();
    EXPECT_EQ(w->nRaceID(), RaceId(locked));
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtOrders")->toPlainText().toStdString(), vt::kFleetAccessAuthorised);
    EXPECT_EQ(child<QComboBox>(*w, "cboFleets")->count(), 0);
}

// A hot key pressed in the fleet window opens its window on the fleet shown, with its commander
// and location.
TEST_F(FleetWindow, HotKeysHandOverTheFleetItsCommanderAndLocation) {
    const long long commander = insert("Commander", {{"FleetID", main}, {"RaceID", race}, {"Name", "Ada"}});
    OpenArgs got;
    installWindow("frmFleetMove", [&](const OpenArgs& a) -> QWidget* {
        got = a;
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName("frmFleetMove");
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    auto w = open();
    w->show();
    ASSERT_EQ(w->nFleetID(), FleetId(main));
    QTest::keyClick(child<QComboBox>(*w, "cboFleets"), Qt::Key_F12);
    EXPECT_EQ(got.fleetID, FleetId(main));
    EXPECT_EQ(got.commanderID, CommanderId(commander));
    EXPECT_EQ(got.systemID, SystemId(sys));
    EXPECT_EQ(got.raceID, RaceId(race));
    UnloadFormByName("frmFleetMove");
    resetServices();
}

// The fleet and movement windows fit a 1366x768 screen.
TEST_F(FleetWindow, FitsASmallScreen) {
    const QRect screen(0, 0, 1366, 728);
    auto w = open();
    fitToScreen(w.get(), screen);
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->width() << "x" << w->height();
    frmFleetMove move(OpenArgs{});
    fitToScreen(&move, screen);
    EXPECT_TRUE(screen.contains(move.frameGeometry())) << move.width() << "x" << move.height();
}

// Each caption of the movement window's boxes and lists takes the focus to it with a letter of its own.
TEST_F(FleetWindow, TheMovementWindowsCaptionsHaveLettersOfTheirOwn) {
    frmFleetMove move(OpenArgs{});
    move.show();
    std::set<QChar> used;
    for (const char* name : {"lblRace", "lblFleet", "lblLocation", "lblSpeed", "lblOptions"}) {
        auto* l = child<QLabel>(move, name);
        const QChar m = mnemonicOf(l->text());
        EXPECT_FALSE(m.isNull()) << name << " \"" << l->text().toStdString() << "\"";
        EXPECT_NE(l->buddy(), nullptr) << name;
        if (!m.isNull()) {
            EXPECT_TRUE(used.insert(m).second) << name;
        }
    }
}

// The lists of a race's fleets and systems are sized without measuring every entry: at 1,000
// fleets that measuring was most of the window's opening.
TEST_F(FleetWindow, ListBoxesKeepTheirSizeHowManyFleetsTheRaceHas) {
    const char* kLists[] = {"cboFleets", "cboHigherFleet", "cboCombine", "cboOther", "cboLocation"};
    std::vector<QSize> few;
    {
        auto w = open();
        for (const char* name : kLists) few.push_back(child<QComboBox>(*w, name)->sizeHint());
    }
    db().execute("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 300) INSERT INTO Fleet (RaceID, FleetName, "
                 "SystemID) SELECT ?, 'Fleet with a very long name indeed, number ' || i, ? FROM k",
                 {race, sys});
    db().execute("UPDATE RaceSysSurvey SET Name = 'A system with a very long name indeed' WHERE RaceID = ?", {race});
    auto w = open();
    EXPECT_GE(child<QComboBox>(*w, "cboFleets")->count(), 300);
    for (size_t i = 0; i < std::size(kLists); ++i) EXPECT_EQ(child<QComboBox>(*w, kLists[i])->sizeHint(), few[i]) << kLists[i];
}

// The race's fleets show in four lists from one reading. A name typed into the fleet list stays
// typed, not added; an entry added to or removed from one list leaves the others as they were.
TEST_F(FleetWindow, TheFleetListsShareOneReading) {
    auto w = open();
    const QStringList fleets{"Main", "Picket"};
    for (const char* name : {"cboFleets", "cboCombine", "cboOther"}) EXPECT_EQ(items(child<QComboBox>(*w, name)), fleets) << name;
    auto* higher = child<QComboBox>(*w, "cboHigherFleet");
    EXPECT_EQ(items(higher), QStringList({QString::fromUtf8(fleets::kNoHigherCommand), "Main", "Picket"}));
    EXPECT_EQ(higher->itemData(0).toLongLong(), 0);
    EXPECT_EQ(higher->itemData(2).toLongLong(), sub);

    auto* list = child<QComboBox>(*w, "cboFleets");
    list->setEditText("Escort");
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list->currentText(), "Escort");
    EXPECT_EQ(items(list), fleets);

    list->addItem("Escort", 99);
    higher->removeItem(0);
    EXPECT_EQ(items(list), QStringList({"Main", "Picket", "Escort"}));
    EXPECT_EQ(list->itemData(2).toLongLong(), 99);
    EXPECT_EQ(items(higher), fleets);
    EXPECT_EQ(higher->itemData(1).toLongLong(), sub);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboOther")), fleets);
    list->clear();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboCombine")), fleets);
}

// Showing a fleet reads its ships' rows once: the ship lists, their sums and the tree share them
// (the tree read them again, a second walk over a large fleet's ships at every opening).
TEST_F(FleetWindow, ShowingAFleetReadsItsShipsOnce) {
    int reads = 0;
    auto count = [](unsigned, void* n, void* statement, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && std::strstr(sql, "FROM Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.FleetID"))
            ++*static_cast<int*>(n);
        return 0;
    };
    sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, count, &reads);
    auto w = open();
    sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
    ASSERT_EQ(w->nFleetID(), FleetId(main));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 2);
    const QTreeWidgetItem* root = child<QTreeWidget>(*w, "FleetTreeView")->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "2x Kestrel");
    EXPECT_EQ(root->child(0)->childCount(), 2);
}

TEST_F(FleetWindow, WithoutDefaultRaceNothingIsShownAndCommandsAskForAFleet) {
    setLoggedOnRace({});
    setLoggedOnRaceTitle("");
    auto w = open();
    EXPECT_EQ(w->nRaceID(), RaceId());
    EXPECT_EQ(child<QComboBox>(*w, "cboRace")->currentIndex(), -1);
    EXPECT_FALSE(child<QAbstractButton>(*w, "cmdUpdate")->isEnabled());
    EXPECT_FALSE(child<QAbstractButton>(*w, "cmdDelete")->isEnabled());
    // The commands on a fleet are greyed and say why.
    for (const char* b : {"cmdDestShips", "cmdSetAllSC", "cmdRepairShields", "cmdGrade", "cmdCopyFleet", "cmdOOB", "cmdCR", "Command1"}) {
        EXPECT_FALSE(child<QAbstractButton>(*w, b)->isEnabled()) << b;
        EXPECT_EQ(child<QAbstractButton>(*w, b)->toolTip(), "Greyed: choose a fleet first") << b;
    }
    click(*w, "cmdNew");
    EXPECT_EQ(dlg.lastMessage(), "Please choose a Race");
}

TEST_F(FleetWindow, SixViewsTreeWithSubordinateAndShowAll) {
    auto w = open();
    auto* view = child<QComboBox>(*w, "cboView");
    auto* stack = child<QStackedWidget>(*w, "stkView");
    ASSERT_EQ(view->count(), 6);
    const char* pages[] = {"pgOrders", "pgHistory", "pgOrganization", "pgSmallCraft", "pgTree", "pgShipyard"};
    for (int i = 0; i < 6; ++i) {
        view->setCurrentIndex(i);
        EXPECT_EQ(stack->currentWidget()->objectName().toStdString(), pages[i]);
    }
    emit view->activated(2);  // the user's choice is kept for the logged-on race
    EXPECT_EQ(db().scalar("SELECT FleetViewOption FROM Race WHERE RaceID = ?", {race}).toLong(), 2);
    EXPECT_NE(child<QPlainTextEdit>(*w, "txtOrganization")->toPlainText().indexOf("No datagroup assignment"), -1);
    // The tree holds the fleet's own ships by class; the subordinate fleet's ship is not among them.
    auto* tree = child<QTreeWidget>(*w, "FleetTreeView");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), "Main");
    EXPECT_TRUE(top->isExpanded());
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->text(0), "2x Kestrel");
    EXPECT_EQ(top->child(0)->childCount(), 2);

    click(*w, "chkShowAll");
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 3);
}

// What the user changes on a fleet is stored on that fleet at once, as chosen, and shown again.
TEST_F(FleetWindow, MapDisplayAlliesAndImportanceAreStoredOnTheFleetShown) {
    db().execute("UPDATE Fleet SET ShowFleet = 1, Visible = 0, Importance = 5 WHERE FleetID IN (?, ?)", {main, sub});
    auto w = open();
    ASSERT_EQ(w->nFleetID(), FleetId(main));
    auto* map = child<QComboBox>(*w, "cboMap");
    EXPECT_EQ(map->currentIndex(), 1);
    map->setCurrentIndex(3);
    emit map->activated(3);  // "Survey Fleet"
    EXPECT_EQ(child<QCheckBox>(*w, "chkAllies")->text(), "Visible to allies on System Map");
    child<QCheckBox>(*w, "chkAllies")->click();
    child<StepTextBox>(*w, "txtImp")->setText("7.5");
    auto column = [&](const char* c, long long fleet) {
        return db().scalar(std::string("SELECT ") + c + " FROM Fleet WHERE FleetID = ?", {fleet}).toDouble();
    };
    EXPECT_EQ(column("ShowFleet", main), 3);
    EXPECT_EQ(column("Visible", main), 1);
    EXPECT_EQ(column("Importance", main), 7.5);
    for (const char* c : {"ShowFleet", "Visible", "Importance"}) EXPECT_EQ(column(c, sub), c[0] == 'S' ? 1 : c[0] == 'V' ? 0 : 5) << c;

    // Showing the fleet again shows what was stored.
    auto again = open();
    EXPECT_EQ(child<QComboBox>(*again, "cboMap")->currentText(), "Survey Fleet");
    EXPECT_TRUE(child<QCheckBox>(*again, "chkAllies")->isChecked());
    EXPECT_EQ(child<StepTextBox>(*again, "txtImp")->text(), "7.5");
    // Saved with nothing changed, the fraction stays.
    click(*again, "cmdUpdate");
    EXPECT_EQ(column("Importance", main), 7.5);
    EXPECT_EQ(child<StepTextBox>(*again, "txtImp")->text(), "7.5");
}

// The onboard box below 0 or past what the month's maintenance holds: the save says why, and the
// fleet and the ledger stay as they were.
TEST_F(FleetWindow, SaveFleetRefusesAnOnboardMaintenanceThatWouldPayOrOverflowTheLedger) {
    db().execute("INSERT INTO EconomicTurns (RaceID, Maintenance) VALUES (?, 1506.71)", {race});
    auto w = open();
    ASSERT_EQ(w->nFleetID(), FleetId(main));
    auto figure = [&](const char* sql) { return db().scalar(sql, {race}).toDouble(); };
    const struct {
        const char* typed;
        std::string refusal;
    } cases[] = {
        {"-1000000", rangeMessage(fleets::kOBMaintField)},
        {"8.9e307", rangeMessage(fleets::kOBMaintField)},
    };
    for (const auto& c : cases) {
        dlg.clear();
        child<QLineEdit>(*w, "txtOBMaint")->setText(c.typed);
        click(*w, "cmdUpdate");
        EXPECT_EQ(dlg.lastMessage(), c.refusal) << c.typed;
        EXPECT_DOUBLE_EQ(figure("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?"), 1506.71) << c.typed;
        EXPECT_DOUBLE_EQ(figure("SELECT SUM(OBMaint) FROM Fleet WHERE RaceID = ?"), 0) << c.typed;
    }
    db().execute("UPDATE EconomicTurns SET Maintenance = 4e306 WHERE RaceID = ?", {race});
    dlg.clear();
    child<QLineEdit>(*w, "txtOBMaint")->setText("5e306");
    click(*w, "cmdUpdate");
    EXPECT_EQ(dlg.lastMessage(), fleets::kOBMaintNotBooked);
    EXPECT_DOUBLE_EQ(figure("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?"), 4e306);
    // Within it, the save books the change.
    dlg.clear();
    child<QLineEdit>(*w, "txtOBMaint")->setText("1e306");
    click(*w, "cmdUpdate");
    EXPECT_TRUE(dlg.messages().empty()) << dlg.lastMessage();
    EXPECT_DOUBLE_EQ(figure("SELECT Maintenance FROM EconomicTurns WHERE RaceID = ?"), 5e306);
}

// A box that cannot be stored is told after what the save says before it reads the boxes (an
// empty name, a fleet gone meanwhile), and of two such boxes the importance's is told.
TEST_F(FleetWindow, SaveFleetTellsABoxRefusalInTheSavesOrder) {
    auto w = open();
    ASSERT_EQ(w->nFleetID(), FleetId(main));
    auto* name = child<QComboBox>(*w, "cboFleets");
    auto* onboard = child<QLineEdit>(*w, "txtOBMaint");
    auto* importance = child<StepTextBox>(*w, "txtImp");
    auto told = [&] {
        dlg.clear();
        click(*w, "cmdUpdate");
        return dlg.lastMessage();
    };
    onboard->setText("-5");
    importance->setText("ten");
    EXPECT_EQ(told(), rangeMessage(kFleetImportanceField));
    importance->setText("0");
    EXPECT_EQ(told(), rangeMessage(fleets::kOBMaintField));
    name->setEditText("");
    EXPECT_EQ(told(), fleets::kEnterUniqueName);
    name->setEditText("Main");
    EXPECT_EQ(db().scalar("SELECT OBMaint FROM Fleet WHERE FleetID = ?", {main}).toDouble(), 0);
    // Gone meanwhile: the bad box is told as the good one would be, after the fleet.
    db().execute("UPDATE Fleet SET HigherFleetID = 0 WHERE FleetID = ?", {sub});
    for (const char* sql : {"DELETE FROM Ship WHERE FleetID = ?", "DELETE FROM MapGroup WHERE FleetID = ?", "DELETE FROM Fleet WHERE FleetID = ?"})
        db().execute(sql, {main});
    onboard->setText("0");
    const std::string gone = told();
    EXPECT_NE(gone, "");
    onboard->setText("-5");
    EXPECT_EQ(told(), gone);
}

TEST_F(FleetWindow, ReorganisationMovesShipsBothWays) {
    auto w = open();
    click(*w, "cmdReorganize");
    EXPECT_EQ(w->windowTitle(), "Fleets - Reorganization View");
    auto* other = child<QComboBox>(*w, "cboOther");
    other->setCurrentIndex(other->findText("Picket"));
    emit other->activated(other->currentIndex());
    auto* ships = child<QListWidget>(*w, "lstShips");
    auto* others = child<QListWidget>(*w, "lstOther");
    ASSERT_EQ(others->count(), 1);
    ships->item(0)->setSelected(true);
    click(*w, "cmdRight");
    EXPECT_EQ(ships->count(), 1);
    EXPECT_EQ(others->count(), 2);
    EXPECT_EQ(ui::storedConfirmation(w.get()), "Moved 1 ship to Picket");  // the foot says what was stored
    others->item(0)->setSelected(true);
    others->item(1)->setSelected(true);
    click(*w, "cmdLeft");
    EXPECT_EQ(ships->count(), 3);
    EXPECT_EQ(others->count(), 0);
    EXPECT_EQ(ui::storedConfirmation(w.get()), "Moved 2 ships to Main");
    click(*w, "cmdReorganize");
    EXPECT_EQ(w->windowTitle(), "Fleets");

    // Combining says so on the foot line too.
    dlg.answers = {Answer::Yes};
    click(*w, "cmdSaveCombine");
    EXPECT_EQ(ui::storedConfirmation(w.get()), "Combined Main into Picket");
}

TEST_F(FleetWindow, SaveNewAndLaterIssueControlsGreyed) {
    auto w = open();
    for (const char* b : {"cmdBattle", "cmdCentre", "cmdDatagroups", "cmdMoves", "cmdTactical", "cmdTransfer", "cmdTree"})
        EXPECT_FALSE(child<QAbstractButton>(*w, b)->isEnabled()) << b;
    click(*w, "cmdNew");
    EXPECT_EQ(child<QComboBox>(*w, "cboFleets")->currentText(), "Enter Fleet Name");
    EXPECT_FALSE(child<QAbstractButton>(*w, "cmdNew")->isEnabled());
    click(*w, "cmdUpdate");
    EXPECT_EQ(dlg.lastMessage(), "Please enter a unique fleet name");
    child<QComboBox>(*w, "cboFleets")->setEditText("Escort");
    click(*w, "cmdUpdate");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Fleet WHERE FleetName = 'Escort' AND RaceID = ?", {race}).toLong(), 1);
    EXPECT_EQ(ui::storedConfirmation(w.get()), "Saved fleet Escort");
    EXPECT_TRUE(child<QAbstractButton>(*w, "cmdNew")->isEnabled());
}

// Shown, the window fits a 1600 x 1000 screen and no button is narrower than its caption.
TEST_F(FleetWindow, ShownItFitsAndNoCaptionIsCut) {
    auto w = open();
    w->show();
    QApplication::processEvents();
    EXPECT_LE(w->frameGeometry().width(), 1600);
    EXPECT_LE(w->frameGeometry().height(), 1000);
    for (auto* b : w->findChildren<QPushButton*>()) {
        if (b->isVisibleTo(w.get())) {
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
        }
    }
}

TEST_F(FleetWindow, GalacticMapLinkShowsTheFleetsSystemOnceTheMapExists) {
    {
        auto w = open();
        EXPECT_FALSE(child<QAbstractButton>(*w, "cmdCentre")->isEnabled());
    }
    long shown = -1;
    services().openGalacticMap = [&](const OpenArgs& a) { shown = a.systemID.value(); };
    auto w = open();
    ASSERT_TRUE(child<QAbstractButton>(*w, "cmdCentre")->isEnabled());
    click(*w, "cmdCentre");
    EXPECT_EQ(shown, sys);
    resetServices();
}

// A stand-in for a window of another part: it records what it was opened on.
struct Opened {
    std::string form;
    OpenArgs args;
};
void installRecorder(const char* form, std::vector<Opened>& log) {
    services().windows[form] = [form, &log](const OpenArgs& a) -> QWidget* {
        log.push_back({form, a});
        auto* w = new QWidget;
        w->setObjectName(form);
        w->setAttribute(Qt::WA_DeleteOnClose);
        formLoad(w, false);
        return w;
    };
}

TEST_F(FleetWindow, TreeNodesOfClassesShipsSmallCraftAndCargoOpenTheirWindows) {
    const long long carrierDesign = build::design(db(), race).name("Carrier").hull(15).insert();
    const long long carrier = build::shipClass(db(), carrierDesign).name("Vulture").set("HangarBays", 2).insert();
    const long long hauler = build::shipClass(db(), build::design(db(), race).name("Hauler").insert()).name("Hauler").set("AvailableHolds", 5).insert();
    auto built = build::fleet(db(), race).name("Main").ship(carrier, "V1", {{"CrewGradeID", 4}}).ship(hauler, "H1", {{"CrewGradeID", 4}});
    db().execute("DELETE FROM Ship WHERE FleetID = ?", {main});
    db().execute("DELETE FROM Fleet WHERE FleetID = ?", {main});
    main = built.set("FleetName", "Main").insert().id;
    db().execute("UPDATE Fleet SET HigherFleetID = ? WHERE FleetID = ?", {main, sub});
    const long long v1 = db().scalar("SELECT ShipID FROM Ship WHERE ShipName = 'V1'").toLongLong();
    const long long h1 = db().scalar("SELECT ShipID FROM Ship WHERE ShipName = 'H1'").toLongLong();
    Recordset ex = db().openRecordset(
        "SELECT e.ExpendID, t.Name FROM Expendables e JOIN TechSystem t ON t.TechSystemID = e.TechSystemID ORDER BY e.ExpendID LIMIT 1", {},
        RecordsetType::Snapshot);
    const long long e = ex["ExpendID"].toLongLong();
    const QString name = QString::fromStdString(ex["Name"].toText());
    insert("ShipSC", {{"ShipID", v1}, {"ExpendID", e}, {"Number", 3}});
    insert("ShipItem", {{"ShipID", h1}, {"ExpendID", e}, {"NumExpend", 9}});
    db().execute("UPDATE Race SET TechLevel = 4 WHERE RaceID = ?", {race});

    std::vector<Opened> log;
    for (const char* f : {"frmClass", "frmShip", "frmSC"}) installRecorder(f, log);
    auto w = open();
    auto* tree = child<QTreeWidget>(*w, "FleetTreeView");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    ASSERT_EQ(top->childCount(), 2);  // the subordinate fleet's Kestrel is not in this fleet's tree
    QTreeWidgetItem* vultures = top->child(0);
    EXPECT_EQ(vultures->text(0), "1x Vulture");
    EXPECT_FALSE(vultures->isExpanded());
    ASSERT_EQ(vultures->childCount(), 1);
    QTreeWidgetItem* v = vultures->child(0);
    ASSERT_EQ(v->childCount(), 1);
    EXPECT_EQ(v->child(0)->text(0), "3x " + name);
    QTreeWidgetItem* h = top->child(1)->child(0);
    ASSERT_EQ(h->childCount(), 1);
    EXPECT_EQ(h->child(0)->text(0), "9x " + name);

    auto clickNode = [&](QTreeWidgetItem* n) { emit tree->itemClicked(n, 0); };
    clickNode(top);  // the fleet node opens nothing
    clickNode(vultures);
    clickNode(v);
    clickNode(v->child(0));
    clickNode(h->child(0));  // craft and cargo open the same window on their ship
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].form, "frmClass");
    EXPECT_EQ(log[0].args.classID, ShipClassId(carrier));
    EXPECT_EQ(log[1].form, "frmShip");
    EXPECT_EQ(log[1].args.shipID, ShipId(v1));
    EXPECT_EQ(log[2].form, "frmSC");
    EXPECT_EQ(log[2].args.shipID, ShipId(v1));
    EXPECT_EQ(log[2].args.raceID, RaceId(race));
    EXPECT_EQ(log[2].args.techLevel, 4);
    EXPECT_EQ(log[3].args.shipID, ShipId(h1));
    EXPECT_EQ(findForm("frmSC") != nullptr, true);  // one window of a kind, shown again on the new ship
    UnloadFormByName("frmClass");
    UnloadFormByName("frmShip");
    UnloadFormByName("frmSC");
    resetServices();
}

// Small craft put aboard by the small craft window while the fleet is shown: its totals and its
// small craft view follow at once.
TEST_F(FleetWindow, SmallCraftMovedElsewhereShowInTheTotalsAndTheView) {
    const long long shuttle = test::expendable(db(), "Shuttle", 1, 1);
    const long long a = db().scalar("SELECT ShipID FROM Ship WHERE ShipName = 'A'").toLongLong();
    auto w = open();
    test::refreshWindows();
    ASSERT_EQ(child<QComboBox>(*w, "cboFleets")->currentText(), "Main");
    ASSERT_EQ(child<QLineEdit>(*w, "txtTotalSC")->text(), "0");
    ASSERT_TRUE(runAction("elsewhere", [&] { insert("ShipSC", {{"ShipID", a}, {"ExpendID", shuttle}, {"Number", 2}}); }));
    test::refreshWindows();
    EXPECT_EQ(child<QLineEdit>(*w, "txtTotalSC")->text(), "2");
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "txtSmallCraft")->toPlainText().contains("Shuttle"))
        << child<QPlainTextEdit>(*w, "txtSmallCraft")->toPlainText().toStdString();
}

TEST_F(FleetWindow, LinksOpenTheirWindowsOnTheFleetOnceInstalled) {
    std::vector<Opened> log;
    for (const char* f : {"frmBattle", "frmDatagroups", "frmFleetMove", "frmBattleMap", "frmGiveFleet", "frmFleetTree"})
        installRecorder(f, log);
    auto w = open();
    for (const char* b : {"cmdBattle", "cmdDatagroups", "cmdMoves", "cmdTactical", "cmdTransfer", "cmdTree"}) {
        ASSERT_TRUE(child<QAbstractButton>(*w, b)->isEnabled()) << b;
        click(*w, b);
    }
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].args.fleetID, FleetId(main));
    EXPECT_EQ(log[1].args.fleetID, FleetId(main));
    EXPECT_EQ(log[1].args.raceID, RaceId(race));
    EXPECT_EQ(log[2].args.fleetID, FleetId(main));
    EXPECT_EQ(log[3].args.systemID, SystemId(sys));
    EXPECT_EQ(log[4].args.fleetID, FleetId(main));
    EXPECT_EQ(log[5].args.raceID, RaceId(race));
    EXPECT_EQ(log[5].args.treeType, 1);
    // Racial OOB opens a fresh tree window each time.
    click(*w, "cmdTree");
    EXPECT_EQ(log.size(), 7u);
    for (const char* f : {"frmBattle", "frmDatagroups", "frmFleetMove", "frmBattleMap", "frmGiveFleet", "frmFleetTree"}) UnloadFormByName(f);
    resetServices();
}

TEST_F(FleetWindow, SpeedSelectsByComparisonAndDoubleClicksMoveOrOpen) {
    // Control sheets whose second-to-last character is the speed.
    const char* controls[] = {"(x)5)", "(x)6)", "(x)6)", "(x)8)"};
    auto f = build::fleet(db(), race).name("AAA Speed").at(sys);
    for (int i = 0; i < 4; ++i) f.ship(cls, "S" + std::to_string(i), {{"CrewGradeID", 4}, {"CurrentControl", controls[i]}});
    const long long speedFleet = f.insert().id;
    auto w = open();
    ASSERT_EQ(w->nFleetID(), FleetId(speedFleet));
    click(*w, "cmdReorganize");
    auto* ships = child<QListWidget>(*w, "lstShips");
    auto* compare = child<QComboBox>(*w, "cboEqual");
    auto* speed = child<QLineEdit>(*w, "txtSpeed");
    EXPECT_TRUE(child<QAbstractButton>(*w, "cmdSpeed")->isVisible() || !w->isVisible());
    EXPECT_EQ(items(compare), QStringList({">", "=", "<"}));
    EXPECT_EQ(speed->text(), "6");
    auto selected = [&] {
        QStringList out;
        for (int i = 0; i < ships->count(); ++i)
            if (ships->item(i)->isSelected()) out << ships->item(i)->text().section("  (", 0, 0).section(' ', -1);
        return out;
    };
    struct Case {
        int compare;
        const char* speed;
        QStringList expected;
    } cases[] = {{1, "6", {"S1", "S2"}}, {0, "6", {"S3"}}, {2, "6", {"S0"}}, {1, "abc", {}}, {0, "", {"S0", "S1", "S2", "S3"}},
                 {1, "6.5", {"S1", "S2"}}, {1, "7.5", {"S3"}}};
    for (const Case& c : cases) {
        ships->item(0)->setSelected(true);
        compare->setCurrentIndex(c.compare);
        speed->setText(c.speed);
        click(*w, "cmdSpeed");
        EXPECT_EQ(selected(), c.expected) << c.compare << " " << c.speed;
    }
    // The up-down steps the number in its box.
    child<QScrollBar>(*w, "udSpeed")->setValue(8);
    EXPECT_EQ(speed->text(), "8");

    // Double-click in the reorganisation view: the ship moves to the secondary fleet, the line
    // above it becomes current.
    auto* other = child<QComboBox>(*w, "cboOther");
    other->setCurrentIndex(other->findText("Picket"));
    emit other->activated(other->currentIndex());
    auto* others = child<QListWidget>(*w, "lstOther");
    ASSERT_EQ(others->count(), 1);
    ships->setCurrentRow(2);
    emit ships->itemDoubleClicked(ships->item(2));
    EXPECT_EQ(ships->count(), 3);
    EXPECT_EQ(others->count(), 2);
    EXPECT_EQ(ships->currentRow(), 1);
    others->setCurrentRow(0);
    emit others->itemDoubleClicked(others->item(0));
    EXPECT_EQ(others->count(), 1);
    EXPECT_EQ(ships->count(), 4);

    // In the normal view it opens the ship's window.
    std::vector<Opened> log;
    installRecorder("frmShip", log);
    click(*w, "cmdReorganize");
    ships->setCurrentRow(0);
    emit ships->itemDoubleClicked(ships->item(0));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].args.shipID, ShipId(ships->item(0)->data(Qt::UserRole).toInt()));
    UnloadFormByName("frmShip");
    resetServices();
}

TEST_F(FleetWindow, DestroyFleetShowsTheFleetAboveAndNeverActsOnARefusedRace) {
    build::fleet(db(), race).name("Zulu").at(sys).insert();
    auto w = open();
    auto* fleets = child<QComboBox>(*w, "cboFleets");
    ASSERT_EQ(items(fleets), QStringList({"Main", "Picket", "Zulu"}));
    fleets->setCurrentIndex(2);
    w->cboFleets_Click();
    dlg.answers = {Answer::Yes};
    click(*w, "Command1");
    EXPECT_EQ(items(fleets), QStringList({"Main", "Picket"}));
    EXPECT_EQ(fleets->currentText(), "Picket");
    // The first fleet gone: the new first is shown, its subordinate freed.
    fleets->setCurrentIndex(0);
    w->cboFleets_Click();
    dlg.answers = {Answer::Yes};
    click(*w, "Command1");
    EXPECT_EQ(fleets->currentText(), "Picket");
    EXPECT_EQ(db().scalar("SELECT HigherFleetID FROM Fleet WHERE FleetID = ?", {sub}).toLong(), 0);

    // After a refused password the window stays on the race granted before.
    dlg.clear();
    dlg.passwords = {"wrong"};
    auto* races = child<QComboBox>(*w, "cboRace");
    races->setCurrentIndex(races->findText("Zeth"));
    w->cboRace_Click();
    EXPECT_EQ(races->currentText(), "Terrans");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Fleet WHERE FleetID = ?", {sub}).toLong(), 1);

    // The last fleet of a race: the window empties and Save and Delete grey.
    races->setCurrentIndex(races->findText("Terrans"));
    w->cboRace_Click();
    dlg.answers = {Answer::Yes};
    click(*w, "Command1");
    EXPECT_EQ(fleets->count(), 0);
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 0);
    EXPECT_TRUE(child<QLineEdit>(*w, "txtCommander")->text().isEmpty());
    EXPECT_FALSE(child<QAbstractButton>(*w, "cmdUpdate")->isEnabled());
    EXPECT_FALSE(child<QAbstractButton>(*w, "cmdDelete")->isEnabled());
}

TEST_F(FleetWindow, GovtPoolTakesTheSelectedFreighter) {
    const long long hauler = build::shipClass(db(), build::design(db(), race).name("Hauler").insert()).name("Hauler").set("AvailableHolds", 10).insert();
    build::fleet(db(), race).name("AAA Cargo").at(sys).ship(hauler, "H1", {{"CrewGradeID", 4}}).ship(hauler, "H2", {{"CrewGradeID", 4}}).insert();
    insert("EconomicTurns", {{"RaceID", race}, {"BaseCFN", 100.0}});
    auto w = open();
    auto* ships = child<QListWidget>(*w, "lstShips");
    ASSERT_EQ(ships->count(), 2);
    ASSERT_TRUE(child<QAbstractButton>(*w, "cmdGovt")->isEnabled());
    ships->item(0)->setSelected(true);
    dlg.answers = {Answer::Yes};
    click(*w, "cmdGovt");
    EXPECT_EQ(ships->count(), 1);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT CFNIncome FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble(), 10);
}

TEST_F(FleetWindow, NotesWindowShowsItsText) {
    frmFleetNotes n;
    n.setNotes("Kestrel 001 rose to Veteran");
    EXPECT_EQ(n.notes(), "Kestrel 001 rose to Veteran");
    EXPECT_EQ(n.windowTitle(), "Crew Grade Increases");
}

// The notes name one race's ships: they close with the log-on they were made under, as the fleet
// window does, and another race's player never finds them left open.
TEST_F(FleetWindow, NotesWindowClosesWhenItsAccessEnds) {
    QPointer<frmFleetNotes> logged = new frmFleetNotes;
    logged->setNotes("A has increased grade to Veteran");
    logged->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(logged.isNull());
    setLoggedOnRace(RaceId(locked));
    endLoggedOnAccess();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(logged.isNull());

    setSpaceMasterMode(true);
    QPointer<frmFleetNotes> referee = new frmFleetNotes;
    referee->show();
    setSpaceMasterMode(false);
    endSpaceMasterAccess();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(referee.isNull());
}

TEST_F(FleetWindow, OpeningOnA500ShipFleetBenchmark) {
    test::FleetBuilder big = build::fleet(db(), race).name("AAA Big").at(sys);
    for (int i = 0; i < 500; ++i) big.ship(cls, "S" + std::to_string(i), {{"CrewGradeID", 4}});
    big.insert();
    QElapsedTimer t;
    t.start();
    auto w = open();
    const qint64 ms = t.elapsed();
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 500);
    std::cout << "[ figure ] opening frmFleets on a 500-ship fleet: " << ms << " ms\n";
}

}  // namespace
}  // namespace vt::ui

// The command windows opened for real (offscreen): the order of battle views, administrative
// commands, sectors, the officer corps, the rank editor and datagroups.
#include <functional>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>

#include "command/ui/frmAdminCommand.h"
#include "command/ui/frmDatagroups.h"
#include "command/ui/frmFleetTree.h"
#include "command/ui/frmOfficers.h"
#include "command/ui/entries.h"
#include "command/ui/frmRanks.h"
#include "command/ui/frmSector.h"
#include "command/ui/install.h"
#include "core/action.h"
#include "core/services.h"
#include "core/ui/confirm.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "support.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class CommandWindowTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        resetServices();
    }
    void TearDown() override {
        resetServices();
        CommandTest::TearDown();
    }
    static QStringList rowsUnder(const QStandardItemModel* m, const QModelIndex& parent) {
        QStringList out;
        for (int i = 0; i < m->rowCount(parent); ++i) out << m->index(i, 0, parent).data().toString();
        return out;
    }
};

TEST_F(CommandWindowTest, InstallingPutsEveryWindowIntoTheRegistry) {
    ui::installCommandWindows();
    for (const char* w : {win::frmFleetTree, win::frmAdminCommand, win::frmSector, win::frmOfficers, win::frmDatagroups, win::frmRanks})
        EXPECT_TRUE(services().windows.count(w)) << w;
}

TEST_F(CommandWindowTest, TheFleetViewShowsTheTreeAndSaveAndDisplayFilters) {
    db().execute("UPDATE Race SET FleetImportance = 0 WHERE RaceID = ?", {r});  // a filter saved at 0
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    build::fleet(db(), r).name("Home Fleet").at(sol.id).ship(shipClass("Warden"), "Vigil").insert();
    build::fleet(db(), r).name("Reserve").at(sol.id).set("Importance", 2).insert();
    OpenArgs a;
    a.raceID = RaceId(r);
    a.treeType = 1;
    auto w = std::make_unique<ui::frmFleetTree>(a);
    const QStandardItemModel* m = w->treeModel();
    const QModelIndex root = m->index(0, 0);
    EXPECT_EQ(root.data().toString(), "Fleets");
    EXPECT_EQ(rowsUnder(m, root), QStringList{"Home Fleet (Sol)"});
    EXPECT_FALSE(child<QWidget>(*w, "fraPanel")->isVisibleTo(w.get()));
    EXPECT_TRUE(child<QCheckBox>(*w, "chkFleet")->isVisibleTo(w.get()));
    child<QLineEdit>(*w, "txtImp")->setText("2.5");
    click(*w, "cmdImp");
    EXPECT_EQ(rowsUnder(m, m->index(0, 0)), (QStringList{"Home Fleet (Sol)", "Reserve (Sol)"}));
    EXPECT_EQ(db().scalar("SELECT FleetImportance FROM Race WHERE RaceID = ?", {r}).toLongOr(-1), 2);
    EXPECT_EQ(w->windowTitle(), "Order of Battle");
}

// "Centre on Fleet" centres an open map on the fleet clicked; with no map open it is greyed and
// the click opens the fleet as it would unticked, instead of doing nothing.
TEST_F(CommandWindowTest, CentreOnFleetIsLiveOnlyWhileAMapIsOpen) {
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    build::fleet(db(), r).name("Home Fleet").at(sol.id).ship(shipClass("Warden"), "Vigil").insert();
    std::vector<SystemId> centred;
    services().centreMap = [&](SystemId s) { centred.push_back(s); };
    std::vector<FleetId> opened;
    services().windows[win::frmFleets] = [&](const OpenArgs& x) {
        opened.push_back(x.fleetID);
        return static_cast<QWidget*>(nullptr);
    };
    OpenArgs a;
    a.raceID = RaceId(r);
    a.treeType = 1;
    auto w = std::make_unique<ui::frmFleetTree>(a);
    auto* centre = child<QCheckBox>(*w, "chkFleet");
    centre->setChecked(true);
    const QStandardItemModel* m = w->treeModel();
    const QModelIndex fleet = m->index(0, 0, m->index(0, 0));
    ASSERT_EQ(fleet.data().toString(), "Home Fleet (Sol)");
    EXPECT_FALSE(centre->isEnabled());
    w->nodeClicked(fleet);
    EXPECT_TRUE(centred.empty());
    EXPECT_EQ(opened.size(), 1u);

    QWidget map;
    map.setObjectName(win::frmAltMap);
    ui::formLoad(&map, false);
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(w.get(), &activated);
    EXPECT_TRUE(centre->isEnabled());
    w->nodeClicked(fleet);
    EXPECT_EQ(centred, std::vector<SystemId>{SystemId(static_cast<int32_t>(sol.id))});
    EXPECT_EQ(opened.size(), 1u);
    ui::formUnload(&map);
}

// Fleets carry importance 1 (the highest) to 9; a race that never saved its filter lists them all,
// for its own player as for the Space Master.
TEST_F(CommandWindowTest, ARaceWithoutASavedFilterListsFleetsOfEveryImportance) {
    const long long fresh = build::race(db(), g).title("Vegan Union").hashedPassword("pw-v").insert();
    auto sol = build::system(db(), g).surveyedBy(fresh, "Vega").insert();
    build::fleet(db(), fresh).name("Battle Line").at(sol.id).set("Importance", 1).ship(shipClass("Warden"), "Vigil").insert();
    build::fleet(db(), fresh).name("Pickets").at(sol.id).set("Importance", 9).insert();
    setLoggedOnRace(RaceId(fresh));
    for (bool spaceMaster : {false, true}) {
        setSpaceMasterMode(spaceMaster);
        OpenArgs a;
        a.raceID = RaceId(fresh);
        a.treeType = 1;
        a.access = currentAccess();
        auto w = std::make_unique<ui::frmFleetTree>(a);
        const QStandardItemModel* m = w->treeModel();
        EXPECT_EQ(rowsUnder(m, m->index(0, 0)), (QStringList{"Battle Line (Vega)", "Pickets (Vega)"})) << spaceMaster;
        EXPECT_EQ(child<QLineEdit>(*w, "txtImp")->text(), "9");
    }
    EXPECT_TRUE(dlg.messages().empty());
}

TEST_F(CommandWindowTest, TheDistanceViewFillsRoutesWhenExpandedAndShowsTravelTimes) {
    auto alpha = build::system(db(), g).warpPoint(4, {{"Radian", 1}}).surveyedBy(r, "Alpha").insert();
    auto beta = build::system(db(), g).warpPoint(6, {{"Radian", 9}}).surveyedBy(r, "Beta").insert();
    linkWarpPoints(db(), alpha.warpPoints[0], beta.warpPoints[0]);
    insert("RaceWPSurvey", {{"RaceID", r}, {"WarpPointID", alpha.warpPoints[0]}, {"Explored", 1}});
    OpenArgs a;
    a.raceID = RaceId(r);
    a.treeType = 3;
    a.systemID = SystemId(alpha.id);
    auto w = std::make_unique<ui::frmFleetTree>(a);
    EXPECT_EQ(w->windowTitle(), "System Tree View     Distances are in System Hexes from Primary Star to Primary Star");
    QStandardItemModel* m = w->treeModel();
    const QModelIndex start = m->index(0, 0, m->index(0, 0));
    EXPECT_EQ(start.data().toString(), "Alpha");
    child<QTreeView>(*w, "FleetTreeView")->expand(start);
    ASSERT_EQ(rowsUnder(m, start), QStringList{"Beta (10)"});
    w->nodeClicked(m->index(0, 0, start));
    EXPECT_EQ(child<QLineEdit>(*w, "txtLS")->text(), "0:02:00");
    EXPECT_EQ(child<QLineEdit>(*w, "Text1")->text(), "10:00:00");  // the rulebook scale at first
    child<QRadioButton>(*w, "Option1")->click();
    EXPECT_EQ(child<QLineEdit>(*w, "Text1")->text(), "4:04:00");
}

TEST_F(CommandWindowTest, TheCommandViewTogglesCommanderNames) {
    const long long hq = command("Fleet HQ");
    officer("Vance", rank("Admiral", 1), 1, {{"ACID", hq}});
    OpenArgs a;
    a.raceID = RaceId(r);
    a.treeType = 4;
    auto w = std::make_unique<ui::frmFleetTree>(a);
    EXPECT_EQ(w->windowTitle(), "Command Structure");
    EXPECT_EQ(rowsUnder(w->treeModel(), w->treeModel()->index(0, 0)), QStringList{"Fleet HQ   - First Admiral Vance"});
    child<QCheckBox>(*w, "chkNames")->click();
    EXPECT_EQ(rowsUnder(w->treeModel(), w->treeModel()->index(0, 0)), QStringList{"Fleet HQ"});
    EXPECT_FALSE(child<QLineEdit>(*w, "txtImp")->isVisibleTo(w.get()));
}

TEST_F(CommandWindowTest, AdminCommandsShowTheDefaultRaceAndARefusalLeavesNoRace) {
    auto sol = build::system(db(), g).surveyedBy(r, "Sol").insert();
    const long long other = build::race(db(), g).title("Bellatrix Union").hashedPassword("pw-b").insert();
    command("Fleet HQ", 0, {{"Orders", "Hold"}, {"SystemID", sol.id}});
    auto w = std::make_unique<ui::frmAdminCommand>(OpenArgs{});
    EXPECT_EQ(child<QComboBox>(*w, "cboAdminCommand")->currentText(), "Fleet HQ");
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtOrders")->toPlainText(), "Hold");
    EXPECT_EQ(child<QComboBox>(*w, "cboLocation")->currentText(), "Sol");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboHigher")), (QStringList{"No higher level command", "Fleet HQ"}));
    EXPECT_TRUE(child<QPushButton>(*w, "cmdUpdate")->isEnabled());

    click(*w, "cmdNew");
    EXPECT_EQ(child<QComboBox>(*w, "cboAdminCommand")->currentText(), "Enter Admin Command Name");
    EXPECT_FALSE(child<QPushButton>(*w, "cmdNew")->isEnabled());
    child<QComboBox>(*w, "cboAdminCommand")->setEditText("Rim Command");
    click(*w, "cmdUpdate");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboAdminCommand")), (QStringList{"Fleet HQ", "Rim Command"}));
    EXPECT_EQ(child<QComboBox>(*w, "cboAdminCommand")->currentText(), "Rim Command");
    EXPECT_TRUE(child<QPushButton>(*w, "cmdNew")->isEnabled());

    auto* race = child<QComboBox>(*w, "cboRace");
    race->setCurrentIndex(race->findData(static_cast<int>(other)));
    emit race->activated(race->currentIndex());  // the password window is cancelled
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtOrders")->toPlainText(), "You are not authorised to view the administrative commands of this race");
    EXPECT_EQ(w->shownRace(), 0);
    EXPECT_FALSE(child<QPushButton>(*w, "cmdNew")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*w, "cmdDelete")->isEnabled());
}

// Left open, the administrative command window follows commands made, renamed or deleted
// elsewhere (a sector drawn on the map) and offers races made elsewhere.
TEST_F(CommandWindowTest, AdminCommandsFollowCommandsAndRacesChangedElsewhere) {
    const long long hq = command("Fleet HQ", 0, {{"Orders", "Hold"}});
    auto w = std::make_unique<ui::frmAdminCommand>(OpenArgs{});
    auto* commands = child<QComboBox>(*w, "cboAdminCommand");
    ASSERT_EQ(commands->currentText(), "Fleet HQ");
    auto elsewhere = [&](const std::function<void()>& write) {
        ASSERT_TRUE(runAction("elsewhere", write));
        refreshWindows();
    };
    elsewhere([&] { command("Rim Sector", 0, {{"Sector", 1}}); });
    EXPECT_EQ(items(commands), (QStringList{"Fleet HQ", "Rim Sector"}));
    EXPECT_EQ(commands->currentText(), "Fleet HQ");
    EXPECT_EQ(items(child<QComboBox>(*w, "cboHigher")), (QStringList{"No higher level command", "Fleet HQ", "Rim Sector"}));
    elsewhere([&] { db().execute("UPDATE AdminCommand SET ACDescription = 'Home Command', Orders = 'Advance' WHERE AdminCommandID = ?", {hq}); });
    EXPECT_EQ(commands->currentText(), "Home Command");
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtOrders")->toPlainText(), "Advance");
    elsewhere([&] { db().execute("DELETE FROM AdminCommand WHERE AdminCommandID = ?", {hq}); });
    EXPECT_EQ(items(commands), QStringList{"Rim Sector"});
    EXPECT_EQ(commands->currentText(), "Rim Sector");
    auto* races = child<QComboBox>(*w, "cboRace");
    const QString shown = races->currentText();
    elsewhere([&] { build::race(db(), g).title("Vexian Union").insert(); });
    EXPECT_TRUE(items(races).contains("Vexian Union"));
    EXPECT_EQ(races->currentText(), shown);
    EXPECT_TRUE(dlg.messages().empty());
}

TEST_F(CommandWindowTest, SectorsMoveSystemsAndRefuseColoursOutOfRange) {
    build::system(db(), g).surveyedBy(r, "Antares").insert();
    command("Core", 0, {{"Sector", 1}, {"Red", 10}, {"Isolated", 1}});
    auto w = std::make_unique<ui::frmSector>();
    EXPECT_EQ(child<QComboBox>(*w, "cboSector")->currentText(), "Core");
    EXPECT_EQ(child<QLineEdit>(*w, "txtRed")->text(), "10");
    EXPECT_TRUE(child<QCheckBox>(*w, "chkIsolated")->isChecked());
    auto* unassigned = child<QListWidget>(*w, "lstUnassign");
    ASSERT_EQ(items(unassigned), QStringList{"Antares"});
    unassigned->item(0)->setSelected(true);
    click(*w, "cmdRight");
    EXPECT_TRUE(items(unassigned).isEmpty());
    EXPECT_EQ(items(child<QListWidget>(*w, "lstSector")), QStringList{"Antares"});
    // Left as typed, refused with the range on Save, nothing stored.
    child<QLineEdit>(*w, "txtGreen")->setText("300");
    EXPECT_EQ(child<QLineEdit>(*w, "txtGreen")->text(), "300");
    click(*w, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), "Green must be a whole number from 0 to 255");
    EXPECT_EQ(db().scalar("SELECT Green FROM AdminCommand").toLongOr(0), 0);
    for (const char* green : {"green", "20.4", "-4"}) {  // a word, a fraction (it would be rounded)
        dlg.clear();
        child<QLineEdit>(*w, "txtGreen")->setText(green);
        click(*w, "cmdSave");
        EXPECT_EQ(dlg.lastMessage(), "Green must be a whole number from 0 to 255") << green;
    }
    EXPECT_EQ(db().scalar("SELECT Green FROM AdminCommand").toLongOr(0), 0);
    child<QLineEdit>(*w, "txtGreen")->setText("255");
    click(*w, "cmdSave");
    EXPECT_EQ(db().scalar("SELECT Green FROM AdminCommand").toLongOr(0), 255);
}

// Left open, the sector window offers a race made elsewhere without leaving the race shown, and a
// sector deleted elsewhere gives way to the one left, with its colour.
TEST_F(CommandWindowTest, SectorsFollowRacesAndSectorsChangedElsewhere) {
    command("Core", 0, {{"Sector", 1}, {"Red", 10}});
    command("Rim", 0, {{"Sector", 1}, {"Red", 200}});
    auto w = std::make_unique<ui::frmSector>();
    auto* races = child<QComboBox>(*w, "cboRace");
    const QString shown = races->currentText();
    const int before = races->count();
    ASSERT_TRUE(runAction("elsewhere", [&] { build::race(db(), g).title("Vexian Union").insert(); }));
    refreshWindows();
    EXPECT_EQ(races->count(), before + 1);
    EXPECT_TRUE(items(races).contains("Vexian Union"));
    EXPECT_EQ(races->currentText(), shown);
    auto* sector = child<QComboBox>(*w, "cboSector");
    ASSERT_EQ(sector->currentText(), "Core");
    ASSERT_TRUE(runAction("elsewhere", [&] { db().execute("DELETE FROM AdminCommand WHERE ACDescription = 'Core'"); }));
    refreshWindows();
    EXPECT_EQ(sector->currentText(), "Rim");
    EXPECT_EQ(child<QLineEdit>(*w, "txtRed")->text(), "200");
    ASSERT_TRUE(runAction("elsewhere", [&] { db().execute("DELETE FROM AdminCommand"); }));
    refreshWindows();
    EXPECT_EQ(sector->count(), 0);
    EXPECT_TRUE(child<QLineEdit>(*w, "txtRed")->text().isEmpty());
    EXPECT_TRUE(dlg.messages().empty());
}

TEST_F(CommandWindowTest, TheOfficerCorpsShowsTheHandedOfficerAndPromotes) {
    const long long admiral = rank("Admiral", 1);
    const long long captain = rank("Captain", 2);
    officer("Abel", captain, 1);
    const long long cole = officer("Cole", captain, 2, {{"Orders", "Patrol"}});
    OpenArgs a;
    a.commanderID = CommanderId(cole);
    auto w = std::make_unique<ui::frmOfficers>(a);
    EXPECT_EQ(items(child<QListWidget>(*w, "lstRanks")), (QStringList{"1. Admiral", "2. Captain"}));
    EXPECT_EQ(child<QListWidget>(*w, "lstCommanders")->currentItem()->text(), "2. Cole");
    EXPECT_EQ(child<QLineEdit>(*w, "txtName")->text(), "Cole");
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtOrders")->toPlainText(), "Patrol");
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtDetails")->toPlainText(), "No Notes");
    EXPECT_EQ(child<QComboBox>(*w, "cboFleet")->currentText(), "No Assignment");
    click(*w, "cmdPromote");
    EXPECT_EQ(child<QListWidget>(*w, "lstRanks")->currentItem()->text(), "1. Admiral");
    EXPECT_EQ(child<QListWidget>(*w, "lstCommanders")->currentItem()->text(), "1. Cole");
    EXPECT_EQ(db().scalar("SELECT RankID FROM Commander WHERE CommanderID = ?", {cole}).toLongOr(0), admiral);
}

// Left open, the officer corps follows officers and ranks changed elsewhere: an officer given
// orders, a new officer of the rank, a rank renamed, the officer shown deleted.
TEST_F(CommandWindowTest, TheOfficerCorpsFollowsOfficersAndRanksChangedElsewhere) {
    const long long captain = rank("Captain", 2);
    const long long abel = officer("Abel", captain, 1);
    OpenArgs a;
    a.commanderID = CommanderId(abel);
    auto w = std::make_unique<ui::frmOfficers>(a);
    auto* officers = child<QListWidget>(*w, "lstCommanders");
    ASSERT_EQ(officers->currentItem()->text(), "1. Abel");
    auto elsewhere = [&](const std::function<void()>& write) {
        ASSERT_TRUE(runAction("elsewhere", write));
        refreshWindows();
    };
    elsewhere([&] { db().execute("UPDATE Commander SET Orders = 'Hold the line' WHERE CommanderID = ?", {abel}); });
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtOrders")->toPlainText(), "Hold the line");
    elsewhere([&] { officer("Baker", captain, 2); });
    EXPECT_EQ(items(officers), (QStringList{"1. Abel", "2. Baker"}));
    EXPECT_EQ(officers->currentItem()->text(), "1. Abel");
    elsewhere([&] { db().execute("UPDATE Ranks SET RankName = 'Commodore' WHERE RankID = ?", {captain}); });
    EXPECT_EQ(items(child<QListWidget>(*w, "lstRanks")), QStringList{"1. Commodore"});
    EXPECT_EQ(officers->currentItem()->text(), "1. Abel");
    elsewhere([&] { db().execute("DELETE FROM Commander WHERE CommanderID = ?", {abel}); });
    EXPECT_EQ(items(officers), QStringList{"1. Baker"});
    EXPECT_EQ(child<QLineEdit>(*w, "txtName")->text(), "Baker");
    EXPECT_TRUE(dlg.messages().empty());
}

// Left open, the flagships offered follow the fleet's ships built, renamed or lost elsewhere, the
// one chosen staying while it stands.
TEST_F(CommandWindowTest, TheOfficerCorpsFlagshipsFollowShipsChangedElsewhere) {
    const long long warden = shipClass("Warden");
    auto f = build::fleet(db(), r).name("Home Fleet").ship(warden, "Vigil").ship(warden, "Ward").insert();
    const long long captain = rank("Captain", 1);
    const long long abel = officer("Abel", captain, 1, {{"FleetID", f.id}});
    OpenArgs a;
    a.commanderID = CommanderId(abel);
    auto w = std::make_unique<ui::frmOfficers>(a);
    auto* flagships = child<QComboBox>(*w, "cboFlagship");
    auto offered = [&] {
        QStringList out;
        for (int i = 0; i < flagships->count(); ++i) out << flagships->itemText(i);
        return out.join(" | ").toStdString();
    };
    const std::string before = offered();
    ASSERT_NE(before.find("Vigil"), std::string::npos) << before;
    flagships->setCurrentIndex(flagships->findText("Ward", Qt::MatchContains));
    ASSERT_GE(flagships->currentIndex(), 0);
    ASSERT_TRUE(runAction("elsewhere", [&] {
        db().execute("UPDATE Ship SET ShipName = 'Beacon' WHERE ShipID = ?", {f.ships[0]});  // Vigil
        insert("Ship", {{"RaceID", r}, {"FleetID", f.id}, {"ShipClassID", warden}, {"ShipName", "Lantern"}});
    }));
    refreshWindows();
    const std::string after = offered();
    EXPECT_EQ(after.find("Vigil"), std::string::npos) << after;
    EXPECT_NE(after.find("Beacon"), std::string::npos) << after;
    EXPECT_NE(after.find("Lantern"), std::string::npos) << after;
    EXPECT_NE(flagships->currentText().indexOf("Ward"), -1);
}

// The window asks the names and holds them to what the editors' boxes keep; the rank editor's
// priority box takes whole numbers only.
TEST_F(CommandWindowTest, PromptedNamesAreHeldToTheirLength) {
    const std::string tooLong(300, 'n');
    auto w = std::make_unique<ui::frmOfficers>(OpenArgs{});
    dlg.inputs.push_back(std::nullopt);  // Cancel adds nothing
    click(*w, "cmdRank");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Ranks").toLongOr(-1), 0);
    dlg.inputs.push_back(tooLong);
    click(*w, "cmdRank");
    EXPECT_EQ(dlg.lastMessage(), "Maximum length of rank name is  50 characters");
    EXPECT_EQ(items(child<QListWidget>(*w, "lstRanks")), QStringList{"1. " + QString(50, 'n')});
    dlg.inputs.push_back(tooLong + "m");
    click(*w, "cmdRename");
    EXPECT_EQ(dlg.lastMessage(), "Maximum length of rank name is  50 characters");
    dlg.inputs.push_back(tooLong);
    click(*w, "cmdOfficer");
    EXPECT_EQ(dlg.lastMessage(), "Maximum length of officer name is  50 characters");
    EXPECT_EQ(db().scalar("SELECT length(RankName) FROM Ranks").toLongOr(0), 50);
    EXPECT_EQ(db().scalar("SELECT length(Name) FROM Commander").toLongOr(0), 50);
    EXPECT_EQ(items(child<QListWidget>(*w, "lstCommanders")), QStringList{"1. " + QString(50, 'n')});

    auto ranks = std::make_unique<ui::frmRanks>();
    auto* box = child<QComboBox>(*ranks, "cboRank");
    box->setCurrentIndex(0);
    emit box->activated(0);
    box->setEditText("Admiral");
    child<QLineEdit>(*ranks, "txtPriority")->setText("1,5");
    click(*ranks, "cmdUpdate");
    EXPECT_EQ(dlg.lastMessage(), "Seniority must be a whole number from 1 to 2147483647");
    EXPECT_EQ(db().scalar("SELECT length(RankName) FROM Ranks").toLongOr(0), 50);
}

// Saving asks its replace question before it writes, and a refused number stores nothing.
TEST_F(CommandWindowTest, TheOfficerSaveAsksBeforeItWrites) {
    const long long admiral = rank("Admiral", 1);
    auto home = build::fleet(db(), r).name("Home Fleet").insert();
    officer("Vance", admiral, 1, {{"FleetID", home.id}});
    const long long rhee = officer("Rhee", admiral, 2);
    OpenArgs a;
    a.commanderID = CommanderId(rhee);
    auto w = std::make_unique<ui::frmOfficers>(a);
    ASSERT_EQ(child<QLineEdit>(*w, "txtName")->text(), "Rhee");
    auto* fleet = child<QComboBox>(*w, "cboFleet");
    fleet->setCurrentIndex(fleet->findText("Home Fleet"));
    child<QLineEdit>(*w, "txtBattles")->setText("many");
    click(*w, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), "Battles must be a whole number from -32768 to 32767");
    child<QLineEdit>(*w, "txtBattles")->setText("2");
    dlg.answers.push_back(Answer::No);
    click(*w, "cmdSave");
    EXPECT_EQ(dlg.lastShown().text, "Vance is currently the commander of Home Fleet. Do you wish to replace him?");
    EXPECT_EQ(db().scalar("SELECT FleetID FROM Commander WHERE CommanderID = ?", {rhee}).toLongOr(-1), 0);
    EXPECT_EQ(db().scalar("SELECT Battles FROM Commander WHERE CommanderID = ?", {rhee}).toLongOr(-1), 2);
}

TEST_F(CommandWindowTest, DatagroupsAreMadeAndFilledInTheWindow) {
    auto f = build::fleet(db(), r).name("Home Fleet").ship(shipClass("Warden"), "Vigil", {{"CrewGradeID", 4}}).insert();
    OpenArgs a;
    a.raceID = RaceId(r);
    a.fleetID = FleetId(f.id);
    auto w = std::make_unique<ui::frmDatagroups>(a);
    EXPECT_EQ(child<QComboBox>(*w, "cboFleets")->currentText(), "Home Fleet");
    auto* fleet = child<QListWidget>(*w, "lstFleet");
    ASSERT_EQ(items(fleet), QStringList{"Vigil  (Warden class) "});
    // What acts on a datagroup is greyed while the fleet has none.
    const char* onDatagroup[] = {"cmdName", "cmdDelete", "cmdDeleteAll", "cmdEmpty", "cmdSelectCmdr", "cmdDismiss"};
    for (const char* b : onDatagroup) EXPECT_FALSE(child<QPushButton>(*w, b)->isEnabled()) << b;
    EXPECT_TRUE(child<QPushButton>(*w, "cmdNew")->isEnabled());
    fleet->item(0)->setSelected(true);
    click(*w, "cmdRight");  // no datagroup yet
    EXPECT_EQ(dlg.lastMessage(), "Please create a datagroup before assigning ships");
    dlg.inputs.push_back(std::nullopt);  // asked the name: Cancel makes nothing
    click(*w, "cmdNew");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Datagroups").toLongOr(-1), 0);
    child<QCheckBox>(*w, "chkAuto")->setChecked(true);
    click(*w, "cmdNew");
    EXPECT_EQ(child<QComboBox>(*w, "cboGroups")->currentText(), "Datagroup 01");
    EXPECT_EQ(child<QLineEdit>(*w, "txtShort")->text(), "DG 01");
    EXPECT_EQ(child<QLineEdit>(*w, "txtCommander")->text(), "No Commander Assigned");
    for (const char* b : onDatagroup) EXPECT_TRUE(child<QPushButton>(*w, b)->isEnabled()) << b;
    fleet->item(0)->setSelected(true);
    click(*w, "cmdRight");
    EXPECT_TRUE(items(fleet).isEmpty());
    EXPECT_EQ(items(child<QListWidget>(*w, "lstGroup")), QStringList{"Vigil  (Warden class) "});
}

// Left open, the window follows what other windows store: a fleet renamed or made, a datagroup
// made or deleted, and a fleet deleted under it.
TEST_F(CommandWindowTest, DatagroupsFollowFleetsAndDatagroupsStoredElsewhere) {
    auto f = build::fleet(db(), r).name("Home Fleet").ship(shipClass("Warden"), "Vigil", {{"CrewGradeID", 4}}).insert();
    OpenArgs a;
    a.raceID = RaceId(r);
    a.fleetID = FleetId(f.id);
    auto w = std::make_unique<ui::frmDatagroups>(a);
    auto* fleets = child<QComboBox>(*w, "cboFleets");
    auto* groups = child<QComboBox>(*w, "cboGroups");
    auto elsewhere = [&](const char* sql, const Params& p) {
        ASSERT_TRUE(runAction("elsewhere", [&] { db().execute(sql, p); }));
        refreshWindows();
    };
    elsewhere("UPDATE Fleet SET FleetName = 'First Fleet' WHERE FleetID = ?", {f.id});
    EXPECT_EQ(fleets->currentText(), "First Fleet");
    ASSERT_TRUE(runAction("elsewhere", [&] { build::fleet(db(), r).name("Reserve").insert(); }));
    refreshWindows();
    EXPECT_EQ(items(fleets), (QStringList{"First Fleet", "Reserve"}));
    EXPECT_EQ(fleets->currentText(), "First Fleet");
    elsewhere("INSERT INTO Datagroups (FleetID, DatagroupName, ShortName) VALUES (?, 'Picket Group', 'PG')", {f.id});
    EXPECT_EQ(items(groups), QStringList{"Picket Group"});
    groups->setCurrentIndex(0);
    elsewhere("DELETE FROM Datagroups WHERE FleetID = ?", {f.id});
    EXPECT_TRUE(items(groups).isEmpty());
    elsewhere("DELETE FROM Fleet WHERE FleetID = ?", {f.id});
    EXPECT_EQ(items(fleets), QStringList{"Reserve"});
    EXPECT_TRUE(items(child<QListWidget>(*w, "lstFleet")).isEmpty());
    EXPECT_TRUE(dlg.messages().empty());
}

// The datagroup's commander and ships read their rank's and class's names: a rank or a class
// renamed elsewhere shows at once as a window opened afresh shows it.
TEST_F(CommandWindowTest, DatagroupsFollowRanksAndClassesRenamedElsewhere) {
    const long long warden = shipClass("Warden");
    auto f = build::fleet(db(), r).name("Home Fleet").ship(warden, "Vigil", {{"CrewGradeID", 4}}).ship(warden, "Ward", {{"CrewGradeID", 4}}).insert();
    const long long dg = insert("Datagroups", {{"FleetID", f.id}, {"DatagroupName", "Picket Group"}, {"ShortName", "PG"}});
    db().execute("UPDATE Ship SET DatagroupID = ? WHERE ShipID = ?", {dg, f.ships[0]});  // Vigil
    const long long captain = rank("Captain", 1);
    officer("Abel", captain, 1, {{"FleetID", f.id}, {"DatagroupID", dg}});
    OpenArgs a;
    a.raceID = RaceId(r);
    a.fleetID = FleetId(f.id);
    auto shown = [](QWidget& w) {
        return (QStringList{child<QLineEdit>(w, "txtCommander")->text()} + items(child<QListWidget>(w, "lstFleet")) +
                items(child<QListWidget>(w, "lstGroup")))
            .join(" | ")
            .toStdString();
    };
    auto w = std::make_unique<ui::frmDatagroups>(a);
    child<QComboBox>(*w, "cboGroups")->setCurrentIndex(0);
    emit child<QComboBox>(*w, "cboGroups")->activated(0);
    const std::string before = shown(*w);
    ASSERT_NE(before.find("Captain Abel"), std::string::npos) << before;
    ASSERT_TRUE(runAction("elsewhere", [&] {
        db().execute("UPDATE Ranks SET RankName = 'Commodore' WHERE RankID = ?", {captain});
        db().execute("UPDATE ShipClass SET ClassName = 'Sentinel' WHERE ShipClassID = ?", {warden});
    }));
    refreshWindows();
    auto fresh = std::make_unique<ui::frmDatagroups>(a);
    child<QComboBox>(*fresh, "cboGroups")->setCurrentIndex(0);
    emit child<QComboBox>(*fresh, "cboGroups")->activated(0);
    ASSERT_NE(shown(*fresh), before);
    EXPECT_EQ(shown(*w), shown(*fresh));
}

// While the commander list is shown, Select Cmdr reads Save: every button then in view still has
// a letter of its own.
TEST_F(CommandWindowTest, DatagroupButtonsKeepTheirOwnLettersWhileACommanderIsChosen) {
    auto f = build::fleet(db(), r).name("Home Fleet").ship(shipClass("Warden"), "Vigil", {{"CrewGradeID", 4}}).insert();
    officer("Abel", rank("Captain", 1), 1);
    OpenArgs a;
    a.raceID = RaceId(r);
    a.fleetID = FleetId(f.id);
    auto w = std::make_unique<ui::frmDatagroups>(a);
    w->show();
    child<QCheckBox>(*w, "chkAuto")->setChecked(true);
    click(*w, "cmdNew");
    click(*w, "cmdSelectCmdr");
    ASSERT_EQ(child<QPushButton>(*w, "cmdSelectCmdr")->text(), "Sa&ve");
    std::map<QChar, QString> taken;
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        const int at = b->text().indexOf('&');
        if (at < 0 || at + 1 >= b->text().size()) continue;
        const auto [was, fresh] = taken.emplace(b->text()[at + 1].toLower(), b->text());
        EXPECT_TRUE(fresh) << b->text().toStdString() << " and " << was->second.toStdString();
    }
}

// Auto Assign on a fleet whose ships have no datalink makes no datagroup and says why.
TEST_F(CommandWindowTest, AutoAssignWithoutDatalinksSaysWhyItMadeNone) {
    auto f = build::fleet(db(), r).name("Home Fleet").ship(shipClass("Warden"), "Vigil", {{"CrewGradeID", 4}}).insert();
    OpenArgs a;
    a.raceID = RaceId(r);
    a.fleetID = FleetId(f.id);
    auto w = std::make_unique<ui::frmDatagroups>(a);
    click(*w, "cmdAssign");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Datagroups WHERE FleetID = ?", {f.id}).toLongOr(-1), 0);
    EXPECT_EQ(ui::storedConfirmation(w.get()), "No ship of this fleet has a datalink: Auto Assign made no datagroup");
}

// Every command window that picks a race offers a race made elsewhere while it is open, keeping
// the race it shows and asking nothing.
TEST_F(CommandWindowTest, RaceListsOfferARaceMadeElsewhere) {
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"frmSector", [] { return new ui::frmSector; }},
        {"frmAdminCommand", [] { return new ui::frmAdminCommand(OpenArgs{}); }},
        {"frmOfficers", [] { return new ui::frmOfficers(OpenArgs{}); }},
        {"frmRanks", [] { return new ui::frmRanks; }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> w(make());
        auto* races = child<QComboBox>(*w, "cboRace");
        const QString shown = races->currentText();
        ASSERT_FALSE(shown.isEmpty());
        const std::string title = std::string("Newcomers of ") + name;
        ASSERT_TRUE(runAction("elsewhere", [&] { build::race(db(), g).title(title).insert(); }));
        refreshWindows();
        EXPECT_TRUE(items(races).contains(QString::fromStdString(title)));
        EXPECT_EQ(races->currentText(), shown);
    }
    EXPECT_TRUE(dlg.messages().empty());
}

// A rank moved or deleted in the officer window shows its seniority as stored now: Update with a
// stale figure would put the rank back where it was, and a rank gone offers neither Update nor Delete.
TEST_F(CommandWindowTest, TheRankEditorFollowsRanksChangedElsewhere) {
    const long long captain = rank("Captain", 2);
    rank("Major", 3);
    auto w = std::make_unique<ui::frmRanks>();
    auto* box = child<QComboBox>(*w, "cboRank");
    box->setCurrentIndex(ui::indexOfId(box, static_cast<int32_t>(captain)));
    emit box->activated(box->currentIndex());
    auto* priority = child<QLineEdit>(*w, "txtPriority");
    ASSERT_EQ(priority->text(), "2");
    auto elsewhere = [&](const std::function<void()>& write) {
        ASSERT_TRUE(runAction("elsewhere", write));
        refreshWindows();
    };
    elsewhere([&] { db().execute("UPDATE Ranks SET Priority = 4 WHERE RankID = ?", {captain}); });
    EXPECT_EQ(box->currentText(), "Captain");
    EXPECT_EQ(priority->text(), "4");
    click(*w, "cmdUpdate");
    EXPECT_EQ(db().scalar("SELECT Priority FROM Ranks WHERE RankID = ?", {captain}).toLongOr(0), 4);
    elsewhere([&] { db().execute("DELETE FROM Ranks WHERE RankID = ?", {captain}); });
    EXPECT_NE(box->currentText(), "Captain");
    EXPECT_TRUE(priority->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>(*w, "cmdUpdate")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*w, "cmdDelete")->isEnabled());
}

TEST_F(CommandWindowTest, TheRankEditorAddsAPlaceholderAtTheTop) {
    rank("Lord", 10);
    auto w = std::make_unique<ui::frmRanks>();
    EXPECT_TRUE(child<QPushButton>(*w, "cmdTheme")->isEnabled());
    click(*w, "cmdNew");
    EXPECT_EQ(child<QComboBox>(*w, "cboRank")->currentText(), "Enter Rank Name");
    EXPECT_EQ(child<QLineEdit>(*w, "txtPriority")->text(), "0");
    EXPECT_FALSE(child<QPushButton>(*w, "cmdNew")->isEnabled());
}

}  // namespace
}  // namespace vt::test

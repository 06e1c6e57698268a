// The unit details window offscreen: race access, the ship display, acting on the ship shown.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/rules/catalogue.h"
#include "core/action.h"
#include "ships/ui/frmDamagedShips.h"
#include "core/passwords.h"
#include "core/textlog.h"
#include "support/logon.h"
#include <QCoreApplication>
#include <QPointer>
#include "core/services.h"
#include "core/windowids.h"
#include "ships/ui/frmShip.h"
#include "ships/unit.h"
#include "core/ui/confirm.h"
#include "core/ui/windowregistry.h"
#include "shiptest.h"
#include "support/widgets.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;
using vt::Answer;

class ShipWindow : public test::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        locked = test::build::race(db(), gameID).title("Zeth").hashedPassword("secret").insert();
        const long long zd = test::build::design(db(), locked).insert();
        const long long zc = test::build::shipClass(db(), zd).name("Zclass").insert();
        const long long zf = test::build::fleet(db(), locked).name("Zfleet").insert().id;
        zethShip = ship("Zeth One", {{"RaceID", locked}}, zc, zf);
        b = ship("Bravo");
        a = ship("Alpha");
        c = ship("Charlie");
        setLoggedOnRace(RaceId(race));
    }
    std::unique_ptr<frmShip> open(const OpenArgs& args = {}) {
        auto w = std::make_unique<frmShip>(args);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    bool enabled(const frmShip& w, const char* name) { return child<QPushButton>(w, name)->isEnabled(); }
    QString text(const frmShip& w, const char* name) {
        if (auto* p = w.findChild<QPlainTextEdit*>(name)) return p->toPlainText();
        return child<QLineEdit>(w, name)->text();
    }
    void chooseRace(frmShip& w, const char* title) {
        auto* r = child<QComboBox>(w, "cboRace");
        r->setCurrentIndex(r->findText(title));
        w.cboRace_Click();
    }
    long long locked = 0, zethShip = 0, a = 0, b = 0, c = 0;
};

TEST_F(ShipWindow, DefaultRaceShowsItsFirstShipOrTheHandedOverOne) {
    auto w = open();
    EXPECT_EQ(items(child<QComboBox>(*w, "cboShip")), QStringList({"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(w->state().shipID.value(), a);
    EXPECT_EQ(w->state().classID.value(), cls);
    EXPECT_EQ(w->state().fleetID, FleetId(fleet));
    EXPECT_TRUE(dlg.shown.empty());  // no password for the default race
    OpenArgs args;
    args.shipID = ShipId(c);
    auto w2 = open(args);
    EXPECT_EQ(w2->state().shipID.value(), c);
    // A ship of another race handed over: nothing is shown, not even the first.
    args.shipID = ShipId(zethShip);
    auto w3 = open(args);
    EXPECT_EQ(w3->state().shipID.value(), 0);
    EXPECT_EQ(child<QComboBox>(*w3, "cboShip")->currentIndex(), -1);
    for (const char* cmd : {"cmdDelete", "cmdUpdate", "cmdCopy", "cmdCopyMany", "cmdCFN", "cmdGovt"}) EXPECT_FALSE(enabled(*w3, cmd)) << cmd;
}

TEST_F(ShipWindow, RaceAccessTexts) {
    setLoggedOnRace({});
    auto w = open();
    EXPECT_EQ(w->state().raceID, RaceId());
    EXPECT_EQ(child<QComboBox>(*w, "cboShip")->count(), 0);
    dlg.passwords = {"wrong"};
    chooseRace(*w, "Zeth");
    // Refused: the box shows no race and the window acts on nothing.
    EXPECT_EQ(child<QComboBox>(*w, "cboRace")->currentIndex(), -1);
    EXPECT_EQ(w->state().raceID, RaceId());
    for (const char* box : {"cboShip", "cboClass", "cboFleet"}) EXPECT_EQ(child<QComboBox>(*w, box)->count(), 0) << box;
    EXPECT_FALSE(enabled(*w, "cmdUpdate"));
    dlg.passwords = {"secret"};
    chooseRace(*w, "Zeth");
    EXPECT_EQ(text(*w, "txtStandard").toStdString(), ships::kAccessAuthorised);
    EXPECT_EQ(w->state().shipID.value(), zethShip);
    // Asked again on the next choice; refused, the race shown before stays with its ship.
    dlg.passwords = {};
    dlg.clear();
    chooseRace(*w, "Zeth");
    EXPECT_TRUE(std::any_of(dlg.shown.begin(), dlg.shown.end(), [](const test::Shown& x) { return x.kind == "password"; }));
    EXPECT_EQ(w->state().raceID.value(), locked);
    EXPECT_EQ(w->state().shipID.value(), zethShip);
    EXPECT_EQ(child<QComboBox>(*w, "cboRace")->currentText(), "Zeth");
}

// The windows it opens for the ship shown act with the access its race was let in with: they do
// not ask the race's password again.
TEST_F(ShipWindow, WindowsItOpensGetTheRacesAccess) {
    setLoggedOnRace({});
    auto w = open();
    std::vector<OpenArgs> handed;
    const auto saved = services().windows;
    for (const char* name : {win::frmSC, win::frmAmmoTransfer, win::frmXO})
        services().windows[name] = [&handed](const OpenArgs& a) -> QWidget* {
            handed.push_back(a);
            return nullptr;
        };
    dlg.passwords = {"secret"};
    chooseRace(*w, "Zeth");
    EXPECT_EQ(w->state().shipID.value(), zethShip);
    for (const char* cmd : {"cmdASC", "cmdTransferAmmo", "cmdXOManagement"}) child<QPushButton>(*w, cmd)->click();
    services().windows = saved;
    ASSERT_EQ(handed.size(), 3u);
    for (const OpenArgs& a : handed) {
        EXPECT_EQ(a.raceID.value(), locked);
        EXPECT_EQ(a.shipID.value(), zethShip);
        EXPECT_TRUE(a.access.covers(RaceId(static_cast<int32_t>(locked))));
        EXPECT_FALSE(a.access.covers(RaceId(static_cast<int32_t>(race))));
    }
}

TEST_F(ShipWindow, DisplayShowsTheShipAndItsRepairFiguresStoringNothing) {
    const long long reserve = test::build::fleet(db(), race).name("Reserve").set("ReadinessID", 1).insert().id;
    setClass({{"AvailableHolds", 2}, {"SupplyShip", 1}, {"DesignCode", std::string(111, 'S')}});
    db().execute("UPDATE Ship SET FleetID = ?, Shakedown = 1, Prefab = 1, Transit = 1, RepairCost = 12.5, DamagedHull = 3 WHERE ShipID = ?",
                 {reserve, a});
    const long long crate = expendable("Crate", 3, 0, 250);
    insert("ShipItem", {{"ShipID", a}, {"ExpendID", crate}, {"NumExpend", 1}});
    insert("ShipWeapon", {{"ShipID", a}, {"Number", 3}, {"MgSpace", 0.5}, {"OrdnanceName", "Missile"}});
    insert("ShipWeapon", {{"ShipID", a}, {"Number", 2}, {"MgSpace", 1.0}, {"OrdnanceName", "Torpedo"}});
    insert("ShipXO", {{"ShipID", a}, {"Number", 1}, {"XOSize", 2.0}, {"OrdnanceName", "Pod"}});
    const long long armour = insert("TechSystem", {{"Name", "Armour"}, {"Cost", 15}, {"Spaces", 1.5}});
    vt::reloadRules();
    db().execute("UPDATE HullType SET HullCost = 1");
    insert("ShipComponent", {{"ShipDesignID", design}, {"TechSystemID", armour}, {"NumberOfSystems", 5}});
    insert("DamagedComponent", {{"ShipID", a}, {"ComponentID", armour}, {"Number", 2}});
    auto w = open();
    EXPECT_TRUE(child<QLabel>(*w, "lblMothballed")->isVisibleTo(w.get()));
    EXPECT_FALSE(child<QLabel>(*w, "lblShakedown")->isVisibleTo(w.get()));
    EXPECT_TRUE(child<QLabel>(*w, "lblTransit")->isVisibleTo(w.get()));
    EXPECT_FALSE(child<QLabel>(*w, "lblPrefab")->isVisibleTo(w.get()));
    EXPECT_TRUE(child<QLineEdit>(*w, "txtSupplyMax")->isVisibleTo(w.get()));
    EXPECT_TRUE(w->state().mothballed);
    EXPECT_EQ(w->state().fleetID, FleetId(reserve));
    // The figures shown are those of the damage: (2 x 15 + 3 spaces x 1) / 3; showing them stores
    // nothing, so the stored 12.5 stays until a damage or repair command stores its own.
    EXPECT_EQ(text(*w, "txtRepair"), "11.00");
    EXPECT_EQ(text(*w, "txtDamSpaces"), "3.0");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT RepairCost FROM Ship WHERE ShipID = ?", {a}).toDouble(), 12.5);
    EXPECT_EQ(text(*w, "txtStandard"), QString(110, 'S') + "\nS");
    EXPECT_EQ(items(child<QListWidget>(*w, "lstExpendables")), QStringList({"1x Crate", "1.5x Free cargo holds"}));
    // The free room in holds of 500: whole, half, none, and an over-full hold below none.
    for (const auto& [holds, crates, line] : {std::tuple{2, 0, "2x Free cargo holds"}, {2, 1, "1.5x Free cargo holds"},
                                              {0, 0, "0x Free cargo holds"}, {0, 1, "-0.5x Free cargo holds"}}) {
        setClass({{"AvailableHolds", holds}});
        db().execute("UPDATE ShipItem SET NumExpend = ? WHERE ShipID = ?", {crates, a});
        EXPECT_EQ(ships::attachedCargo(ShipId(static_cast<int32_t>(a))).back(), (ships::Entry{line, 0})) << holds << " " << crates;
    }
    EXPECT_EQ(items(child<QListWidget>(*w, "lstLoadout")),
              QStringList({"3x Missile", "2x Torpedo", "Mg Space: 3.5", "", "XO Racks:", "1x Pod", "XO Points: 2"}));
    EXPECT_EQ(items(child<QListWidget>(*w, "lstOK")), QStringList({"3x Armour"}));
    EXPECT_EQ(items(child<QListWidget>(*w, "lstDamaged")), QStringList({"2x Armour"}));
}

TEST_F(ShipWindow, AfterAMissingShipNoCommandActsOnThePreviousOne) {
    auto w = open();
    ASSERT_EQ(w->state().shipID.value(), a);
    db().execute("DELETE FROM Ship WHERE ShipID = ?", {b});
    auto* box = child<QComboBox>(*w, "cboShip");
    box->setCurrentIndex(box->findText("Bravo"));
    w->cboShip_Click();
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"No Record of Ship in cboShip_Click"});
    EXPECT_EQ(w->state().shipID.value(), 0);
    EXPECT_FALSE(enabled(*w, "cmdDelete"));
    EXPECT_FALSE(enabled(*w, "cmdUpdate"));
    EXPECT_FALSE(enabled(*w, "cmdMg"));
}

TEST_F(ShipWindow, DeleteShowsTheShipBeforeAndEmptiesAfterTheLast) {
    auto w = open();
    auto* box = child<QComboBox>(*w, "cboShip");
    box->setCurrentIndex(2);
    w->cboShip_Click();
    dlg.answers = {Answer::Yes};
    click(*w, "cmdDelete");
    EXPECT_EQ(items(box), QStringList({"Alpha", "Bravo"}));
    EXPECT_EQ(w->state().shipID.value(), b);
    dlg.answers = {Answer::Yes, Answer::Yes};
    click(*w, "cmdDelete");
    click(*w, "cmdDelete");
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(w->state().shipID.value(), 0);
    EXPECT_TRUE(text(*w, "txtHullType").isEmpty());
    EXPECT_FALSE(enabled(*w, "cmdUpdate"));
    EXPECT_TRUE(enabled(*w, "cmdNew"));
    EXPECT_TRUE(enabled(*w, "cmdClose"));
}

TEST_F(ShipWindow, NewShipThenSaveTakesTheTypedName) {
    setSpaceMasterMode(true);
    db().execute("UPDATE Ship SET RepairCost = 4 WHERE ShipID = ?", {c});
    auto w = open();
    child<QCheckBox>(*w, "chkDamage")->setChecked(true);  // the new unit is shown all the same
    dlg.answers = {Answer::No};
    click(*w, "cmdNew");
    auto* box = child<QComboBox>(*w, "cboShip");
    EXPECT_EQ(box->currentText().toStdString(), ships::kPlaceholderName);
    EXPECT_FALSE(enabled(*w, "cmdNew"));
    EXPECT_FALSE(enabled(*w, "cmdClose"));
    EXPECT_TRUE(enabled(*w, "cmdUpdate"));
    const long made = w->state().shipID.value();
    ASSERT_GT(made, c);
    click(*w, "cmdUpdate");  // the placeholder is no name
    EXPECT_EQ(dlg.lastMessage(), "Please enter a unique ship name");
    box->setEditText("Delta");
    click(*w, "cmdUpdate");
    EXPECT_EQ(db().scalar("SELECT ShipName FROM Ship WHERE ShipID = ?", {made}).toText(), "Delta");
    EXPECT_EQ(w->state().shipID.value(), made);
    EXPECT_TRUE(enabled(*w, "cmdNew"));
    EXPECT_TRUE(enabled(*w, "cmdClose"));
}

TEST_F(ShipWindow, DamagedOnlyAndNoApostrophes) {
    db().execute("UPDATE Ship SET RepairCost = 4 WHERE ShipID = ?", {c});
    auto w = open();
    child<QCheckBox>(*w, "chkDamage")->setChecked(true);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboShip")), QStringList({"Charlie"}));
    EXPECT_EQ(w->state().shipID.value(), c);
    auto* details = child<QPlainTextEdit>(*w, "txtDetails");
    details->clear();
    QTest::keyClicks(details, "O'Hara");
    EXPECT_EQ(details->toPlainText(), "OHara");
}

// Repairing the only damaged ship of a damaged-only list leaves no ship chosen, and nothing of
// it shown; with another damaged ship that one is shown.
TEST_F(ShipWindow, RepairAllOnADamagedOnlyListShowsNoFiguresOfTheRepairedShip) {
    setSpaceMasterMode(true);
    const long long sys1 = test::techSystem(db(), 9001, "A");
    insert("ShipComponent", {{"ShipDesignID", design}, {"TechSystemID", sys1}, {"NumberOfSystems", 5}});
    for (const long long damaged : {c, b}) {
        insert("DamagedComponent", {{"ShipID", damaged}, {"ComponentID", sys1}, {"Number", 2}});
        db().execute("UPDATE Ship SET RepairCost = 4, Details = 'Turn 3: Ambush', Battles = 3 WHERE ShipID = ?", {damaged});
    }
    auto w = open();
    child<QCheckBox>(*w, "chkDamage")->setChecked(true);
    auto* ships = child<QComboBox>(*w, "cboShip");
    ASSERT_EQ(items(ships), QStringList({"Bravo", "Charlie"}));
    click(*w, "cmdRepairAll");
    QCoreApplication::processEvents();
    EXPECT_EQ(items(ships), QStringList({"Charlie"}));
    EXPECT_EQ(w->state().shipID.value(), c);
    EXPECT_EQ(text(*w, "txtDetails"), "Turn 3: Ambush");
    click(*w, "cmdRepairAll");
    QCoreApplication::processEvents();
    EXPECT_EQ(ships->count(), 0);
    EXPECT_EQ(w->state().shipID.value(), 0);
    for (const char* box : {"txtDetails", "txtCurrent", "txtStandard", "txtBattles", "txtHullType", "txtHB", "txtBB", "txtGB",
                            "txtRepair", "txtDamSpaces", "txtBuilt"})
        EXPECT_EQ(text(*w, box), "") << box;
    EXPECT_EQ(child<QListWidget>(*w, "lstOK")->count(), 0);
    EXPECT_FALSE(enabled(*w, "cmdRepairAll"));
}

// A new ship's stored placeholder shows as an empty history, and stays stored when saved empty.
TEST_F(ShipWindow, ANewShipShowsNoPlaceholderHistory) {
    db().execute("UPDATE Ship SET Details = ? WHERE ShipID = ?", {std::string(kNewShipDetails), a});
    auto w = open();
    ASSERT_EQ(w->state().shipID.value(), a);
    EXPECT_EQ(text(*w, "txtDetails"), "");
    EXPECT_FALSE(child<QPlainTextEdit>(*w, "txtDetails")->placeholderText().isEmpty());
    click(*w, "cmdUpdate");
    EXPECT_EQ(db().scalar("SELECT Details FROM Ship WHERE ShipID = ?", {a}).toText(), kNewShipDetails);
}

// Another class is the referee's to give: refused at Save, the window shows the ship's class again.
TEST_F(ShipWindow, ARefusedClassChangeShowsTheStoredClass) {
    test::build::shipClass(db(), design).name("Other").insert();
    auto w = open();
    ASSERT_EQ(w->state().shipID.value(), a);
    auto* classes = child<QComboBox>(*w, "cboClass");
    classes->setCurrentIndex(classes->findText("Other"));
    w->cboClass_Click();
    ASSERT_NE(w->state().classID.value(), cls);
    dlg.passwords = {"wrong"};
    click(*w, "cmdUpdate");
    EXPECT_EQ(dlg.lastMessage(), ships::kNeedSMForUnits);
    EXPECT_EQ(classes->currentText(), "Kestrel");
    EXPECT_EQ(w->state().classID.value(), cls);
    EXPECT_EQ(db().scalar("SELECT ShipClassID FROM Ship WHERE ShipID = ?", {a}).toLong(), cls);
}

TEST_F(ShipWindow, NewShipWithoutClassesAsksAndMakesNothing) {
    setSpaceMasterMode(true);
    const long long bare = test::build::race(db(), gameID).title("Bare").insert();
    test::build::fleet(db(), bare).name("Lonely").insert();
    setLoggedOnRace(RaceId(bare));
    auto w = open();
    const long long before = count("SELECT COUNT(*) FROM Ship");
    dlg.answers = {Answer::No};
    click(*w, "cmdNew");
    EXPECT_EQ(dlg.lastShown().text, "You must select a Class before creating a new ship. Do you need to create a new class");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship"), before);
    // No race chosen at all.
    setLoggedOnRace({});
    auto none = open();
    click(*none, "cmdNew");
    EXPECT_EQ(dlg.lastMessage(), "Please Choose a Race");
}

TEST_F(ShipWindow, SavingKeepsTheHistoryLinesAsStored) {
    db().execute("UPDATE Ship SET Details = ? WHERE ShipID = ?", {std::string("Turn 1: Ambush\r\nTurn 2: Relief\r\n"), a});
    auto w = open();
    EXPECT_EQ(text(*w, "txtDetails"), "Turn 1: Ambush\nTurn 2: Relief\n");
    click(*w, "cmdUpdate");
    EXPECT_EQ(db().scalar("SELECT Details FROM Ship WHERE ShipID = ?", {a}).toText(), "Turn 1: Ambush\r\nTurn 2: Relief\r\n");
    EXPECT_TRUE(dlg.messages().empty());
}

TEST_F(ShipWindow, DamagePanelActionsOnTheShownShip) {
    setSpaceMasterMode(true);
    const long long sys1 = test::techSystem(db(), 9001, "A");
    const long long sys2 = test::techSystem(db(), 9002, "B");
    insert("ShipComponent", {{"ShipDesignID", design}, {"TechSystemID", sys1}, {"NumberOfSystems", 25}});
    insert("ShipComponent", {{"ShipDesignID", design}, {"TechSystemID", sys2}, {"NumberOfSystems", 4}});
    auto w = open();
    auto* ok = child<QListWidget>(*w, "lstOK");
    auto* damaged = child<QListWidget>(*w, "lstDamaged");
    EXPECT_FALSE(child<QWidget>(*w, "fmNCDamage")->isVisibleTo(w.get()));
    click(*w, "cmdDamage");
    EXPECT_TRUE(child<QWidget>(*w, "fmNCDamage")->isVisibleTo(w.get()));
    EXPECT_EQ(items(ok), QStringList({"25x A system", "4x B system"}));
    // x10 then x100: only the last stays ticked; a step never passes the row's count.
    click(*w, "chk10");
    click(*w, "chk100");
    EXPECT_FALSE(child<QCheckBox>(*w, "chk10")->isChecked());
    ok->setCurrentRow(1);
    emit ok->itemDoubleClicked(ok->currentItem());
    EXPECT_EQ(items(damaged), QStringList({"4x B system"}));
    click(*w, "chk10");
    ok->setCurrentRow(0);
    emit ok->itemDoubleClicked(ok->currentItem());
    EXPECT_EQ(items(ok), QStringList({"15x A system"}));
    damaged->setCurrentRow(1);
    emit damaged->itemDoubleClicked(damaged->currentItem());
    EXPECT_EQ(items(damaged), QStringList({"10x A system"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND RepairCost = 0", {a}), 1);
    click(*w, "cmdRepairAll");
    EXPECT_EQ(damaged->count(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DamagedComponent WHERE ShipID = ?", {a}), 0);
    EXPECT_EQ(text(*w, "txtCurrent"), "[6] Ax2");
    click(*w, "cmdDamage");
    EXPECT_FALSE(child<QWidget>(*w, "fmNCDamage")->isVisibleTo(w.get()));
}

TEST_F(ShipWindow, DestroyAndScrapShowTheShipBefore) {
    setSpaceMasterMode(true);
    setClass({{"Cost", 100}});
    auto w = open();
    auto* box = child<QComboBox>(*w, "cboShip");
    box->setCurrentIndex(1);
    w->cboShip_Click();
    dlg.answers = {Answer::Yes};
    click(*w, "cmdDestroy");
    EXPECT_EQ(items(box), QStringList({"Alpha", "Charlie"}));
    EXPECT_EQ(w->state().shipID.value(), a);
    dlg.answers = {Answer::Yes};
    click(*w, "cmdScrap");
    EXPECT_EQ(items(box), QStringList({"Charlie"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ScrapHistory WHERE RaceID = ? AND ShipName = 'Alpha (Kestrel class)'", {race}), 1);
    // With the last ship gone no damage or repair command looks live.
    dlg.answers = {Answer::Yes};
    click(*w, "cmdScrap");
    EXPECT_EQ(box->count(), 0);
    for (const char* b : {"cmdScrap", "cmdDestroy", "cmdApplyDamage", "cmdRepairAll", "cmdRepairShields", "cmdRepSomeShields"})
        EXPECT_FALSE(enabled(*w, b)) << b;
}

TEST_F(ShipWindow, APlayerSeesTheSpaceMasterCommandsGreyedAndWhy) {
    setSpaceMasterMode(false);
    auto w = open();
    ASSERT_EQ(w->state().shipID.value(), a);
    EXPECT_TRUE(enabled(*w, "cmdUpdate"));
    // The current control sheet too: the ship's condition is the referee's.
    for (const char* b : {"cmdDestroy", "cmdScrap", "cmdApplyDamage", "cmdRepairAll", "txtCurrent"}) {
        EXPECT_FALSE(child<QWidget>(*w, b)->isEnabled()) << b;
        EXPECT_NE(child<QWidget>(*w, b)->toolTip().indexOf("Space Master"), -1) << b;
    }
    // Space Master mode switched on meanwhile: live once the window is active again.
    setSpaceMasterMode(true);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    for (const char* b : {"cmdApplyDamage", "txtCurrent"}) {
        EXPECT_TRUE(child<QWidget>(*w, b)->isEnabled()) << b;
        EXPECT_EQ(child<QWidget>(*w, b)->toolTip().indexOf("Space Master"), -1) << b;
    }
}

// A player's change of the crew's grade is refused: the window shows the ship's stored grade again,
// not the one refused.
TEST_F(ShipWindow, ARefusedGradeDoesNotStayOnScreen) {
    setSpaceMasterMode(false);
    auto w = open();
    ASSERT_EQ(w->state().shipID.value(), a);
    auto* grade = child<QComboBox>(*w, "cboGrade");
    const QString stored = grade->currentText();
    const int other = grade->currentIndex() == grade->count() - 1 ? 0 : grade->count() - 1;
    grade->setCurrentIndex(other);
    ASSERT_NE(grade->currentText(), stored);
    dlg.clear();
    click(*w, "cmdUpdate");
    ASSERT_FALSE(dlg.shown.empty());
    EXPECT_EQ(db().scalar("select CrewGradeID from Ship where ShipID = ?", {Variant(a)}).toLongOr(0),
              child<QComboBox>(*w, "cboGrade")->currentData().toLongLong());
    EXPECT_EQ(child<QComboBox>(*w, "cboGrade")->currentText(), stored);
}

TEST_F(ShipWindow, DamagedShipsListBehindThePasswordAndHandOver) {
    db().execute("UPDATE Ship SET RepairCost = 12 WHERE ShipID IN (?, ?)", {c, zethShip});
    insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", sys}, {"Name", "Sol"}});
    setLoggedOnRace({});
    // The first race by title is chosen at once, and even its password is asked; refused, the
    // box names no race over the empty list.
    auto list = std::make_unique<frmDamagedShips>();
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    const auto& grid = list->ships();
    auto* races = child<QComboBox>(*list, "cboRace");
    EXPECT_EQ(races->currentIndex(), -1);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(dlg.lastMessage(), "You cannot view damaged ships of the Terrans: log on as that race (Select Default Race) or switch Space Master mode on");
    db().execute("UPDATE Race SET Password = NULL WHERE RaceID = ?", {race});
    dlg.passwords = {""};
    emit races->activated(races->findText("Terrans"));
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.data(grid.index(0, 0), Qt::DisplayRole).toString(), "Charlie");
    EXPECT_EQ(grid.data(grid.index(0, 3), Qt::DisplayRole).toString(), "Sol");
    EXPECT_EQ(grid.data(grid.index(0, 5), Qt::DisplayRole).toString(), "12.00");
    // Another race refused: the box goes back to the Terrans, whose ships the list still shows.
    for (int i = 0; i < races->count(); ++i)
        if (races->itemText(i) != "Terrans") {
            dlg.passwords = {"wrong"};
            emit races->activated(i);
            EXPECT_EQ(races->currentText(), "Terrans");
            EXPECT_EQ(grid.rowCount(), 1);
            break;
        }
    setLoggedOnRace(RaceId(race));
    auto w = open();
    EXPECT_EQ(w->state().shipID.value(), a);
    formLoad(w.get(), false);
    list->grdShips_Click(ShipId());  // a click on no ship keeps the unit window as it is
    EXPECT_EQ(w->state().shipID.value(), a);
    list->grdShips_Click(ShipId(grid.idAt(0)));
    EXPECT_EQ(w->state().shipID.value(), c);
    formUnload(w.get(), false);
}

// A damaged ship of a race other than the default race is handed over with its race: the unit
// window, open or opening, shows that race and that ship.
TEST_F(ShipWindow, ADamagedShipOfAnotherRaceIsShownWithItsRace) {
    db().execute("UPDATE Ship SET RepairCost = 12 WHERE ShipID = ?", {zethShip});
    db().execute("UPDATE Fleet SET SystemID = ? WHERE RaceID = ?", {sys, locked});
    insert("RaceSysSurvey", {{"RaceID", locked}, {"SystemID", sys}, {"Name", "Zeth Prime"}});
    setSpaceMasterMode(true);
    auto list = std::make_unique<frmDamagedShips>();
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* races = child<QComboBox>(*list, "cboRace");
    emit races->activated(races->findText("Zeth"));
    ASSERT_EQ(list->ships().rowCount(), 1);
    auto w = open();
    ASSERT_EQ(w->state().raceID.value(), race);
    formLoad(w.get(), false);
    list->grdShips_Click(ShipId(zethShip));
    EXPECT_EQ(w->state().raceID.value(), locked);
    EXPECT_EQ(w->state().shipID.value(), zethShip);
    formUnload(w.get(), false);
    // Opening: the hand-over names the race as well as the ship.
    OpenArgs args;
    args.shipID = ShipId(zethShip);
    args.raceID = RaceId(locked);
    auto opened = open(args);
    EXPECT_EQ(opened->state().raceID.value(), locked);
    EXPECT_EQ(opened->state().shipID.value(), zethShip);
}

TEST_F(ShipWindow, DamagedShipsInSpaceMasterModeShowWithoutARacePasswordUntilTheModeGoes) {
    db().execute("UPDATE Ship SET RepairCost = 12 WHERE ShipID = ?", {c});
    insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", sys}, {"Name", "Sol"}});
    setLoggedOnRace({});
    setSpaceMasterMode(true);
    QPointer<frmDamagedShips> list = new frmDamagedShips();
    EXPECT_EQ(list->ships().rowCount(), 1);
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(std::count_if(dlg.shown.begin(), dlg.shown.end(), [](const test::Shown& x) { return x.kind == "password"; }), 0);
    // Opened under Space Master mode: the window goes with the mode.
    SpacemasterOff();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
}

// Damage and repairs made in the unit window are said on its foot line and show at once in a
// damaged ships list left open beside it.
TEST_F(ShipWindow, DamageAndRepairsShowOnTheFootLineAndInAnOpenDamagedShipsList) {
    setSpaceMasterMode(true);
    const long long sys1 = test::techSystem(db(), 9001, "A", {{"Cost", 4}, {"Spaces", 1}, {"HTK", 1}});
    insert("ShipComponent", {{"ShipDesignID", design}, {"TechSystemID", sys1}, {"NumberOfSystems", 5}});
    insert("DesignCompOrder", {{"ShipDesignID", design}, {"TechSystemID", sys1}, {"NumberOfSystems", 5}});
    insert("DamagedComponent", {{"ShipID", c}, {"ComponentID", sys1}, {"Number", 2}});
    db().execute("UPDATE Ship SET RepairCost = 8, DamagedHull = 2 WHERE ShipID = ?", {c});
    insert("RaceSysSurvey", {{"RaceID", race}, {"SystemID", sys}, {"Name", "Sol"}});
    auto list = std::make_unique<frmDamagedShips>();
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(list->ships().rowCount(), 1);
    auto w = open();
    formLoad(w.get(), false);
    list->grdShips_Click(ShipId(c));
    ASSERT_EQ(w->state().shipID.value(), c);
    click(*w, "cmdRepairAll");
    test::refreshWindows();
    EXPECT_EQ(storedConfirmation(w.get()), "Repaired Charlie");
    EXPECT_EQ(list->ships().rowCount(), 0);
    child<QLineEdit>(*w, "txtAmount")->setText("3");
    click(*w, "cmdApplyDamage");
    test::refreshWindows();
    EXPECT_EQ(storedConfirmation(w.get()), "Applied 3 points of damage to Charlie");
    ASSERT_EQ(list->ships().rowCount(), 1);
    EXPECT_EQ(list->ships().data(list->ships().index(0, 0), Qt::DisplayRole).toString(), "Charlie");
    // The figures shown are the stored ones, and the save takes the damage as its own.
    const Variant stored = db().scalar("SELECT printf('%.2f', RepairCost) FROM Ship WHERE ShipID = ?", {c});
    EXPECT_NE(stored.toText(), "0.00");
    EXPECT_EQ(text(*w, "txtRepair").toStdString(), stored.toText());
    child<QPlainTextEdit>(*w, "txtDetails")->setPlainText("Turn 3: Ambush");
    click(*w, "cmdUpdate");
    EXPECT_EQ(storedConfirmation(w.get()), "Saved ship Charlie") << dlg.lastMessage();
    EXPECT_EQ(db().scalar("SELECT Details FROM Ship WHERE ShipID = ?", {c}).toText(), "Turn 3: Ambush");
    EXPECT_EQ(db().scalar("SELECT printf('%.2f', RepairCost) FROM Ship WHERE ShipID = ?", {c}).toText(), stored.toText());
    formUnload(w.get(), false);
}

// The unit window left open follows its ship's sheets stored elsewhere (a design's save rewrites
// the class's sheet and, when asked, the ships'): a current sheet typed into stays as typed.
TEST_F(ShipWindow, SheetsStoredElsewhereShowUnlessTypedInto) {
    auto w = open();
    ASSERT_EQ(w->state().shipID.value(), a);
    ASSERT_TRUE(runAction("elsewhere", [&] {
        db().execute("UPDATE ShipClass SET DesignCode = '[6] Ax3' WHERE ShipClassID = ?", {cls});
        db().execute("UPDATE Ship SET CurrentControl = '[6] Ax3' WHERE ShipClassID = ?", {cls});
    }));
    test::refreshWindows();
    EXPECT_TRUE(text(*w, "txtStandard").contains("Ax3")) << text(*w, "txtStandard").toStdString();
    EXPECT_TRUE(text(*w, "txtCurrent").contains("Ax3")) << text(*w, "txtCurrent").toStdString();
    child<QPlainTextEdit>(*w, "txtCurrent")->setPlainText("[6] Ax1");
    ASSERT_TRUE(runAction("elsewhere", [&] {
        db().execute("UPDATE ShipClass SET DesignCode = '[6] Ax4' WHERE ShipClassID = ?", {cls});
        db().execute("UPDATE Ship SET CurrentControl = '[6] Ax4' WHERE ShipClassID = ?", {cls});
    }));
    test::refreshWindows();
    EXPECT_TRUE(text(*w, "txtStandard").contains("Ax4"));
    EXPECT_EQ(text(*w, "txtCurrent"), "[6] Ax1");
}

// Small craft and cargo moved on or off the ship shown by another window (the small craft
// window the unit window opens) show in its lists at once.
TEST_F(ShipWindow, SmallCraftAndCargoMovedElsewhereShowInTheLists) {
    const long long pinnace = expendable("Pinnace", 1, 1), crates = expendable("Crates", 2, 0, 1);
    auto w = open();
    ASSERT_EQ(w->state().shipID.value(), a);
    ASSERT_EQ(items(child<QListWidget>(*w, "lstSC")), QStringList());
    ASSERT_TRUE(runAction("elsewhere", [&] {
        insert("ShipSC", {{"ShipID", a}, {"ExpendID", pinnace}, {"Number", 4}});
        insert("ShipItem", {{"ShipID", a}, {"ExpendID", crates}, {"NumExpend", 3}});
    }));
    test::refreshWindows();
    EXPECT_EQ(items(child<QListWidget>(*w, "lstSC")), QStringList({"4x Pinnace"}));
    EXPECT_TRUE(items(child<QListWidget>(*w, "lstExpendables")).contains("3x Crates"))
        << items(child<QListWidget>(*w, "lstExpendables")).join("|").toStdString();
    ASSERT_TRUE(runAction("elsewhere", [&] { db().execute("DELETE FROM ShipSC WHERE ShipID = ?", {a}); }));
    test::refreshWindows();
    EXPECT_EQ(items(child<QListWidget>(*w, "lstSC")), QStringList());
}

}  // namespace
}  // namespace vt::ui

// The ordnance windows offscreen: the ammunition window, the external ordnance window, the quick
// loadout calculator and the small craft and cargo window with its filter.
#include <algorithm>
#include <cstring>

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/services.h"
#include "core/ui/confirm.h"
#include "core/windowids.h"
#include "core/ui/windowregistry.h"
#include "ordnance/ui/frmAmmoTransfer.h"
#include "ordnance/ui/frmFilterSC.h"
#include "ordnance/ui/frmLoadout.h"
#include "ordnance/ui/frmSC.h"
#include "ordnance/ui/frmXO.h"
#include "ordnance/ui/install.h"
#include "ordnance/ui/moves.h"
#include "ordnancetest.h"
#include "ships/loads.h"
#include "support/access.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::ordnance::test {
namespace {

using vt::test::child;
using vt::test::click;

QStringList texts(const QTableView* v) {
    QStringList out;
    for (int r = 0; r < v->model()->rowCount(); ++r) out << v->model()->index(r, 0).data().toString();
    return out;
}

void choose(QTableView* v, int row) { v->setCurrentIndex(v->model()->index(row, 0)); }

// What the window's foot line says (the moves say there what they did, or why nothing moved).
std::string foot(const QWidget& w) { return ui::storedConfirmation(&w).toStdString(); }

template <class W>
std::unique_ptr<W> keep(W* w) {
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<W>(w);
}

class OrdnanceWindows : public OrdnanceTest {
protected:
    void SetUp() override {
        OrdnanceTest::SetUp();
        insert("RaceTech", {{"RaceID", race}, {"TechID", 7001}, {"Researching", 0}});
        db().execute("UPDATE Ordnance SET TechID1 = 7001 WHERE OrdnanceID = ?", {harpoon});
        reloadRules();
        vt::test::playerOf(race);
        args.raceID = RaceId(static_cast<long>(race));
        args.shipID = ShipId(static_cast<long>(shipA));
    }
    OpenArgs args;
};

TEST_F(OrdnanceWindows, AmmunitionWindowAddsFromTheVariantListAndMovesBetweenShips) {
    magazine(shipA, magazineWeapon, 7);
    auto w = keep(new ui::frmAmmoTransfer(args));
    EXPECT_EQ(child<QComboBox>(*w, "cboShips0")->currentText(), "Alpha");
    EXPECT_EQ(child<QComboBox>(*w, "cboShips1")->currentText(), kAddRemove);
    auto* left = child<QTableView>(*w, "lstLoadout0");
    auto* right = child<QTableView>(*w, "lstLoadout1");
    EXPECT_EQ(texts(left), QStringList({"7x Harpoon", "Mg Space Used: 140/500"}));
    EXPECT_EQ(texts(right), QStringList({"Harpoon"}));
    // x10 in the variant list adds 10 to ship A.
    child<QRadioButton>(*w, "optSC10")->setChecked(true);
    choose(right, 0);
    w->lstLoadout_DblClick(1);
    EXPECT_EQ(texts(left), QStringList({"17x Harpoon", "Mg Space Used: 340/500"}));
    EXPECT_EQ(foot(*w), "Added 10x Harpoon to Alpha");
    // The space line does nothing, and says so.
    choose(left, 1);
    w->lstLoadout_DblClick(0);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 17);
    EXPECT_EQ(foot(*w), ui::kSpaceLine);
    // x1 on ship A's list with no ship B removes one.
    child<QRadioButton>(*w, "optSC1")->setChecked(true);
    choose(left, 0);
    w->lstLoadout_DblClick(0);
    EXPECT_EQ(held("ShipWeapon", shipA, magazineWeapon), 16);
    EXPECT_EQ(foot(*w), "Removed 1x Harpoon from Alpha");
    child<QRadioButton>(*w, "optSC10")->setChecked(true);
    // Ship B chosen: x10 moves 10 of the 17.
    auto* b = child<QComboBox>(*w, "cboShips1");
    b->setCurrentIndex(b->findText("Beta"));
    w->cboShips_Click(1);
    choose(left, 0);
    w->lstLoadout_DblClick(0);
    EXPECT_EQ(texts(left).front(), "6x Harpoon");
    EXPECT_EQ(texts(right), QStringList({"10x Harpoon", "Mg Space Used: 200/500"}));
    EXPECT_EQ(foot(*w), "Moved 10x Harpoon from Alpha to Beta");
    EXPECT_TRUE(dlg.shown.empty());
    // Refused by the move itself: the refusal is shown as every window shows one, the foot keeps
    // what the last move did.
    db().execute("UPDATE ShipClass SET MagazineCapacity = 0");
    choose(left, 0);
    w->lstLoadout_DblClick(0);
    EXPECT_NE(dlg.lastMessage().find("does not have sufficient magazine capacity"), std::string::npos);
    EXPECT_EQ(foot(*w), "Moved 10x Harpoon from Alpha to Beta");
}

// Ships destroyed, built or renamed elsewhere while the window is open: the ship lists follow,
// the ships chosen stay while they stand, and a ship A gone gives way to the first ship.
TEST_F(OrdnanceWindows, AmmunitionWindowsShipListsFollowShipsDestroyedBuiltOrRenamedElsewhere) {
    magazine(shipA, magazineWeapon, 7);
    auto w = keep(new ui::frmAmmoTransfer(args));
    auto* a = child<QComboBox>(*w, "cboShips0");
    auto* b = child<QComboBox>(*w, "cboShips1");
    b->setCurrentIndex(b->findText("Beta"));
    w->cboShips_Click(1);
    ASSERT_TRUE(runAction("elsewhere", [&] {
        insert("Ship", {{"RaceID", race}, {"FleetID", fleet.id}, {"ShipClassID", cls}, {"ShipName", "Gamma"}});
        db().execute("UPDATE Ship SET ShipName = 'Beta II' WHERE ShipID = ?", {shipB});
    }));
    vt::test::refreshWindows();
    EXPECT_EQ(vt::test::items(a), QStringList({"Alpha", "Beta II", "Gamma"}));
    EXPECT_EQ(vt::test::items(b), QStringList({kAddRemove, "Alpha", "Beta II", "Gamma"}));
    EXPECT_EQ(a->currentText(), "Alpha");
    EXPECT_EQ(b->currentText(), "Beta II");
    EXPECT_EQ(texts(child<QTableView>(*w, "lstLoadout0")).front(), "7x Harpoon");
    // Ship A destroyed in battle: it is offered no more, and nothing is shown as its load.
    ASSERT_TRUE(runAction("elsewhere", [&] { db().execute("DELETE FROM Ship WHERE ShipID = ?", {shipA}); }));
    vt::test::refreshWindows();
    EXPECT_EQ(vt::test::items(a), QStringList({"Beta II", "Gamma"}));
    EXPECT_EQ(a->currentText(), "Beta II");
    EXPECT_EQ(b->currentText(), "Beta II");
}

TEST_F(OrdnanceWindows, XOWindowMovesOntoTheRacksAndBack) {
    magazine(shipA, magazineWeapon, 12);
    auto w = keep(new ui::frmXO(args));
    auto* mag = child<QTableView>(*w, "lstLoadout0");
    auto* rack = child<QTableView>(*w, "lstLoadout1");
    EXPECT_EQ(texts(mag), QStringList({"12x Harpoon"}));
    EXPECT_TRUE(texts(rack).isEmpty());
    child<QRadioButton>(*w, "optSC10")->setChecked(true);
    choose(mag, 0);
    w->lstLoadout_DblClick(0);  // 6 racks free
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"The ship only has sufficient XO capacity to take 6 of this type of ordnance."});
    EXPECT_EQ(texts(mag), QStringList({"6x Harpoon"}));
    EXPECT_EQ(texts(rack), QStringList({"6x Harpoon XO"}));
    EXPECT_EQ(foot(*w), "Moved 6x Harpoon from the magazine of Alpha onto its XO racks");
    child<QRadioButton>(*w, "optSC1")->setChecked(true);
    choose(rack, 0);
    w->lstLoadout_DblClick(1);
    EXPECT_EQ(texts(rack), QStringList({"5x Harpoon XO"}));
    EXPECT_EQ(texts(mag), QStringList({"7x Harpoon"}));
    EXPECT_EQ(foot(*w), "Moved 1x Harpoon XO from the XO racks of Alpha into its magazine");
    // Nothing chosen: nothing moves, and the foot says why.
    rack->setCurrentIndex({});
    w->lstLoadout_DblClick(1);
    EXPECT_EQ(texts(rack), QStringList({"5x Harpoon XO"}));
    EXPECT_EQ(foot(*w), ui::kChooseEntry);
}

TEST_F(OrdnanceWindows, LoadoutWindowBuildsRowsAndSavesForItsClass) {
    OpenArgs forClass;
    forClass.classID = ShipClassId(static_cast<long>(cls));
    forClass.raceID = RaceId(static_cast<long>(race));
    auto w = keep(new ui::frmLoadout(forClass));
    auto* list = child<QTableView>(*w, "lstMsl");
    ASSERT_EQ(texts(list), QStringList({"Harpoon"}));
    choose(list, 0);
    EXPECT_EQ(child<QLineEdit>(*w, "txtCost")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(*w, "txtSpace")->text(), "20");
    w->lstMsl_DblClick();
    EXPECT_EQ(child<QLabel>(*w, "Label2_0")->text(), "Harpoon");
    EXPECT_TRUE(child<QPushButton>(*w, "cmdRemove_0")->isVisibleTo(w.get()));
    child<QLineEdit>(*w, "txtMslType_0")->setText("26");
    EXPECT_EQ(child<QLineEdit>(*w, "txtMslCost_0")->text(), "52.00");
    EXPECT_EQ(child<QLineEdit>(*w, "txtTotalMg")->text(), "520");
    click(*w, "cmdSaveLoadout");
    EXPECT_EQ(dlg.messages(),
              std::vector<std::string>{"This loadout exceeds the magazine capacity of the selected class (Class Mg Capacity: 500)"});
    child<QLineEdit>(*w, "txtMslType_0")->setText("25");
    click(*w, "cmdSaveLoadout");
    EXPECT_EQ(db().scalar("SELECT Number FROM ClassOrdnance WHERE ShipClassID = ?", {cls}).toLongLong(), 25);
    // A number that does not read is refused with its range and the class keeps its loadout.
    auto again = keep(new ui::frmLoadout(forClass));
    choose(child<QTableView>(*again, "lstMsl"), 0);
    again->lstMsl_DblClick();
    for (const char* typed : {"abc", "", "-5", "1,5", "12abc"}) {
        child<QLineEdit>(*again, "txtMslType_0")->setText(typed);
        click(*again, "cmdSaveLoadout");
        EXPECT_EQ(dlg.lastMessage(), "Number of missiles must be a whole number from 0 to 99999999") << typed;
        EXPECT_EQ(db().scalar("SELECT Number FROM ClassOrdnance WHERE ShipClassID = ?", {cls}).toLongLong(), 25) << typed;
    }
    // From the menu the calculator has no class and offers no save.
    auto calc = keep(new ui::frmLoadout(OpenArgs{}));
    EXPECT_FALSE(child<QPushButton>(*calc, "cmdSaveLoadout")->isEnabled());
}

TEST_F(OrdnanceWindows, SmallCraftWindowShowsBothShipsAndMovesCargo) {
    db().execute("UPDATE ShipClass SET AvailableHolds = 2, HangarBays = 3 WHERE ShipClassID = ?", {cls});
    const long long crate = vt::test::expendable(db(), "Crate", 3, 0, 100);
    insert("SystemItem", {{"SystemID", system}, {"RaceID", race}, {"ExpendID", crate}, {"NumExpend", 7}});
    auto w = keep(new ui::frmSC(args));
    EXPECT_EQ(child<QComboBox>(*w, "cboShip")->currentText(), "Alpha");
    EXPECT_EQ(child<QLineEdit>(*w, "txtSystem")->text(), "Sol");
    EXPECT_EQ(child<QLineEdit>(*w, "txtHold")->text(), "2.0");
    EXPECT_EQ(child<QComboBox>(*w, "cboShipSC")->currentText(), "Beta");
    EXPECT_EQ(child<QGroupBox>(*w, "fmB")->title(), "Capacity - Beta");
    EXPECT_EQ(child<QComboBox>(*w, "cboTransfer")->itemText(2), "Transfer to/from Beta");
    // Cargo from the system stock, x10 with a stock of 7.
    auto* mode = child<QComboBox>(*w, "cboTransfer2");
    mode->setCurrentIndex(SystemStock);
    w->cboTransfer_Click(true);
    EXPECT_EQ(child<QLabel>(*w, "lblCargo2")->text(), "Cargo assigned to Sol");
    auto* stock = child<QTableView>(*w, "lstAvCargo");
    ASSERT_EQ(texts(stock), QStringList({"7x Crate"}));
    child<QRadioButton>(*w, "optCargo10")->setChecked(true);
    choose(stock, 0);
    w->lstDblClick(false, true);
    EXPECT_EQ(texts(child<QTableView>(*w, "lstAssignedCargo")), QStringList({"7x Crate"}));
    EXPECT_TRUE(texts(stock).isEmpty());
    EXPECT_EQ(child<QLineEdit>(*w, "txtHold")->text(), "0.6");
    EXPECT_EQ(foot(*w), "Moved 7x Crate from Sol to Alpha");
    // Back into the stock, x1.
    child<QRadioButton>(*w, "optCargo1")->setChecked(true);
    choose(child<QTableView>(*w, "lstAssignedCargo"), 0);
    w->lstDblClick(false, false);
    EXPECT_EQ(texts(stock), QStringList({"1x Crate"}));
    EXPECT_EQ(foot(*w), "Moved 1x Crate from Alpha to Sol");
    // A button goes the same way: the referee empties the holds, and the foot says so.
    vt::test::spaceMaster();
    dlg.answers.push_back(Answer::Yes);
    click(*w, "cmdDeleteCargo");
    EXPECT_TRUE(texts(child<QTableView>(*w, "lstAssignedCargo")).isEmpty());
    EXPECT_EQ(foot(*w), "Deleted all cargo of Alpha");
    // Handed a ship the filters leave out (no bays, holds or racks), the window works on the
    // first ship listed rather than on none.
    const long long plain = build::shipClass(db(), build::design(db(), race).name("Hauler").insert()).name("Plain").insert();
    OpenArgs onPlain = args;
    onPlain.shipID = ShipId(static_cast<long>(build::fleet(db(), race).name("Second").at(system).ship(plain, "Gamma").insert().ships[0]));
    auto other = keep(new ui::frmSC(onPlain));
    EXPECT_EQ(child<QComboBox>(*other, "cboShip")->currentText(), "Alpha");
    EXPECT_EQ(child<QLineEdit>(*other, "txtShipClass")->text(), "Lancer");
    // The filter window lists the race's types; a double-click offers one, and the foot says so.
    auto filter = keep(new ui::frmFilterSC(currentAccess(), static_cast<long>(race), 0));
    EXPECT_TRUE(texts(child<QTableView>(*filter, "lstAvCargo")).isEmpty());  // the race knows no crate tech
    const long long dart = vt::test::expendable(db(), "Dart", ships::kFighter);
    insert("RaceTech", {{"RaceID", race}, {"TechID", db().scalar("SELECT TechSystemID FROM Expendables WHERE ExpendID = ?", {dart})}, {"Researching", 0}});
    auto again = keep(new ui::frmFilterSC(currentAccess(), static_cast<long>(race), 0));
    auto* craft = child<QTableView>(*again, "lstAvSC");
    ASSERT_EQ(texts(craft).size(), 1);
    EXPECT_TRUE(texts(craft).front().endsWith(kDisabled));
    const QString type = texts(craft).front().chopped(static_cast<int>(std::strlen(kDisabled)));
    choose(craft, 0);
    emit craft->doubleClicked(craft->model()->index(0, 0));
    EXPECT_EQ(texts(craft), QStringList({type}));
    EXPECT_EQ(foot(*again), type.toStdString() + " is offered among new items now");
}

// Handed another race without its access, each window asks that race's password: refused, it
// shows none of the race's ships or ordnance and so moves or stores nothing; with the password,
// or as the Space Master, it works for that race.
TEST_F(OrdnanceWindows, WindowsForAnotherRaceAskItsPassword) {
    const long long zeth = build::race(db(), gameID).title("Zeth").hashedPassword("pw").insert();
    insert("RaceTech", {{"RaceID", zeth}, {"TechID", 7001}, {"Researching", 0}});
    const long long zethDesign = build::design(db(), zeth).name("Raider").insert();
    const long long zethClass =
        build::shipClass(db(), zethDesign).name("Fang").set("MagazineCapacity", 2.0).set("AvailableHolds", 2).insert();
    const long long gamma = build::fleet(db(), zeth).name("Horde").at(system).ship(zethClass, "Gamma").insert().ships[0];
    magazine(gamma, magazineWeapon, 7);
    const long long dart = vt::test::expendable(db(), "Dart", ships::kFighter);
    insert("RaceTech", {{"RaceID", zeth}, {"TechID", db().scalar("SELECT TechSystemID FROM Expendables WHERE ExpendID = ?", {dart})}, {"Researching", 0}});
    OpenArgs theirs;
    theirs.raceID = RaceId(static_cast<long>(zeth));
    OpenArgs theirClass = theirs;
    theirClass.classID = ShipClassId(static_cast<long>(zethClass));
    const auto stored = [&] {
        return db().scalar("SELECT (SELECT COUNT(*) FROM ShipWeapon) || '/' || (SELECT COALESCE(SUM(Number), 0) FROM ShipWeapon) || '/' ||"
                           " (SELECT COUNT(*) FROM ClassOrdnance) || '/' || (SELECT COUNT(*) FROM ShipSC) || '/' || (SELECT COUNT(*) FROM ShipItem)")
            .toText();
    };
    const std::string before = stored();
    // What each window shows of the race: its ships, its ordnance types.
    struct Shown {
        QStringList ammoShips, ammoVariants, craftShips, loadoutTypes;
        bool loadoutSaves = false;
        int filterRows = -1;
    };
    const auto open = [&] {
        Shown s;
        auto a = keep(new ui::frmAmmoTransfer(theirs));
        auto* ships = child<QComboBox>(*a, "cboShips0");
        for (int i = 0; i < ships->count(); ++i) s.ammoShips << ships->itemText(i);
        s.ammoVariants = texts(child<QTableView>(*a, "lstLoadout1"));
        // Refused, a double click in its lists moves nothing.
        choose(child<QTableView>(*a, "lstLoadout1"), 0);
        if (s.ammoShips.isEmpty()) a->lstLoadout_DblClick(1);
        auto c = keep(new ui::frmSC(theirs));
        auto* craft = child<QComboBox>(*c, "cboShip");
        for (int i = 0; i < craft->count(); ++i) s.craftShips << craft->itemText(i);
        auto l = keep(new ui::frmLoadout(theirClass));
        s.loadoutTypes = texts(child<QTableView>(*l, "lstMsl"));
        s.loadoutSaves = child<QPushButton>(*l, "cmdSaveLoadout")->isEnabled();
        if (!s.loadoutSaves) click(*l, "cmdSaveLoadout");
        std::unique_ptr<QWidget> f(services().windows[win::frmFilterSC](theirs));
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        s.filterRows = child<QTableView>(*f, "lstAvSC")->model()->rowCount();
        return s;
    };
    ui::installOrdnanceWindows();
    const auto asked = [&] {
        const auto n = std::count_if(dlg.shown.begin(), dlg.shown.end(), [](const auto& d) { return d.kind == "password"; });
        dlg.clear();
        return n;
    };
    dlg.passwords = {"wrong"};
    const Shown refused = open();
    EXPECT_TRUE(refused.ammoShips.isEmpty());
    EXPECT_TRUE(refused.ammoVariants.isEmpty());
    EXPECT_TRUE(refused.craftShips.isEmpty());
    // The calculator falls back to the menu's, of no race and no class: nothing to store under.
    EXPECT_EQ(refused.loadoutTypes, texts(child<QTableView>(*keep(new ui::frmLoadout(OpenArgs{})), "lstMsl")));
    EXPECT_FALSE(refused.loadoutSaves);
    EXPECT_EQ(refused.filterRows, 0);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(asked(), 4);  // each window asked once

    dlg.passwords = {"pw", "pw", "pw", "pw"};
    const Shown withPassword = open();
    EXPECT_EQ(asked(), 4);
    EXPECT_EQ(withPassword.ammoShips, QStringList({"Gamma"}));
    EXPECT_EQ(withPassword.craftShips, QStringList({"Gamma"}));
    EXPECT_EQ(withPassword.loadoutTypes, QStringList({"Harpoon"}));
    EXPECT_TRUE(withPassword.loadoutSaves);
    EXPECT_EQ(withPassword.filterRows, 1);

    vt::test::spaceMaster();
    const Shown referee = open();
    EXPECT_EQ(asked(), 0);
    EXPECT_EQ(referee.ammoShips, QStringList({"Gamma"}));
    EXPECT_EQ(referee.craftShips, QStringList({"Gamma"}));
    EXPECT_EQ(referee.loadoutTypes, QStringList({"Harpoon"}));
    EXPECT_EQ(stored(), before);
}

// A window open for a race closes when the access it was opened with ends.
TEST_F(OrdnanceWindows, WindowsCloseWhenTheirAccessEnds) {
    vt::test::spaceMaster();
    QPointer<ui::frmAmmoTransfer> a = new ui::frmAmmoTransfer(args);
    QPointer<ui::frmSC> c = new ui::frmSC(args);
    a->show();
    c->show();
    setSpaceMasterMode(false);
    endSpaceMasterAccess();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(c.isNull());
}

TEST_F(OrdnanceWindows, InstalledWindowsEnableTheirCallers) {
    resetServices();
    ui::installOrdnanceWindows();
    for (const char* name : {"frmAmmoTransfer", "frmXO", "frmLoadout", "frmSC", "frmFilterSC"}) EXPECT_TRUE(services().windows.count(name)) << name;
    EXPECT_TRUE(static_cast<bool>(services().reloadXO));
    resetServices();
}

}  // namespace
}  // namespace vt::ordnance::test

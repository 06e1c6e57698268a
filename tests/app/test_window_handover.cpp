// A window that hands a record to a window already open turns that window to the record, as it
// would open a new one on it.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTableView>
#include <QTreeWidget>

#include "core/ui/mainmenu.h"
#include "core/windowids.h"
#include "everywindow.h"
#include "support/builders.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class HandOver : public EveryWindow {};

TEST_F(HandOver, ShipChosenInTheClassWindowIsShownInTheOpenUnitWindow) {
    const long long design = build::design(db(), raceID).name("Escort").insert();
    const long long cls = build::shipClass(db(), design).name("Kestrel").insert();
    const long long fleet = build::fleet(db(), raceID).name("Line").at(homeSystemID).ship(cls, "Able").ship(cls, "Baker").insert().id;
    const auto shipNamed = [&](const char* name) {
        return db().scalar("select ShipID from Ship where FleetID = ? and ShipName = ?", {Variant(fleet), Variant(name)}).toLongOr(0);
    };
    OpenArgs onAble;
    onAble.shipID = ShipId(static_cast<int32_t>(shipNamed("Able")));
    QWidget* unit = ui::openWindow(win::frmShip, onAble);
    ASSERT_TRUE(unit);
    auto* ships = child<QComboBox>(*unit, "cboShip");
    ASSERT_EQ(ships->currentText(), "Able");

    OpenArgs onClass;
    onClass.classID = ShipClassId(static_cast<int32_t>(cls));
    QWidget* classes = ui::openWindow(win::frmClass, onClass);
    ASSERT_TRUE(classes);
    QApplication::processEvents();
    auto* list = child<QListWidget>(*classes, "lstShips");
    const auto baker = list->findItems("Baker", Qt::MatchStartsWith);
    ASSERT_EQ(baker.size(), 1);
    list->setCurrentItem(baker.front());
    emit list->itemDoubleClicked(baker.front());
    QApplication::processEvents();
    EXPECT_EQ(ui::findForm(win::frmShip), unit);  // the same window, not a second one
    EXPECT_EQ(ships->currentText(), "Baker");
}

// A ship of a race that is not the default one: Damaged Ships, the fleet window's ship list and its
// tree open the unit window on that ship's race with that ship shown, not on the race's first ship
// nor on the default race's list.
TEST_F(HandOver, ShipOfAnotherRaceOpensTheUnitWindowOnThatShip) {
    const long long ours = build::shipClass(db(), build::design(db(), raceID).name("Escort").insert()).name("Kestrel").insert();
    build::fleet(db(), raceID).name("Line").at(homeSystemID).ship(ours, "Able").insert();
    const long long other = build::race(db(), gameID).title("Zeth").insert();
    insert("RaceSysSurvey", {{"RaceID", other}, {"SystemID", homeSystemID}, {"Name", "Zeth Prime"}});
    const long long theirs = build::shipClass(db(), build::design(db(), other).name("Raider").insert()).name("Talon").insert();
    build::fleet(db(), other).name("Raiders").at(homeSystemID).ship(theirs, "Xan", {{"RepairCost", 5}}).ship(theirs, "Yor", {{"RepairCost", 7}}).insert();
    const auto unitShows = [&](const char* ship, const char* from) {
        QApplication::processEvents();
        QWidget* unit = ui::findForm(win::frmShip);
        ASSERT_TRUE(unit) << from;
        EXPECT_EQ(child<QComboBox>(*unit, "cboRace")->currentText(), "Zeth") << from;
        EXPECT_EQ(child<QComboBox>(*unit, "cboShip")->currentText(), ship) << from;
        EXPECT_EQ(child<QComboBox>(*unit, "cboClass")->currentText(), "Talon") << from;
        unit->close();
        QApplication::processEvents();
    };
    const auto chooseText = [](QComboBox* box, const char* text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text;
        box->setCurrentIndex(i);
        emit box->activated(i);
    };

    QWidget* damaged = ui::openWindow(win::frmDamagedShips);
    ASSERT_TRUE(damaged);
    chooseText(child<QComboBox>(*damaged, "cboRace"), "Zeth");
    auto* grid = child<QTableView>(*damaged, "grdShips");
    int yor = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (cellText(grid, r, c) == "Yor") yor = r;
    ASSERT_GE(yor, 0);
    emit grid->clicked(grid->model()->index(yor, 0));
    unitShows("Yor", "Damaged Ships");
    damaged->close();

    QWidget* fleets = ui::openWindow(win::frmFleets);
    ASSERT_TRUE(fleets);
    chooseText(child<QComboBox>(*fleets, "cboRace"), "Zeth");
    chooseText(child<QComboBox>(*fleets, "cboFleets"), "Raiders");
    auto* list = child<QListWidget>(*fleets, "lstShips");
    const auto yorLine = list->findItems("Yor", Qt::MatchContains);
    ASSERT_EQ(yorLine.size(), 1) << items(list).join(", ").toStdString();
    list->setCurrentItem(yorLine.front());
    emit list->itemDoubleClicked(yorLine.front());
    unitShows("Yor", "fleet window list");

    auto* tree = child<QTreeWidget>(*fleets, "FleetTreeView");
    const auto yorNode = tree->findItems("Yor", Qt::MatchContains | Qt::MatchRecursive);
    ASSERT_FALSE(yorNode.isEmpty());
    emit tree->itemClicked(yorNode.front(), 0);
    unitShows("Yor", "fleet window tree");
}

}  // namespace
}  // namespace vt::test

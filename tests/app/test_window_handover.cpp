// A window that hands a record to a window already open turns that window to the record, as it
// would open a new one on it.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>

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

}  // namespace
}  // namespace vt::test

// The unit window's Reload Mg: the shown ship from the colliers of the fleet in the fleet box.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "ships/ui/frmShip.h"
#include "shiptest.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;

class ShipReload : public test::ShipTest {};

TEST_F(ShipReload, ReloadMgFillsFromTheChosenFleetsCollierAndShowsTheLoadout) {
    insert("ClassOrdnance", {{"ShipClassID", cls}, {"WeaponID", 101}, {"Number", 4}, {"OrdnanceName", "Harpoon"}, {"MgSpace", 0.5}});
    const long long collier = test::build::shipClass(db(), design).name("Hauler").set("Collier", 1).insert();
    const long long tender = test::build::fleet(db(), race).name("Tender").insert().id;
    const long long stock = insert("ShipWeapon", {{"ShipID", ship("Hauler", {}, collier, tender)}, {"WeaponID", 101}, {"Number", 10}});
    const long long alpha = ship("Alpha");
    setLoggedOnRace(RaceId(race));
    OpenArgs args;
    args.shipID = ShipId(static_cast<long>(alpha));
    auto w = std::make_unique<frmShip>(args);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(w->state().shipID.value(), alpha);
    ASSERT_TRUE(child<QPushButton>(*w, "cmdReloadMg")->isEnabled());

    // The ship's own fleet has no collier: nothing changes.
    click(*w, "cmdReloadMg");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ShipWeapon WHERE ShipID = ?", {alpha}).toLongLong(), 0);

    // The fleet chosen in the fleet box is the one drawn on.
    auto* fleets = child<QComboBox>(*w, "cboFleet");
    fleets->setCurrentIndex(fleets->findText("Tender"));
    w->cboFleet_Click();
    click(*w, "cmdReloadMg");
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipWeaponID = ?", {stock}).toLongLong(), 6);
    EXPECT_EQ(items(child<QListWidget>(*w, "lstLoadout")).mid(0, 2), QStringList({"4x Harpoon", "Mg Space: 2"}));
    EXPECT_TRUE(dlg.messages().empty());
}

}  // namespace
}  // namespace vt::ui

// The fleet window's Reload Mg.
#include <QComboBox>
#include <QPushButton>

#include "fleets/ui/frmFleets.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
namespace build = test::build;

class FleetReloadWindow : public test::DbTest {};

TEST_F(FleetReloadWindow, ReloadMgFillsTheShownFleetFromItsCollier) {
    const long long gameID = build::game(db()).insert();
    setCurrentGameId(GameId(gameID));
    const long long race = build::race(db(), gameID).title("Terrans").insert();
    const long long design = build::design(db(), race).insert();
    const long long lancer = build::shipClass(db(), design).name("Lancer").insert();
    const long long hauler = build::shipClass(db(), design).name("Hauler").set("Collier", 1).insert();
    insert("ClassOrdnance", {{"ShipClassID", lancer}, {"WeaponID", 101}, {"Number", 4}, {"OrdnanceName", "Harpoon"}});
    const auto fleet = build::fleet(db(), race).name("Alpha").ship(lancer, "Lance").ship(hauler, "Hauler").insert();
    const long long stock = insert("ShipWeapon", {{"ShipID", fleet.ships[1]}, {"WeaponID", 101}, {"Number", 3}});
    setLoggedOnRace(RaceId(race));
    setLoggedOnRaceTitle("Terrans");

    auto w = std::make_unique<frmFleets>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(w->nFleetID(), FleetId(fleet.id));
    ASSERT_TRUE(child<QPushButton>(*w, "cmdReloadMg")->isEnabled());
    click(*w, "cmdReloadMg");

    // The whole stock of 3 goes to the lancer; the emptied collier row goes.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ShipWeapon WHERE ShipWeaponID = ?", {stock}).toLongLong(), 0);
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipID = ? AND WeaponID = 101", {fleet.ships[0]}).toLongLong(), 3);
    EXPECT_TRUE(dlg.messages().empty());
}

}  // namespace
}  // namespace vt::ui

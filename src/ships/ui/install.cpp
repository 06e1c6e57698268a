#include "ships/ui/install.h"

#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/windowids.h"
#include "ships/ui/frmDamagedShips.h"
#include "ships/ui/frmShip.h"

namespace vt::ui {

void installShipWindows() {
    auto& s = services();
    s.windows[win::frmShip] = [](const OpenArgs& a) -> QWidget* { return new frmShip(a); };
    s.windows[win::frmDamagedShips] = [](const OpenArgs&) -> QWidget* { return new frmDamagedShips; };
    s.showShip = [](ShipId shipID) {
        OpenArgs a;
        a.shipID = shipID;
        // An open window is only brought to the front: it is turned to the ship here.
        if (auto* w = qobject_cast<frmShip*>(openWindow(win::frmShip, a))) w->selectHandedShip(shipID);
    };
}

}  // namespace vt::ui

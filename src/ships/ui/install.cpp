#include "ships/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "ships/ui/frmDamagedShips.h"
#include "ships/ui/frmShip.h"

namespace vt::ui {

void installShipWindows() {
    auto& s = services();
    s.windows[win::frmShip] = [](const OpenArgs& a) -> QWidget* { return new frmShip(a); };
    s.windows[win::frmDamagedShips] = [](const OpenArgs&) -> QWidget* { return new frmDamagedShips; };
}

}  // namespace vt::ui

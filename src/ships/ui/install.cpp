#include "ships/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "ships/ui/frmShip.h"

namespace vt::ui {

void installShipWindows() {
    services().windows[win::frmShip] = [](const OpenArgs& a) -> QWidget* { return new frmShip(a); };
}

}  // namespace vt::ui

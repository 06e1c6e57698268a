#include "fleets/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "fleets/ui/frmFleets.h"
#include "fleets/ui/movewindows.h"

namespace vt::ui {

void installFleetWindows() {
    auto& s = services();
    s.windows[win::frmFleets] = [](const OpenArgs& a) -> QWidget* { return new frmFleets(a); };
    // Fleet movement: the impulse, the movement window and the interaction report.
    s.nextImpulse = nextImpulseCommand;
    s.windows[win::frmFleetMove] = makeFleetMoveWindow;
    s.windows[win::frmCompareFleets] = makeCompareFleetsWindow;
}

}  // namespace vt::ui

#include "results/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "results/ui/frmTurnResults.h"

namespace vt::ui {

void installResultsWindows() {
    services().windows[win::frmTurnResults] = [](const OpenArgs&) -> QWidget* { return new frmTurnResults; };
}

}  // namespace vt::ui

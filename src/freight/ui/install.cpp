#include "freight/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "freight/ui/frmSelectSystem.h"

namespace vt::ui {

void installFreightWindows() {
    services().windows[win::frmSelectSystem] = [](const OpenArgs&) -> QWidget* { return new frmSelectSystem; };
}

}  // namespace vt::ui

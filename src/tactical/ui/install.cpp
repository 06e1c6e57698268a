#include "tactical/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "tactical/ui/frmSIReport.h"

namespace vt::ui {

void installTacticalWindows() {
    auto& s = services();
    s.windows[win::frmSIReport] = [](const OpenArgs&) -> QWidget* { return new frmSIReport; };
}

}  // namespace vt::ui

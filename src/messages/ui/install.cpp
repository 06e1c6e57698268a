#include "messages/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "messages/ui/frmCharts.h"
#include "messages/ui/frmMessages.h"

namespace vt::ui {

void installMessageWindows() {
    auto& s = services();
    s.windows[win::frmMessages] = [](const OpenArgs&) -> QWidget* { return new frmMessages; };
    s.windows[win::frmCharts] = [](const OpenArgs&) -> QWidget* { return makeChartsWindow(); };
}

}  // namespace vt::ui

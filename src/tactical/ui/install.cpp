#include "tactical/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "tactical/ui/frmBattleMap.h"
#include "tactical/ui/frmSIReport.h"

namespace vt::ui {

void installTacticalWindows() {
    auto& s = services();
    s.windows[win::frmSIReport] = [](const OpenArgs&) -> QWidget* { return new frmSIReport; };
    s.windows[win::frmBattleMap] = [](const OpenArgs& a) -> QWidget* { return new frmBattleMap(a); };
}

}  // namespace vt::ui

#include "guide/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "guide/ui/frmGuide.h"

namespace vt::ui {

void installGuideWindows() {
    services().windows[win::frmGuide] = [](const OpenArgs&) -> QWidget* { return new frmGuide; };
}

}  // namespace vt::ui

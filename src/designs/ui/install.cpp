#include "designs/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "designs/ui/designwindows.h"

namespace vt::ui {

void installDesignWindows() {
    auto& s = services();
    s.windows[win::frmDesign] = makeDesignWindow;
    s.windows[win::frmSetOrder] = makeSetOrderWindow;
    s.windows[win::frmHulls] = makeHullsWindow;
    s.windows[win::frmMaint] = makeMaintWindow;
}

}  // namespace vt::ui

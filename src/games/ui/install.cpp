#include "games/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "games/ui/frmGame.h"
#include "games/ui/frmRestoreMonth.h"

namespace vt::ui {

void installGameWindows() {
    services().showGameWindow = execGameWindow;
    services().windows[win::frmRestoreMonth] = [](const OpenArgs& a) -> QWidget* { return new frmRestoreMonth(a.access); };
}

}  // namespace vt::ui

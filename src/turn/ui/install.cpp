#include "turn/ui/install.h"

#include "core/services.h"
#include "turn/endturn.h"
#include "turn/ui/frmProgress.h"

namespace vt::ui {

void installTurnWindows() {
    services().endTurn = [](int askedTurn) { runNextTurn(askedTurn); };
}

}  // namespace vt::ui

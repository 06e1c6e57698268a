#include "results/ui/install.h"

#include "core/access.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/menuguards.h"
#include "core/services.h"
#include "core/windowids.h"
#include "results/ui/frmTurnResults.h"

namespace vt::ui {

void installResultsWindows() {
    services().windows[win::frmTurnResults] = [](const OpenArgs& a) -> QWidget* {
        // Every race's private results: the referee's, asked for if the mode is off and the
        // guarded menu entry did not hand it on (the password is asked once).
        RaceAccess access = a.access;
        if (!access.spaceMaster()) runAction("frmTurnResults_Load", [&] { access = askSpaceMasterAccess(); });
        if (!access.spaceMaster()) {
            dialogs().message(kNoSMPermission);
            return nullptr;
        }
        return new frmTurnResults(std::move(access));
    };
}

}  // namespace vt::ui

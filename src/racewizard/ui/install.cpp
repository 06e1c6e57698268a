#include "racewizard/ui/install.h"

#include "core/action.h"
#include "core/services.h"
#include "core/windowids.h"
#include "racewizard/newrace.h"
#include "racewizard/ui/frmRaceCreation.h"

namespace vt::ui {

void installRaceWizardWindows() {
    auto& s = services();
    s.windows[win::frmRaceCreation] = [](const OpenArgs&) -> QWidget* {
        bool allowed = false, player = true;
        runAction("mnuCreateRace_Click", [&] {
            allowed = racewizard::mayCreateRace();
            if (allowed) player = dialogs().yesNo(racewizard::kPlayerRaceQuestion);
        });
        if (!allowed) return nullptr;
        return new frmRaceCreation(player);
    };
}

}  // namespace vt::ui

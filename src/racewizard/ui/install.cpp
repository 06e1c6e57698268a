#include "racewizard/ui/install.h"

#include "core/action.h"
#include "core/access.h"
#include "core/services.h"
#include "core/windowids.h"
#include "racewizard/newrace.h"
#include "racewizard/ui/frmRaceCreation.h"

namespace vt::ui {

void installRaceWizardWindows() {
    auto& s = services();
    s.windows[win::frmRaceCreation] = [](const OpenArgs&) -> QWidget* {
        bool player = true;
        RaceAccess access;
        runAction("mnuCreateRace_Click", [&] {
            // New races are the Space Master's: the password is asked outside the mode.
            access = askSpaceMasterAccess();
            if (!access) {
                dialogs().message(racewizard::kNoRightsForWizard);
                return;
            }
            player = dialogs().yesNo(racewizard::kPlayerRaceQuestion);
        });
        if (!access) return nullptr;
        return new frmRaceCreation(player, access);
    };
}

}  // namespace vt::ui

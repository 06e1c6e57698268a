#include "core/ui/maintenancemenu.h"

#include "core/dialogs.h"
#include "core/maintenance.h"
#include "core/ui/runcommand.h"

namespace vt {

bool updateSysControlCommand(const RaceAccess& access, RaceId defaultRaceID) {
    if (!defaultRaceID) {
        dialogs().message(kSelectRaceForOption);
        return false;
    }
    if (!dialogs().yesNo(kAskSysControl)) return false;
    UpdateSysControl cmd{access, defaultRaceID};
    return runShown(cmd);
}

bool makeFleetsVisibleCommand(const RaceAccess& access, RaceId defaultRaceID) {
    if (!defaultRaceID) {
        dialogs().message(kSelectRaceForOption);
        return false;
    }
    MakeFleetsVisible cmd{access, defaultRaceID};
    switch (dialogs().yesNoCancel(kAskFleetVisibility, kAskFleetVisibilityTitle)) {
        case Answer::Yes: cmd.visible = true; break;
        case Answer::No: cmd.visible = false; break;
        case Answer::Cancel: return false;
    }
    return runShown(cmd);
}

}  // namespace vt

#include "universe/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "universe/habitability.h"
#include "universe/homesystem.h"
#include "universe/ui/frmModifyWP.h"
#include "universe/ui/frmOptions.h"
#include "universe/ui/frmSurveying.h"
#include "universe/ui/frmSystem.h"
#include "universe/ui/frmSystem1024.h"
#include "universe/ui/frmSystemData.h"
#include "universe/ui/frmTransferSys.h"
#include "universe/ui/frmWPChance.h"

namespace vt::ui {

void installUniverseWindows() {
    auto& s = services();
    s.windows[win::frmTransferSys] = [](const OpenArgs&) -> QWidget* { return new frmTransferSys; };
    s.windows[win::frmSystemData] = [](const OpenArgs&) -> QWidget* { return new frmSystemData; };
    s.windows[win::frmModifyWP] = [](const OpenArgs&) -> QWidget* { return new frmModifyWP; };
    s.windows[win::frmSurveying] = [](const OpenArgs& a) -> QWidget* {
        return new frmSurveying(a.systemID, a.access);
    };
    s.setRaceHIValues = [](RaceId raceID) { SetRaceHIValues(raceID); };
    // The system window in its two layouts; "Use 1024 for System View" picks one.
    s.windows[win::frmSystem] = [](const OpenArgs& a) -> QWidget* { return new frmSystem(a); };
    s.windows[win::frmSystem1024] = [](const OpenArgs& a) -> QWidget* { return new frmSystem1024(a); };
    s.launchSystemWindow = LaunchSystemWindow;
    // Anyone may look at the modifiers; saving them asks for the Space Master's rights.
    s.windows[win::frmWPChance] = [](const OpenArgs&) -> QWidget* {
        auto* w = new frmWPChance;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    };
    // A new race's home system: the system window in home-system mode, so the referee sees the
    // system before saving it.
    // A system without a world for the new race is kept only when the referee says so.
    s.generateHomeSystem = [](const RaceAccess& referee, RaceId raceID) { return generateSuitableHomeSystem(
            referee, raceID, [&] { return GenerateHomeSystemInWindow(referee, raceID); },
            [](const std::string& q) { return dialogs().yesNo(q); });
    };
    s.generateWizardHomeSystem = [](const RaceAccess& referee, RaceId raceID) { return generateSuitableHomeSystem(
            referee, raceID, [&] { return GenerateHomeSystemInWindow(referee, raceID, true); },
            [](const std::string& q) { return dialogs().yesNo(q); });
    };
}

}  // namespace vt::ui

#include "races/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "races/ui/frmGovTypes.h"
#include "races/ui/frmRace.h"
#include "races/ui/frmRelations.h"
#include "races/ui/frmRacialRelations.h"
#include "races/ui/frmSelectRace.h"

namespace vt::ui {

void installRaceWindows() {
    auto& s = services();
    s.showRacePicker = [] { showSelectRace(); };
    s.windows[win::frmRace] = [](const OpenArgs&) -> QWidget* { return new frmRace; };
    s.windows[win::frmGovTypes] = [](const OpenArgs&) -> QWidget* { return new frmGovTypes; };
    s.windows[win::frmRelations] = [](const OpenArgs&) -> QWidget* { return new frmRelations; };
    s.windows[win::frmRacialRelations] = [](const OpenArgs& a) -> QWidget* { return new frmRacialRelations(a.access); };
}

}  // namespace vt::ui

#include "economy/ui/install.h"

#include "core/services.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/ui/frmEconomics.h"
#include "economy/ui/frmPopulation.h"
#include "economy/ui/toolwindows.h"

namespace vt::ui {

void installEconomyWindows() {
    auto& s = services();
    s.windows[win::frmEconomics] = [](const OpenArgs&) -> QWidget* { return new frmEconomics; };
    s.windows[win::frmPopulation] = [](const OpenArgs&) -> QWidget* { return new frmPopulation; };
    s.refreshPopulations = [] {
        if (auto* w = qobject_cast<frmPopulation*>(findForm(win::frmPopulation))) w->RefreshWindow();
    };
    // Whoever changes a race's money asks the open economics window to show its own race again.
    s.displayRaceEconomics = [] {
        if (auto* w = qobject_cast<frmEconomics*>(findForm(win::frmEconomics))) w->DisplayRaceEconomics();
    };
    installEconomyToolWindows();
}

}  // namespace vt::ui

#include "command/ui/install.h"

#include "command/ui/frmAdminCommand.h"
#include "command/ui/frmDatagroups.h"
#include "command/ui/frmFleetTree.h"
#include "command/ui/frmOfficers.h"
#include "command/ui/frmRanks.h"
#include "command/ui/frmSector.h"
#include "core/services.h"
#include "core/windowids.h"

namespace vt::ui {

void installCommandWindows() {
    auto& s = services();
    s.windows[win::frmFleetTree] = [](const OpenArgs& a) -> QWidget* { return new frmFleetTree(a); };
    s.windows[win::frmAdminCommand] = [](const OpenArgs& a) -> QWidget* { return new frmAdminCommand(a); };
    s.windows[win::frmSector] = [](const OpenArgs&) -> QWidget* { return new frmSector; };
    s.windows[win::frmOfficers] = [](const OpenArgs& a) -> QWidget* { return new frmOfficers(a); };
    s.windows[win::frmDatagroups] = [](const OpenArgs& a) -> QWidget* { return new frmDatagroups(a); };
    // The simpler rank editor has no menu entry: it is reached through the registry.
    s.windows[win::frmRanks] = [](const OpenArgs&) -> QWidget* { return new frmRanks; };
}

}  // namespace vt::ui

#include "research/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "research/ui/frmAvailRes.h"
#include "research/ui/frmEditTech.h"
#include "research/ui/frmNewEditTech.h"
#include "research/ui/frmNewResearch.h"
#include "research/ui/frmTechModify.h"
#include "research/ui/frmResearch.h"
#include "research/ui/frmTechSystems.h"

namespace vt::ui {

void installResearchWindows() {
    auto& s = services();
    s.windows[win::frmNewResearch] = [](const OpenArgs&) -> QWidget* { return new frmNewResearch; };
    s.windows[win::frmAvailRes] = [](const OpenArgs& a) -> QWidget* { return new frmAvailRes(a.access); };
    s.windows[win::frmNewEditTech] = [](const OpenArgs&) -> QWidget* { return new frmNewEditTech; };
    s.windows[win::frmEditTech] = [](const OpenArgs&) -> QWidget* { return new frmEditTech; };
    s.windows[win::frmTechModify] = [](const OpenArgs&) -> QWidget* { return new frmTechModify; };
    s.windows[win::frmTechSystems] = [](const OpenArgs&) -> QWidget* { return new frmTechSystems; };
    // The older research window: no menu entry or hot key opens it.
    s.windows[win::frmResearch] = [](const OpenArgs&) -> QWidget* { return new frmResearch; };
}

}  // namespace vt::ui

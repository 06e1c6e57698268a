#include "autodesign/ui/install.h"

#include "autodesign/philosophy.h"
#include "autodesign/ui/frmAutoDesign.h"
#include "autodesign/ui/frmDesignPhil.h"
#include "autodesign/ui/frmRacialDesign.h"
#include "core/services.h"
#include "core/windowids.h"

namespace vt::ui {

void installAutoDesignWindows() {
    auto& s = services();
    s.rollDesignPhilosophy = [](RaceId raceID) { return autodesign::CreateDesignPhil(raceID); };
    s.windows[win::frmAutoDesign] = [](const OpenArgs&) -> QWidget* { return new frmAutoDesign(); };
    s.windows[win::frmDesignPhil] = [](const OpenArgs&) -> QWidget* { return new frmDesignPhil(); };
    s.windows[win::frmRacialDesign] = [](const OpenArgs&) -> QWidget* { return new frmRacialDesign(); };
}

}  // namespace vt::ui

#include "classes/ui/install.h"

#include "classes/ui/frmAmalgamation.h"
#include "classes/ui/frmClass.h"
#include "classes/ui/frmCreateOB.h"
#include "classes/ui/frmGiveFleet.h"
#include "classes/ui/frmRefit.h"
#include "classes/ui/frmSelectClassName.h"
#include "core/services.h"
#include "core/windowids.h"

namespace vt::ui {

void installClassWindows() {
    auto& s = services();
    // The class window (on a handed-over class), the fast order of battle, the refit cost table
    // (for the default race) and the class name picker (modal).
    s.windows[win::frmClass] = [](const OpenArgs& a) -> QWidget* { return new frmClass(a); };
    s.windows[win::frmCreateOB] = [](const OpenArgs&) -> QWidget* { return new frmCreateOB; };
    s.windows[win::frmRefit] = makeRefitWindow;
    s.windows[win::frmAmalgamation] = [](const OpenArgs&) -> QWidget* { return new frmAmalgamation; };
    s.windows[win::frmGiveFleet] = [](const OpenArgs& a) -> QWidget* { return new frmGiveFleet(a); };
    s.windows[win::frmSelectClassName] = [](const OpenArgs&) -> QWidget* { return new frmSelectClassName; };
    s.pickClassName = []() -> std::optional<std::pair<long, std::string>> {
        auto c = pickClassName();
        if (!c) return std::nullopt;
        return std::pair<long, std::string>(c->raceID.value(), c->name);
    };
}

}  // namespace vt::ui

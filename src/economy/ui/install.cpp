#include "economy/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "economy/ui/toolwindows.h"

namespace vt::ui {

void installEconomyWindows() {
    auto& s = services();
    (void)s;
    installEconomyToolWindows();
}

}  // namespace vt::ui

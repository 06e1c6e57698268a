#include "economy/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"

namespace vt::ui {

void installEconomyWindows() {
    auto& s = services();
    (void)s;
}

}  // namespace vt::ui

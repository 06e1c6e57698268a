#include "autodesign/ui/install.h"

#include "autodesign/philosophy.h"
#include "core/services.h"

namespace vt::ui {

void installAutoDesignWindows() {
    auto& s = services();
    s.rollDesignPhilosophy = [](int32_t raceID) { return autodesign::CreateDesignPhil(raceID); };
}

}  // namespace vt::ui

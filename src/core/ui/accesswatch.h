#pragma once
// Windows that hold a race access (core/access.h) close when it ends: Space Master mode going off
// ends what was opened under it, another race logging on ends the logged-on race's windows.
#include <functional>

#include "core/access.h"

class QWidget;

namespace vt::ui {

// While `window` lives, each time some access ends `held()` is read; a window whose access was
// made and has ended closes. `held` returns the access the window acts with now.
void closeWhenAccessEnds(QWidget* window, std::function<RaceAccess()> held);

}  // namespace vt::ui

#pragma once

namespace vt::ui {

// Puts the tactical windows into the services registry.
void installTacticalWindows();

}  // namespace vt::ui

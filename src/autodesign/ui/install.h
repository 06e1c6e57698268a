#pragma once

namespace vt::ui {

// The philosophy roll for the race window and the wizard, and the automatic design windows.
void installAutoDesignWindows();

}  // namespace vt::ui

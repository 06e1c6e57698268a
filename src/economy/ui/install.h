#pragma once

namespace vt::ui {

// Puts the economy windows into the services registry; main.cpp calls it once before the main
// window is built.
void installEconomyWindows();

}  // namespace vt::ui

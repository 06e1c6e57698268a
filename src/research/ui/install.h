#pragma once

namespace vt::ui {

// Puts the research windows into the services registry; main.cpp calls it once before the main
// window is built.
void installResearchWindows();

}  // namespace vt::ui

#pragma once
// The program's look on top of the desktop's style: password boxes show "*" for each character.

namespace vt::ui {

// Installs the program's style on the application (once, before the first window).
void applyProgramStyle();

}  // namespace vt::ui

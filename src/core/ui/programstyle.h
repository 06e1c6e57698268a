#pragma once
// The program's look on top of the desktop's style: password boxes show "*" for each character,
// and the mouse wheel over a list or number box the user is not in scrolls past it instead of
// choosing (a choice is often stored at once).

namespace vt::ui {

// Installs the program's style on the application (once, before the first window).
void applyProgramStyle();

}  // namespace vt::ui

#pragma once
// The one path of the ordnance windows' moves, a double-click's or a button's: the command runs,
// its refusal shows as every window shows one, and the window's foot line says what it did. A
// move the window turns down before any command runs (nothing chosen, the space line) says why
// on the same line, so no double-click passes in silence.
#include <QString>

#include "core/ui/confirm.h"
#include "core/ui/runcommand.h"

class QWidget;

namespace vt::ui {

inline const char* kNothingMoved = "Nothing moved";
inline const char* kChooseEntry = "Nothing moved: choose an entry of the list first";
inline const char* kSpaceLine = "Nothing moved: the magazine space line holds no ordnance";
inline const char* kChooseShipA = "Nothing moved: choose ship A first";
inline const char* kChooseType = "Nothing changed: choose a type of the list first";

// Runs the move; true when it was stored.
template <Command C>
bool runMove(QWidget* window, C& cmd) {
    if (!runShown(cmd)) return false;
    confirmStored(window, cmd.done.empty() ? QString(kNothingMoved) : QString::fromStdString(cmd.done));
    return true;
}

inline void moveTurnedDown(QWidget* window, const char* why) { confirmStored(window, why); }

}  // namespace vt::ui

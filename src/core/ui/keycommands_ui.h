#pragma once
// The hot-key dispatcher every window but the main one hands its key presses to. The table is
// in core/keycommands.h; this runs what it decides, through the same commands as the menu.
#include <QObject>
#include <functional>

#include "core/keycommands.h"

class QKeyEvent;
class QWidget;

namespace vt::ui {

// Runs the hot key of `keyCode` (virtual-key code) with `shiftState` (1 Shift, 2 Ctrl, 4 Alt).
// The keys' own commands run as one action titled "KeyCommands" in the error box; keys that act
// as a menu entry run that entry's action. Returns whether the key has a command (whether or
// not its guard let it through).
bool KeyCommands(int keyCode, int shiftState);

// The virtual-key code and shift state of a Qt key event (0 when the key has no code here).
int virtualKeyCode(const QKeyEvent* e);
int shiftStateOf(const QKeyEvent* e);

// For a window's keyPressEvent: hands over `handOver` for this key only, runs the dispatcher,
// and accepts the event when the key had a command.
bool handleHotKey(QKeyEvent* e, const KeyHandOver& handOver = {});

// Options of a window that takes its keys before its controls do.
struct HotKeyOptions {
    // What the window hands over, read at each key press.
    std::function<KeyHandOver()> handOver;
    // The window's own keys, seen first: return true when the key was used up. It may change
    // the key code or shift state passed on (a map passes keypad digits on as 0).
    std::function<bool(int& keyCode, int& shiftState)> ownKeys;
    // The window sees keys only while none of its controls has the focus.
    bool onlyWithoutFocus = false;
};

// Makes `window` pass every key pressed in it (whichever control has the focus) to its own keys
// and then to the dispatcher, before its controls see them. Lives as long as the window.
void installHotKeys(QWidget* window, HotKeyOptions options = {});

}  // namespace vt::ui

#pragma once
// The hot-key dispatcher. The table is in core/keycommands.h; this runs what it decides, through
// the same commands as the menu. One application-wide event filter, installed on first use, sees
// the key presses; a window takes part by registering with installHotKeys().
#include <QObject>
#include <functional>

#include "core/keycommands.h"
#include "core/services.h"

class QKeyEvent;
class QWidget;

namespace vt::ui {

// Runs the hot key of `keyCode` (virtual-key code) with `shiftState` (1 Shift, 2 Ctrl, 4 Alt);
// the window a key opens opens on `args`. The keys' own commands run as one action titled
// "KeyCommands" in the error box; keys that act as a menu entry run that entry's action. Returns
// whether the key has a command that can run now (whether or not its guard let it through).
bool KeyCommands(int keyCode, int shiftState, const OpenArgs& args = {});

// Whether the key has a command whose window or run is installed. A key whose window does not
// exist yet is left to the control that has the focus.
bool hotKeyAvailable(int keyCode, int shiftState);

// The virtual-key code and shift state of a Qt key event (0 when the key has no code here).
int virtualKeyCode(const QKeyEvent* e);
int shiftStateOf(const QKeyEvent* e);

// For a window's keyPressEvent: runs the dispatcher with `args` and accepts the event when the
// key had a command.
bool handleHotKey(QKeyEvent* e, const OpenArgs& args = {});

// What a window registers with the dispatcher.
struct HotKeyOptions {
    // What the window hands over to the window a key opens, read at each key press.
    std::function<OpenArgs()> openArgs;
    // The window's own keys, seen first: return true when the key was used up. It may change
    // the key code or shift state passed on (a map passes keypad digits on as 0).
    std::function<bool(int& keyCode, int& shiftState)> ownKeys;
    // The window sees keys only while none of its controls has the focus.
    bool onlyWithoutFocus = false;
};

// Registers `window`: every key pressed in it (whichever control has the focus) goes to its own
// keys and then to the dispatcher, before its controls see it. Registering again replaces the
// options; the registration ends with the window.
void installHotKeys(QWidget* window, HotKeyOptions options = {});

// Installs the dispatcher at start-up, so every window of the program has the hot keys (with
// nothing handed over when it did not register), closes on Escape, presses its default button on
// Enter, and gets its mnemonics and a size fitting the screen when it first shows.
void installKeyDispatcher();

}  // namespace vt::ui

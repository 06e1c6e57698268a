#pragma once
// Every user action runs through runAction: one transaction on each open database. An error
// rolls the whole action back, shows the standard error box and stops the action, so nothing
// is ever half-saved. A save that fails (another program reading the file, a full disk, a
// read-only folder) rolls back too and says plainly what happened.
#include <functional>
#include <optional>
#include <string>

#include "core/dialogs.h"
#include "core/errors.h"

namespace vt {

// Runs `body` as one action named `procedure`. Returns false when it failed (the error box has
// been shown and everything it wrote is undone).
bool runAction(const std::string& procedure, const std::function<void()>& body);
// The error the last action on this thread that failed ended with (its box shown), taken: a
// caller that gives up on a failed action tells a condition of the machine as such.
std::optional<VtError> takeLastFailure();

// Runs a modal window from inside an action: the action's transactions end first (one that has
// written is stored: the caller declares the work before the window complete in itself), the
// window's own actions are transactions of their own, and the action goes on in a new
// transaction afterwards. So a window left open never holds a transaction, and a later failure
// of the calling action cannot undo what was saved in the window.
void outsideAction(const std::function<void()>& body);

// Shows the standard error box for `e`, or its description as a plain message when `e` is a
// condition of the machine (full disk, read-only folder, database in use).
void showErrorBox(const VtError& e);

// The dialogs as actions use them (`dialogs()` hands them out). A window never opens while a
// transaction that has written nothing stays open: the transaction is ended and started again
// afterwards. A message shown after the action has written is held back until the action has
// ended, so its box never holds the action's locks. A question after the action has written is
// a fault of the caller (the scripted dialogs of the tests fail on it): ask before writing, or
// split the action.
Dialogs& actionDialogs();
// The dialogs every caller uses: the action's dialogs; raises an error when none are installed.
Dialogs& dialogs();

// The refusal of a save whose record was changed (or removed, `gone`) by another copy of the
// program or another window since the window read it; `what` names the record ("ship").
std::string changedElsewhere(const std::string& what, bool gone = false);

// Whether any open database is inside a transaction now.
bool transactionHeld();

}  // namespace vt

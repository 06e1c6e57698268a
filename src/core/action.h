#pragma once
// Every user action runs through runAction: one transaction on each open database. An error
// rolls the whole action back, shows the standard error box and stops the action, so nothing
// is ever half-saved.
#include <functional>
#include <string>

#include "core/errors.h"

namespace vt {

// Runs `body` as one action named `procedure`. Returns false when it failed (the error box has
// been shown and everything it wrote is undone).
bool runAction(const std::string& procedure, const std::function<void()>& body);

// Runs a modal window from inside an action: what the action has done so far is stored first,
// the window's own actions are transactions of their own, and the action goes on in a new
// transaction afterwards. So a window left open never holds a transaction, and a later failure
// of the calling action cannot undo what was saved in the window.
void outsideAction(const std::function<void()>& body);

// Shows the standard error box for `e`.
void showErrorBox(const VtError& e);

}  // namespace vt

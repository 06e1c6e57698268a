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

// Shows the standard error box for `e`.
void showErrorBox(const VtError& e);

}  // namespace vt

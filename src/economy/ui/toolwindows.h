#pragma once
// The money transfer, special economy, ground force and colonisation windows of the economy.

namespace vt::ui {

// Puts them into the services registry; called by the economy's install.
void installEconomyToolWindows();

}  // namespace vt::ui

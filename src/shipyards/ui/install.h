#pragma once

namespace vt::ui {

// Puts the shipyard windows and the fleet window's Shipyard command into the services registry.
void installShipyardWindows();

}  // namespace vt::ui

#pragma once

namespace vt::ui {

// Puts the freight network window into the services registry.
void installFreightWindows();

}  // namespace vt::ui

#pragma once

namespace vt::ui {

// Puts the race creation wizard into the services registry.
void installRaceWizardWindows();

}  // namespace vt::ui

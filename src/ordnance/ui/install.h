#pragma once
// What the ordnance domain puts into the services registry: the ammunition, external ordnance,
// quick loadout, small craft and cargo and expendable filter windows, and the XO reload the unit
// window calls. Called once at start-up (and by tests that need them).
namespace vt::ui {

void installOrdnanceWindows();

}  // namespace vt::ui

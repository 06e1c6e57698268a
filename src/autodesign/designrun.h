#pragma once
// The automatic designer: one complete design and the class built on it for one racial hull slot
// of the default race, from the race's design philosophy and its best researched tech systems.
#include <cstdint>

namespace vt::autodesign {

// What one run stored; both 0 when it stopped early (nothing of the slot is then written).
struct DesignRunResult {
    int32_t shipDesignID = 0;
    int32_t shipClassID = 0;
    explicit operator bool() const { return shipClassID > 0; }
};

// Builds and stores the design, its component rows and order, control sheet, class, record texts
// and standard small craft for slot `hullSlot` (1 to 7) of the default race. `pickClassName`:
// a themed class name is picked by the user in the class-name window (true) or the next theme
// name is taken (false). Stops with a message, writing nothing, when there is no default race, a
// carrier slot without hangar bay technology, a cancelled class name, no philosophy row or no hull
// type for the slot. Runs as one action (inside the caller's when there is one); any dialog it
// shows is asked before it writes.
DesignRunResult CreateShipDesign(int hullSlot, bool pickClassName);

}  // namespace vt::autodesign

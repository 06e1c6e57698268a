#pragma once
// The home system of a race being created: the race window's New asks for it while home-system
// mode is on. It is a New System run in that mode (no password, no question, a controlled run
// whose choices go to the chooser), followed by the name the user keeps, or Cancel.
#include <cstdint>

#include "universe/generation.h"

namespace vt {

// Runs New System for a new race's home system in `g` (home-system mode must be on), then asks
// the system's name, offering the default name, until Save takes it; cancelling the name asks
// Cancel's question and, on Yes, removes the system. Each step is an action of its own, so no
// question is open while rows of the run are unsaved. Returns the new SystemID, 0 when none was kept.
int32_t runHomeSystem(SystemGenerator& g);

// The same in the layout the switches choose, with `chooser` answering the run's choices.
int32_t generateHomeSystem(GenerationChooser* chooser);

}  // namespace vt

#pragma once
// Saving a design as the design windows run it.
#include "designs/records.h"

namespace vt::ui {

// The name held to its length (said when cut), the refusal shown, the warnings told, the classes'
// questions asked, the command run and an order holding more than the design told. True when saved.
bool runSaveDesign(SaveDesign& cmd);

}  // namespace vt::ui

#pragma once
// The name pools live with the shipyards, which hand out names first; the unit window uses them too.
#include "shipyards/shipnames.h"

namespace vt::ships {
using shipyards::CheckShipName;
using shipyards::GetNextShipName;
using shipyards::isNamePoolColumn;
using shipyards::kNoMoreNames;
using shipyards::kNoNameType;
}  // namespace vt::ships

#pragma once
// The window's question for a race's access (askRaceAccess), handed to the race choices of the
// battle map and the system items, which decide whether to ask it at all.
#include <functional>

#include "core/access.h"

namespace vt::tactical {

using AccessQuestion = std::function<RaceAccess(RaceId)>;

}  // namespace vt::tactical

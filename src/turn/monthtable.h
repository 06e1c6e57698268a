#pragma once
// The month's steps, all of them, in the one table the month runs: id, caption, order, whether
// the caption is a line of the log, the domain's function that does the work, and the game
// switch a step waits for. A step is added, removed or moved here and nowhere else.
#include <vector>

#include "core/monthrun.h"

namespace vt::turn {

// The table, in the order of its `order` column.
const std::vector<month::Phase>& monthSteps();

}  // namespace vt::turn

#include "freight/monthphases.h"

#include <string>

#include "core/monthrun.h"
#include "freight/completion.h"

namespace vt::freight {

void registerMonthPhases() {
    month::registerPhase({"freight.tasks", "Updating CFN Tasks", 20, true, [](month::BatchContext&) { UpdateCFNTasks(); }});
}

}  // namespace vt::freight

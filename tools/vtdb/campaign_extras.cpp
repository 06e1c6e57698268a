#include "campaign_extras.h"

namespace vt::tools {

// The place where later parts of the program add their records for each race.
void campaignExtras(int32_t /*raceID*/) {}

}  // namespace vt::tools

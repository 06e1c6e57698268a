#include "campaign_extras.h"

#include "designs/campaign.h"
#include "ships/campaign.h"

namespace vt::tools {

// What each race of a campaign gets beyond its home system: the designs and classes its fleets
// are made of, made by the program's own design code.
void campaignExtras(int32_t raceID) {
    MakeCampaignDesigns(raceID);
    ships::MakeCampaignShips(raceID);
}

}  // namespace vt::tools

#include "campaign_extras.h"

#include "autodesign/designrun.h"
#include "core/access.h"
#include "autodesign/philosophy.h"
#include "designs/campaign.h"
#include "freight/campaign.h"
#include "messages/campaign.h"
#include "research/campaign.h"
#include "shipyards/campaign.h"
#include "supply/campaignsupply.h"

namespace vt::tools {

// What each race of a campaign gets beyond its home system: the designs and classes its fleets
// are made of, made by the program's own design code, and its economy (populations, depots; the
// game's supply rules on), its freight pools and tasks under way, the month's income its worlds
// then give, its messages, histories and sectors, a shipyard complex at home with a few tasks,
// research under way, its rolled design philosophy and a few designs and classes built from it.
void campaignExtras(RaceId raceID) {
    MakeCampaignDesigns(raceID);
    shipyards::makeCampaignShipyards(raceID);
    supply::makeCampaignEconomy(raceID);
    freight::makeCampaignFreight(currentAccess(), raceID);  // the referee's: the campaign runs in Space Master mode
    supply::bookCampaignIncome(raceID);
    mail::makeCampaignRecords(raceID);
    autodesign::rollAndStorePhilosophy(raceID);
    autodesign::makeCampaignAutoDesigns(raceID);
    research::makeCampaignResearch(raceID);
}

}  // namespace vt::tools

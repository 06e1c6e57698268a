#pragma once
// What a generated campaign gives the month's construction, crews and money steps.
#include <cstdint>
#include <vector>

namespace vt::turn {

// For each race: builds at its first complex finishing this month and next (the latter with
// their standard craft and loadout), a repair, a refit and a reactivation, every tenth ship on a
// shakedown cruise and every crew in peace or war service, flagships for the fleet commanders, and
// between the races trade partnerships and standing money transfers.
void makeCampaignTurn(const std::vector<int32_t>& raceIDs);

}  // namespace vt::turn

#pragma once
// The fleets of a generated campaign: ships of the classes each race owns, in fleets based at
// systems the race knows, made with the fleet window's own rules for names and map groups.
#include <cstdint>
#include <vector>

namespace vt::fleets {

struct CampaignFleets {
    int fleets = 0;
    int ships = 0;
};

// `fleets` fleets holding `ships` ships in all, the fleets shared out over the races in turn and
// the ships over the fleets, each fleet at one of its race's known systems drawn with the dice.
// A race without a class of its own designs or without a known system gets none; when no race
// has both, nothing is made. Runs inside the caller's action; returns what was made.
CampaignFleets makeCampaignFleets(const std::vector<int32_t>& raceIDs, int fleets, int ships);

}  // namespace vt::fleets

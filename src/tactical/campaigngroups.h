#pragma once
// The map groups of a generated campaign: every main group given a place in its system, its
// slowest ship's speed and a course, and fleets of two races gathered with their groups in one
// system so the battle map has a battle to show.
#include <cstdint>
#include <vector>

#include "row/ids.h"

namespace vt::tactical {

struct CampaignBattle {
    SystemId systemID;     // where the first two races' groups meet; 0 when there are not two races
    int groups = 0;        // groups placed there
};

// Runs inside the caller's action. Fleets of each of the first two races (not their yards) go to
// the battle system with all their groups, until `perRace` groups of the race stand there; the
// caller has the race that does not know the system learn it.
CampaignBattle deployCampaignGroups(const std::vector<RaceId>& raceIDs, int perRace);

}  // namespace vt::tactical

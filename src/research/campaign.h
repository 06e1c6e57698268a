#pragma once
#include <cstdint>

#include "row/ids.h"

namespace vt::research {

// What a campaign race gets for the research windows: a tech system ordered this month, two under
// way (one half researched, one paid for), sensor data on a system above its level, its next
// economic level under way, and the month's research cost booked. Nothing when the race already
// researches something.
void makeCampaignResearch(RaceId raceID);

}  // namespace vt::research

#pragma once
// What a generated campaign gives each race for its messages, histories and analyses.
#include <cstdint>

#include "row/ids.h"

namespace vt::mail {

// The race takes part in the charts, the comparison and the system summary; its known systems
// are shared out over three sectors; it has a history row and a turn report for every month so
// far, and a few messages of the kinds the month and the impulses write.
void makeCampaignRecords(RaceId raceID);
// Once its fleets are made: a fleet's arrival and maintenance letters, naming the race's first
// fleet (none for a race without one).
void makeCampaignFleetLetters(RaceId raceID);

}  // namespace vt::mail

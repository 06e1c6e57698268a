#pragma once
// What a generated campaign gives the month's steps and their rules that nothing else in it
// feeds: growth every second month (so bonus PTU has its months), relations that met this month
// with a modifier and an irritation to wear off, a standing survey exchange between the races, a
// read letter of each race marked for deletion, the month's open turn report, a depot bought, a
// machine consensus race whose growth is counted, and the fleets' places compared.
#include <cstdint>
#include <vector>

namespace vt::turn {

void makeCampaignMonthWork(const std::vector<int32_t>& raceIDs);

}  // namespace vt::turn

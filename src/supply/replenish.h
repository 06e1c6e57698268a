#pragma once
// Magazine replenishment at the end of the month: every ship's magazine and external racks are
// brought back to its class loadout from one source fixed by its system: a large enough
// population of its race there, else a shipyard with capacity left, else the race's colliers.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "row/ids.h"

namespace vt::month {
class Readings;
}

namespace vt::supply {

// Per system the race knows (of those in `only`, when given), in system order: 0 when a planet
// holds a population of the race of at least `minPopulation`, else the first shipyard of the
// race there with capacity left, else -1.
using SourceList = std::vector<std::pair<int32_t, int32_t>>;
SourceList CheckAllSysForPop(RaceId raceID, long minPopulation, const std::vector<int32_t>* only = nullptr);
// The source of the system; -1 for a system not in the list.
int32_t CheckPop(SystemId systemID, const SourceList& sources);

// Adds a "Magazine Replenishment" task to the shipyard (the race's first one when 0, written
// back), records it, takes its build spaces from the shipyard's spare capacity, and charges the
// cost to the race's ordnance spending of the month (also without a shipyard).
void CreateOrdnanceShipyardTask(RaceId raceID, int32_t& shipyardID, const std::string& unitName, float cost, float buildSpaces);

void ReplenishMagazines(RaceId raceID);
// Every race of the current game with a tech level above -1; `progress` hears each race's title.
// With the month's readings, the battle fleet cost's pass over the ship table is taken while it
// stands.
void ReplenishAllMagazines(const std::function<void(const std::string&)>& progress = {}, const month::Readings* readings = nullptr);

}  // namespace vt::supply

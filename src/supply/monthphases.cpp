#include "supply/monthphases.h"

#include <string>

#include "core/monthrun.h"
#include "core/maintenance.h"
#include "core/state.h"
#include "supply/network.h"
#include "supply/replenish.h"

namespace vt::supply {

void registerMonthPhases() {
    month::registerPhase({"supply.magazines", "Reloading magazines", 130, true, [](month::BatchContext& c) {
                              if (!game().bMissileTracking) return;
                              ReplenishAllMagazines([&c](const std::string& title) { c.progress.line("    " + title); });
                          }});
    month::registerPhase({"supply.networks", "Calculating Supply Networks", 170, true, [](month::BatchContext& c) {
                              CheckRaceDepotNumbers(c.gameID, c.turn + 1);
                              AllRacesSystemSupply([&c](const std::string& title) { c.progress.line("    " + title); });
                          }});
}

}  // namespace vt::supply

#include "supply/monthphases.h"

#include <string>

#include "core/monthrun.h"
#include "core/maintenance.h"
#include "core/state.h"
#include "supply/network.h"
#include "supply/replenish.h"

namespace vt::supply {

namespace {
// The per-race lines come with their line break in front; the progress display adds its own.
std::string ownLine(const std::string& line) { return line.rfind("\r\n", 0) == 0 ? line.substr(2) : line; }
}  // namespace

void registerMonthPhases() {
    month::registerPhase({"supply.magazines", "Reloading magazines", 130, true,
                          [](month::BatchContext& c) {
                              ReplenishAllMagazines([&c](const std::string& line) { c.progress.line(ownLine(line)); });
                          },
                          [] { return game().bMissileTracking; }});
    month::registerPhase({"supply.networks", "Calculating Supply Networks", 170, true, [](month::BatchContext& c) {
                              CheckRaceDepotNumbers(c.gameID, c.turn + 1);
                              AllRacesSystemSupply([&c](const std::string& line) { c.progress.line(ownLine(line)); });
                          }});
}

}  // namespace vt::supply

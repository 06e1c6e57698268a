#pragma once
// Supply depots: fixed sources of supply a race owns in its systems (the depots a race is owed
// are added by CheckRaceDepotNumbers of core/maintenance). A depot's supply grows with its age to
// MaxDepotSupply over DepotChangeTurns turns.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "core/access.h"
#include "core/command.h"
#include "row/ids.h"

namespace vt::supply {

struct DepotSettings {
    int32_t maxDepotSupply = 0, depotChangeTurns = 0;
};
DepotSettings readDepotSettings();

// Supply of one depot placed in `placementTurn`, seen in `turn`. A depot placed this month (or
// for the coming one) counts at age 0, never below.
double depotSupply(int32_t placementTurn, int32_t turn, const DepotSettings& s);

struct DepotInformation {
    int32_t count = 0;
    double supply = 0;  // a whole number: rounded after each depot
    std::vector<std::string> lines;  // "Turn 3  333.333333333333 Mc", oldest first
};
// The race's depots in the system (every system when `systemID` is 0 or less) as the current
// turn sees them.
DepotInformation GetDepotInformation(RaceId raceID, SystemId systemID);
int32_t GetNumDepots(RaceId raceID, SystemId systemID);
// The supply of the race's depots in each system that has any, as GetDepotInformation sums it.
std::unordered_map<int32_t, double> depotSupplyBySystem(RaceId raceID);
// Moves one depot of the race to the target system; its growth starts again this turn. `moved`
// is false when the source holds none.
struct MoveDepot {
    static constexpr const char* command = "supply.moveDepot";
    static constexpr const char* noRace = "Please choose a race";
    RaceAccess access{};
    RaceId raceID{};
    SystemId fromSystemID{}, toSystemID{};
    bool moved = false;  // set by apply
    NamedRows rows() const { return NamedRows().subject(raceID).known(fromSystemID).known(toSystemID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::supply

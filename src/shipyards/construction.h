#pragma once
// Tasks made for a fleet's ships and the month's construction spending. The month's own work on
// tasks (advancing and finishing them, their child tasks) is turn/construction and
// turn/childtasks: a finished task makes ships, and ships come after shipyards; the capacity
// check of the month is shipyards/monthcapacity.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "row/ids.h"

namespace vt::shipyards {

// Recomputes EconomicTurns.Construction of every race of the current game (not the default
// rows) as the sum of its history costs of the current turn, adding a missing ledger row.
void UpdateTurnConstruction();

// The task description's cut for the history row.
inline constexpr std::size_t kHistoryDescription = 60;

// A task for a fleet's ship (repair 4, refit 7, reactivation 8, small craft 9) with its history
// row: the task row first, then the history row carrying its TaskID. Returns the TaskID.
int32_t CreateShipyardTask(ShipId shipID, ShipyardId shipyardID, int32_t kind, float size, float rate, double cost,
                           FleetId fleetID, ShipClassId refitClassID, ExpendId expendID, int32_t number);

// The reactivation cost of one unit of a class, the one rule of the fleet window and the panel.
double reactivationCost(double maintenanceCost);

// The fleet window's Shipyard command: the fleet's ships (in list order) go to the race's first
// complex in `systemID`, the fleet's system, for repair, refit or reactivation and get their
// missing standard small craft. Refused with kNoComplexHere, or kFleetElsewhere when the fleet's
// row puts it in another system (a yard works on ships there only); `summary` (set by apply()) is
// the "Shipyard Summary" the window shows, after `told` (what the figures met).
inline const char* kNoComplexHere = "No shipyard complexes in the fleet's current system";
inline const char* kFleetElsewhere = "The fleet is not in the system shown: save its location first, then send its ships to the yard";
// Every ship named is one of the fleet's (a list shown before a ship left is refused, not skipped);
// none named is an empty summary.
inline const char* kShipsNotInFleet = "Please choose ships that are in the fleet";
inline const char* kSummaryTitle = "Shipyard Summary";
struct SendToShipyard {
    static constexpr const char* command = "shipyards.sendToShipyard";
    RaceAccess access;
    FleetId fleetID;
    SystemId systemID;
    std::vector<ShipId> shipIDs;
    std::string summary;
    std::vector<std::string> told;
    NamedRows rows() const { return NamedRows().subject(fleetID).own(shipIDs).named(systemID); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};

}  // namespace vt::shipyards

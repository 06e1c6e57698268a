#pragma once
// The economy of a generated campaign, so that incomes, the supply network and replenishment
// have real numbers to work on: populations on a share of each race's worlds, depots, the game's
// supply rules on, supply ships and stocked colliers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "row/ids.h"

namespace vt::supply {

// Populates about one in three of the systems the race knows (a free planet each, with industry,
// the system then controlled by the race), gives it depots and ground forces on its worlds, and
// switches the current game's supply rules on. Called once per race after every system exists.
void makeCampaignEconomy(RaceId raceID);

// The race's first month's income from its worlds as they stand, system by system as the month
// works it out, and the ledger's production their sum: the map's system figures and the
// economics window's total agree from the start; then the race's supply network from them, so
// that its yards can draw supply for a task at once. Called once the race's populations and
// depots are placed and its colonists loaded, before its research is costed on that income.
void bookCampaignIncome(RaceId raceID);

// Makes a further class on the design of a class (as Create Class does) under the name given;
// returns its ShipClassID, 0 when it cannot.
using ClassCopier = std::function<int32_t(int32_t shipClassID, const std::string& className)>;

// After the fleets exist: every race's classes whose magazines take it get a magazine loadout,
// a collier and a supply ship class are made from its first mobile class whose magazines take a
// collier's stock, and in every fourth fleet (not a shipyard complex's) one ship becomes a
// collier stocked with that ordnance and one a supply ship, each with its new class's sheet.
void stockCampaignSupply(const std::vector<int32_t>& raceIDs, const ClassCopier& copyClass);

// A race whose fleets were sent into a system it has no record of learns it as a race does that
// is told the way: `owner`, which knows the system, gives it its records (as the survey transfer
// gives them, with warp point and body data) of the system and of the systems on the shortest
// route along the owner's explored warp points to the nearest system the guest knows. So the
// guest knows the system as the owner records it, who controls it among the rest, and the links
// its fleets came by. Nothing when the guest knows the system already or the owner does not.
void giveCampaignRoute(RaceId owner, RaceId guest, SystemId systemID);

}  // namespace vt::supply

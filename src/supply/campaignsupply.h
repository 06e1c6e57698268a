#pragma once
// The economy of a generated campaign, so that incomes, the supply network and replenishment
// have real numbers to work on: populations on a share of each race's worlds, depots, the game's
// supply rules on, supply ships and stocked colliers.
#include <cstdint>
#include <vector>

namespace vt::supply {

// Populates about one in three of the systems the race knows (a free planet each, with industry,
// the system then controlled by the race), gives it a month's income and depots, and switches
// the current game's supply rules on. Called once per race after every system exists.
void makeCampaignEconomy(int32_t raceID);

// After the fleets exist: every race's warship classes get a magazine loadout, and in every
// fourth fleet one ship becomes a collier stocked with that ordnance and one a supply ship.
void stockCampaignSupply(const std::vector<int32_t>& raceIDs);

}  // namespace vt::supply

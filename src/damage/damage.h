#pragma once
// Damage to a ship through its design's component order, its current control sheet and speed,
// and the checks combat asks of a damaged ship.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "damage/repaircost.h"
#include "row/ids.h"
#include "supply/controlsheet.h"

namespace vt::row {
struct TechSystem;
}

namespace vt::damage {

// What one volley of the weapon resolver tallies across its calls: the shield systems destroyed
// one point each, and the weapon type being applied (it names the collapsible-damage summary);
// what the damage has to tell (a system partly damaged, the collapsible summary) in `notices`.
struct DamageTally {
    int32_t totalDamage = 0;
    std::string source;
    Notices notices;
};

// Applies `points` of damage type `type` (0 standard, 1 laser, 2 energy beam, 3 primary, 4 every
// system, 5 engines only) to the ship; `points` comes back holding what was left over.
// `markShields` 1: shields are damaged like any system; otherwise they absorb points unmarked.
// Returns the rebuilt control sheet when `updateSheet`, else "". What it has to tell goes into
// `tally`'s notices (the caller shows them); without a tally it is not told.
std::string cmdApplyDamage(ShipId shipID, int32_t type, int32_t& points, int32_t markShields, bool updateSheet,
                           bool showSummary, DamageTally* tally = nullptr);

// The damage per tech system (with the repair cost) and the control sheet are rebuilt by the
// supply domain, whose maintenance failure damages ships too.
using supply::CompDamageSums;
using supply::CalculateSpeed;
using supply::UpdateControlSheet;
using supply::UpdateCompDamage;

// Every system but the shields wholly damaged.
bool CheckForDestruction(ShipId shipID);
// An intact quarters-and-life-support system, or intact quarters and intact life support.
bool LifeSupportAvailable(ShipId shipID, ShipDesignId designID);
void MarkAsDestroyed(ShipId shipID);
// The design's tech systems that `keep` takes and of which the ship has systems intact, with
// their intact counts, in tech system order.
std::vector<std::pair<int32_t, int32_t>> intactSystems(ShipId shipID, ShipDesignId designID,
                                                       const std::function<bool(const row::TechSystem&)>& keep);
// The ship's EM points from its intact ECM and EM systems.
int32_t CheckforEMPoints(ShipId shipID, ShipDesignId designID);

}  // namespace vt::damage

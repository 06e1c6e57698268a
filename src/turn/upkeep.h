#pragma once
// The month's upkeep of every race: plain maintenance, or, under the maintenance supply rules,
// supply drawn by each fleet from its system and its ships. Both take the races of the game that
// are no placeholders, and both treat every readiness state from 7 ('Out of Supply') on as out
// of supply.
#include <functional>
#include <string>

namespace vt::turn {

constexpr int32_t kOutOfSupply = 7;

// Each fleet's maintenance (its live ships' class costs plus 1 MCr per hangar craft, times its
// readiness modifier) charged to the race with a history row of the new month; a fleet out of
// supply lives on its on-board store instead, told in the fleet's history. Then the ground
// forces, the government pool and the two funds, and the race's ledger maintenance times its
// government's factor.
void UpdateTurnMaintenance(const std::function<void()>& tick = {});

// The supply rules: each fleet draws its requirement from its system's supply, then from the
// race's ships there; a fleet short of it suffers maintenance failures and its race a report from
// the Logistics Minister. `line` hears each race's title. The other upkeep as above.
void UpdateTurnSupply(const std::function<void(const std::string&)>& line = {}, const std::function<void()>& tick = {});

// The shortest decimal text of a single-precision number (0.37 as "0.37", 37 as "37").
std::string shortestText(float value);

}  // namespace vt::turn

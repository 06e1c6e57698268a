#pragma once
// Populations at the end of a month: growth in a growth month, bonus PTU in the others, the
// machine races' own growth rules, and the industry each slot starts the new month with.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "core/state.h"
#include "row/ids.h"

namespace vt {

constexpr int32_t kMachineGovType = 28;

// Whether the month now ending grows populations: (turn + 1) a multiple of the growth
// frequency and growth not switched off. A frequency below 1 means never.
bool isGrowthMonth();

// Every machine race's growth total of the game back to 0 (every month).
void ClearMachineRaceTotals();
// Whether a machine race's population on a body of `bodyType` may grow, by the race's switches
// (0 grows, 1 never, 2 when the slot's own flag is set); never without the race's row.
bool MachineRaceGrowthAllowed(RaceId raceID, const std::string& bodyType, int32_t growthFlag);
void AddMachineRaceGrowth(RaceId raceID, float growth);

// A planet population's maximum in the growth months, by environment, type and the race's
// habitability. Environments the rules give none (gas and ice giants) hold an outpost at most.
int32_t planetPopulationMaximum(int32_t env, const std::string& type, int32_t habIndex, const Habitability& h);

inline const char* kIncorrectMoonType = "ERROR: incorrect EnvValueID in cmdGrowth";

// The four growth passes (planets slot 1 and 2, moons slot 1 and 2); `tick` runs after each row.
// What the referee is told afterwards: kIncorrectMoonType for each moon of a type without a maximum.
std::vector<std::string> PopulationGrowth(const std::function<void()>& tick = {});
// Every populated planet slot's bonus PTU from its population level (a month without growth).
void SetBonusPTU();
// StartIU := IU in every slot of the game's races.
void SetStartIU();

}  // namespace vt

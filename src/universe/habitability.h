#pragma once
// Which worlds are benign for a race: its habitability values loaded into the shared
// habitability state, and the class of a planet for the race loaded.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include "row/ids.h"

namespace vt {

// Habitability classes, as the planet grid labels them.
constexpr int32_t kHabBenign = 1, kHabHarsh = 2, kHabHostile = 3;

// The race's eleven habitability values HI0..HI10 (1 marks a benign one); nullopt when the race
// has no row.
std::optional<std::array<int32_t, 11>> raceHIValues(RaceId RaceID);

// Loads the race's HI0..HI10 into habitability(). nHIMode: 0 ST worlds only, 1 T worlds only,
// 2 both, 3 none (a race with no benign world finds every planet hostile). An unknown race
// changes nothing.
void SetRaceHIValues(RaceId RaceID);

// The class of a planet of `Type` ("ST" exactly, else judged as a T world) and habitability
// index for the race loaded. An index outside 0..11 is never benign.
int32_t DeterminePlanetHab(const std::string& Type, int32_t HabIndex);

// True when the race has at least one benign environment (the system window's opener refuses
// with kNoHomeworldInfo otherwise).
bool CheckForHI(RaceId RaceID);

}  // namespace vt

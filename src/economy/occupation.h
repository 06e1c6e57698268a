#pragma once
// Marking a race's populations occupied by another race (or by none), which directs their
// production to the occupier; an occupied population is never amalgamated as well.
#include <cstdint>
#include <optional>
#include <string>

#include "core/access.h"

namespace vt::economy {

inline const char* kNoPopulationSelected = "No population selected";
inline const char* kNoOccupierSelected = "No occupying race selected";
inline const char* kSystemNotFound = "ERROR: system not found";
// Occupation and amalgamation are the referee's: only the Space Master's access sets them.
inline const char* kOccupationOnlySpaceMaster = "Only the Space Master may mark populations occupied or amalgamated";

// Gives the race's population in the slot ("P", "P2", "M", "M2") of the body the occupier (0:
// unoccupied) and clears its amalgamation; with `wholeSystem`, every population of the race on the
// planets and moons of that body's system, both slots. False, with its message, when no
// population or no occupier was chosen or the system cannot be found.
bool setOccupied(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID, std::optional<int32_t> occupier, bool wholeSystem);

// Marks the race's population in the slot amalgamated into `into` (0: none) and clears its
// occupation; one slot only. False, with its message, when no population or no race was chosen.
inline const char* kNoAmalgamatedSelected = "No Amalgamated race selected";
bool setAmalgamated(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID, std::optional<int32_t> into);

}  // namespace vt::economy

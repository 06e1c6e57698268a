#pragma once
// The home system of a race being created. Two ways: the race window's New opens the system window
// in home-system mode (its own New System and Save; see universe/ui/frmSystem.h); or the standard
// home system, copied from the template tables StandardSysPlanets and StandardSysMoons with its
// home world populated and three rolled warp points.
#include <cstdint>
#include <functional>
#include <string>

#include "universe/generation.h"
#include "row/ids.h"

namespace vt {

inline const char* kSelectSystemName = "Please select a name for this system";

// Adds the standard home system to the current game and makes it the race's home system (a
// missing Race row is passed over). `HIMode` is nHIMode of the race (0: it lives on ST worlds
// only, so the home world is an ST world of index 5; otherwise a T world whose index is the
// third benign index of habitability().RaceHI, or the highest of fewer, or 5). The home world gets
// 2000 PU and 100 IU. Writes no name and no survey record. Returns the new SystemID; 0, with
// nothing written, when no system number is free. Call inside an
// action.
int32_t CreateStandardSystem(int32_t HIMode, RaceId RaceID);

// The race's knowledge of its new home system: its survey record under `name` (controlled by the
// race, probed, every survey complete) and a record of each warp point, charted unless its type
// is closed. Rows the race already holds stay as they are.
void CreateSystemSurvey(RaceId RaceID, SystemId SystemID, const std::string& name);

// The standard home system for a race as the race creation asks for it: refuses an empty name
// (kSelectSystemName, nothing written), loads the race's habitability values, then
// CreateStandardSystem (kNoFreeSystemNumber when no number is free) and CreateSystemSurvey.
struct HomeSystemMade {
    SystemId system;  // none: nothing was made, for `refusal`
    std::string refusal;
};
HomeSystemMade createStandardHomeSystem(RaceId RaceID, const std::string& name);

inline const char* kNoHomeWorldQuestion =
    "The new system has no world this race can live on (a type T world of one of its habitability indexes, or an ST world "
    "for a race that lives on them). Do you wish to generate another system? (No keeps this one as its home system)";

// Whether the system holds a body the race can live on: a T planet whose habitability index
// (rounded) is one the race ticks, a T moon for a race that ticks any of 1 to 10, or an ST body
// for a race that ticks ST (HI0).
bool homeSystemSuitsRace(SystemId systemID, RaceId raceID);

// The race window's New: `generateOnce` lets the user make and save a system (0 when none was
// kept). A system without a world for the race is kept only when `anotherAsked` (the window's
// yes/no on kNoHomeWorldQuestion) says no; otherwise it is removed and `generateOnce` runs again.
// Returns the system kept, 0 for none.
int32_t generateSuitableHomeSystem(const RaceAccess& referee, RaceId raceID, const std::function<int32_t()>& generateOnce,
                                   const std::function<bool(const std::string&)>& anotherAsked);

}  // namespace vt

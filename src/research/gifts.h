#pragma once
// The Space Master's gifts: sensor data that lets a race research a system above its level, a
// tech system with those that develop from it, and every tech system up to a tech level.
#include <cstdint>
#include <string>

#include "core/access.h"

namespace vt::research {

inline const char* kSelectTech = "Please select a tech item";
inline const char* kSelectRace = "Please select a Race";
inline const char* kChooseTechToAdd = "Please choose a tech system to add";

// Each is the Space Master's, for any race: an access that is not the Space Master's (the older
// research window holds the race's) asks for the Space Master password, then its question (unless
// `ask` is false), then writes; false when nothing was written. `techText` and `raceText` are the
// entries as the lists show them.
bool giveData(const RaceAccess& access, RaceId raceID, TechSystemId techSystemID, const std::string& techText, const std::string& raceText);
// The system and every system whose AutoDevelopID names it, each only when the race has no row
// for it yet.
bool giveTech(const RaceAccess& access, RaceId raceID, TechSystemId techSystemID, const std::string& techText, const std::string& raceText,
              bool ask = true);
// Every system of level `levelText` or lower and every system that develops from one of those,
// that the race has no row for, within the game's KZR switches and, unless `dorvess`, without
// Dorvess tech. `spacedQuestion` puts a blank after "TL" (the tech-giving window).
bool giveTechLevel(const RaceAccess& access, RaceId raceID, const std::string& levelText, bool dorvess, bool spacedQuestion);

}  // namespace vt::research

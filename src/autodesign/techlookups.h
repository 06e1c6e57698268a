#pragma once
// What the automatic designer and the philosophy roll ask of a race's tech systems and of the
// design philosophy's threshold tables. Look-ups give 0 (or the empty text) when nothing is found.
#include <cstdint>
#include <string>

#include "row/ids.h"

namespace vt::autodesign {

// The race's best researched tech system of a design item type, highest tech level first; a
// tech-level-limited system counts only up to the race's own level. 0 when it has none.
int32_t GetBestTechType(RaceId raceID, int32_t designItemType);
// The best multiplex tracking the race knows (any research state) up to both tech levels.
int32_t GetBestMx(RaceId raceID, int32_t maxTechLevel);
// The best system of the `choice`-th favoured beam (or missile) kind the race can build; kinds
// it cannot build are skipped, lowering `choice` as they are passed. 0 when none is left.
int32_t GetWeaponChoice(RaceId raceID, bool beam, int32_t& choice);
// The hull-space threshold HS of a threshold table's row (DPAtmos, DPZ2, DPMix, DPTuner,
// DPTuner2, DPJammer, DPXr, DPCloak); raises when the table or the row does not exist.
int32_t GetDPHullSpaces(const std::string& tableName, int32_t dpID);
int32_t GetDesignTypeFromTechID(TechSystemId techSystemID);
// Cost and Spaces of the system; both left as they are when there is no such system.
void GetTechStats(TechSystemId techSystemID, float& cost, float& spaces);
std::string GetTechName(TechSystemId techSystemID);
float GetAmmoRequirements(TechSystemId techSystemID, float turns);
float GetMaintRate(DesignTypeId designTypeID);
// The number of small systems rounded so that together they fill whole hull spaces.
int32_t ConvertToWholeHS(int32_t numberOfSystems, float spacesPerSystem);

}  // namespace vt::autodesign

#pragma once
// Electronic warfare and datalinks from a ship's intact systems: its design's systems per tech
// system less those its damage records (DamagedComponent) count destroyed. Only reads.
#include <cstdint>

#include "row/ids.h"

namespace vt::ordnance {

inline constexpr int32_t kEcm3 = 73, kEcm4 = 241;  // ECM worth 3 and 4 EM points while intact
inline constexpr int32_t kEmWeaponType = 8;         // EM systems: EMBonus against the turn mode
inline constexpr int32_t kDatalinkPDWeaponType = 6;  // point defence counted for datalinks
inline constexpr int32_t kDL[] = {48, 462, 467};
inline constexpr int32_t kCDL[] = {140, 141, 465, 466};

// The ship's EM points: 4 for an intact ECM4, else 3 for an intact ECM, or from the best intact EM
// system's bonus B against the turn mode T, 1 + (B - T) / 2 when B >= T; the larger of the two.
int32_t CheckforEMPoints(ShipId shipID, ShipDesignId designID);

// Sets `dl` / `cdl` when the ship has an intact DL / CDL datalink and adds its intact point
// defence systems of weapon type 6 to `pdCount`. Only ever sets and adds: a caller asking for one
// ship alone clears them first.
void CheckForIndividualDatalink(ShipId shipID, bool& dl, bool& cdl, int32_t& pdCount);

}  // namespace vt::ordnance

#pragma once
// The missile variant list: every ordnance type a race can field and each missile modification
// its known techs open, with the modification's suffix, number and cost. The one statement of the
// modifications, used by the quick loadout window and the ammunition window alike.
#include <cstdint>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::ordnance {

struct MissileVariant {
    OrdnanceId OrdnanceID;
    std::string Name;    // as the loadout list shows it: " (Mg)" after an XO-launch-only base entry of a magazine loadout
    double Cost = 0;     // one item, the base cost times the modification's factors (single precision)
    double MgSpace = 0;  // one item
    int32_t Number = 0;  // items in the loadout being built
    int32_t XOSize = 0;  // one item on XO racks
    int32_t ModID = 0;   // 0 the base ordnance, 1-22 a modification (Weapons.MissileModID)
    std::string PlainName;  // the name and suffix without the " (Mg)" mark
    WeaponId WeaponID;      // the first weapon of the ordnance and modification in the list's firing mode (0 magazine, 2 XO); 0 none
};

// The techs of the ten modification families (Ordnance columns AM, AAM, AMP1, AMP2, SCW1, SCW2,
// Laser, Laser2, Laser3, Laser4).
inline constexpr int32_t kFamilyTech[10] = {96, 135, 236, 278, 248, 366, 207, 208, 249, 353};

// The race's list (raceID above 0: only ordnance whose TechID1 the race knows, once per known
// RaceTech row of it, and only the modifications whose techs it knows), or every ordnance type
// with every modification its columns allow (no race). An XO loadout lists only ordnance with an
// XO size above 0. In OrderID order, each base entry followed by its modifications by ModID.
std::vector<MissileVariant> PopulateMissileList(RaceId raceID, bool xoLoadout);

// The ammunition window's list for adding ordnance to a ship: the race's magazine variants that
// have a magazine weapon, named without the mark, in the order of their texts (case ignored; the
// list order of equal texts is the build order). Empty without a race.
std::vector<MissileVariant> ammoVariantList(RaceId raceID);

}  // namespace vt::ordnance

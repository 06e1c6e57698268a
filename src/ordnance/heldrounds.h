#pragma once
// A ship's rounds of one weapon as held in a row: its magazine (ShipWeapon) or its XO racks
// (ShipXO). The ship's first row of the weapon is the one read, raised and lowered.
#include <cstdint>
#include <optional>

#include "row/ShipWeapon.h"
#include "row/ShipXO.h"
#include "row/ids.h"

namespace vt::ordnance {

std::optional<row::ShipWeapon> magazineRow(ShipId shipID, WeaponId weaponID);
std::optional<row::ShipXO> racksRow(ShipId shipID, WeaponId weaponID);

// Lowers the row by `n`; a row used up is deleted (its Number left at 0).
void takeRounds(row::ShipWeapon& held, int32_t n);
void takeRounds(row::ShipXO& held, int32_t n);

// Adds `n` to the ship's row of the weapon, or stores `fresh` with the ship, weapon and `n` when
// the ship holds none (the rest of `fresh`, its size, cost and name, as the caller filled it).
void addRounds(ShipId shipID, WeaponId weaponID, int32_t n, row::ShipWeapon fresh);
void addRounds(ShipId shipID, WeaponId weaponID, int32_t n, row::ShipXO fresh);

}  // namespace vt::ordnance

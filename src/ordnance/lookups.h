#pragma once
// Weapon and ordnance look-ups in the rules catalogue (Weapons, Ordnance, PointDefence). Each takes
// one identifier and answers 0 when there is no row. The variants of one ordnance type and missile
// modification share OrdnanceID and MissileModID and differ in FiringMode.
#include <cstdint>
#include <string>

#include "row/ids.h"

namespace vt::ordnance {

// Weapons.FiringMode.
enum FiringMode : int32_t {
    kMagazineLaunch = 0,
    kSprintMode = 1,
    kXOLaunch = 2,
};

int32_t GetOffPDRange(TechSystemId techSystemID);  // PointDefence.MaxRange of the tech system
int32_t GetWeaponRange(TechSystemId techSystemID);  // Weapons.MaxRange of the tech system
int32_t GetWeaponDuration(WeaponId weaponID);       // turns an EDM lasts
int32_t GetFiringMode(WeaponId weaponID);           // 0 when the weapon has no row
int32_t GetLauncherType(OrdnanceId ordnanceID);

// What a new magazine row copies: the weapon's name, the ordnance's cost and launcher type; the
// result is the ordnance's magazine space per round. 0 with the outputs untouched without a row
// (also when the weapon's ordnance is missing).
double GetWeaponInfo(WeaponId weaponID, std::string& name, double& cost, int32_t& launcherType);
// What a new XO rack row copies: the weapon's name and defensive flag, the ordnance's cost; the
// result is the ordnance's XO size per round.
double GetWeaponXOInfo(WeaponId weaponID, std::string& name, double& cost, bool& defensive);

// The weapon of the same ordnance and modification in the wanted firing mode (the first found),
// 0 when the weapon or such a variant is missing.
WeaponId GetFiringModeEquivalent(WeaponId weaponID, int32_t mode);
// The magazine (mode 0) variant.
WeaponId FindXOMgVersion(WeaponId weaponID);

}  // namespace vt::ordnance

#include "ordnance/lookups.h"

#include "core/rules/catalogue.h"
#include "row/Ordnance.h"
#include "row/PointDefence.h"
#include "row/Weapons.h"

namespace vt::ordnance {

namespace {

const row::Weapons* weapon(WeaponId weaponID) { return rules<row::Weapons>()->find(weaponID); }

// The weapon's ordnance, with the name and cost that a magazine or rack row of it stores; null,
// and nothing given, when the weapon or its ordnance has no row.
const row::Ordnance* namedOrdnance(const row::Weapons* w, std::string& name, double& cost) {
    if (!w) return nullptr;
    const row::Ordnance* o = rules<row::Ordnance>()->find(w->OrdnanceID);
    if (!o) return nullptr;
    name = w->Name;
    cost = static_cast<float>(o->Cost);
    return o;
}

}  // namespace

int32_t GetOffPDRange(TechSystemId techSystemID) {
    for (const row::PointDefence& p : *rules<row::PointDefence>())
        if (p.TechSystemID == techSystemID) return p.MaxRange;
    return 0;
}

int32_t GetWeaponRange(TechSystemId techSystemID) {
    for (const row::Weapons& w : *rules<row::Weapons>())
        if (w.TechSystemID == techSystemID) return w.MaxRange;
    return 0;
}

int32_t GetWeaponDuration(WeaponId weaponID) {
    const row::Weapons* w = weapon(weaponID);
    return w ? w->Duration : 0;
}

int32_t GetFiringMode(WeaponId weaponID) {
    const row::Weapons* w = weapon(weaponID);
    return w ? w->FiringMode : 0;
}

int32_t GetLauncherType(OrdnanceId ordnanceID) {
    const row::Ordnance* o = rules<row::Ordnance>()->find(ordnanceID);
    return o ? o->LauncherType : 0;
}

double GetWeaponInfo(WeaponId weaponID, std::string& name, double& cost, int32_t& launcherType) {
    const row::Ordnance* o = namedOrdnance(weapon(weaponID), name, cost);
    if (!o) return 0;
    launcherType = o->LauncherType;
    return static_cast<float>(o->MgSpace);
}

double GetWeaponXOInfo(WeaponId weaponID, std::string& name, double& cost, bool& defensive) {
    const row::Weapons* w = weapon(weaponID);
    const row::Ordnance* o = namedOrdnance(w, name, cost);
    if (!o) return 0;
    defensive = w->Defensive;
    return o->XOSize;
}

WeaponId GetFiringModeEquivalent(WeaponId weaponID, int32_t mode) {
    const row::Weapons* w = weapon(weaponID);
    if (!w) return {};
    for (const row::Weapons& v : *rules<row::Weapons>())
        if (v.OrdnanceID == w->OrdnanceID && v.MissileModID == w->MissileModID && v.FiringMode == mode) return v.WeaponID;
    return {};
}

WeaponId FindXOMgVersion(WeaponId weaponID) { return GetFiringModeEquivalent(weaponID, kMagazineLaunch); }

}  // namespace vt::ordnance

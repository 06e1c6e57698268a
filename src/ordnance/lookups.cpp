#include "ordnance/lookups.h"

#include "core/rules/catalogue.h"
#include "row/Ordnance.h"
#include "row/PointDefence.h"
#include "row/Weapons.h"

namespace vt::ordnance {

namespace {

const row::Weapons* weapon(int32_t weaponID) { return rules<row::Weapons>()->find(WeaponId(weaponID)); }

}  // namespace

int32_t GetOffPDRange(int32_t techSystemID) {
    for (const row::PointDefence& p : *rules<row::PointDefence>())
        if (p.TechSystemID.value() == techSystemID) return p.MaxRange;
    return 0;
}

int32_t GetWeaponRange(int32_t techSystemID) {
    for (const row::Weapons& w : *rules<row::Weapons>())
        if (w.TechSystemID.value() == techSystemID) return w.MaxRange;
    return 0;
}

int32_t GetWeaponDuration(int32_t weaponID) {
    const row::Weapons* w = weapon(weaponID);
    return w ? w->Duration : 0;
}

int32_t GetFiringMode(int32_t weaponID) {
    const row::Weapons* w = weapon(weaponID);
    return w ? w->FiringMode : 0;
}

int32_t GetLauncherType(int32_t ordnanceID) {
    const row::Ordnance* o = rules<row::Ordnance>()->find(OrdnanceId(ordnanceID));
    return o ? o->LauncherType : 0;
}

double GetWeaponInfo(int32_t weaponID, std::string& name, double& cost, int32_t& launcherType) {
    const row::Weapons* w = weapon(weaponID);
    if (!w) return 0;
    const row::Ordnance* o = rules<row::Ordnance>()->find(w->OrdnanceID);
    if (!o) return 0;
    name = w->Name;
    cost = static_cast<float>(o->Cost);
    launcherType = o->LauncherType;
    return static_cast<float>(o->MgSpace);
}

double GetWeaponXOInfo(int32_t weaponID, std::string& name, double& cost, bool& defensive) {
    const row::Weapons* w = weapon(weaponID);
    if (!w) return 0;
    const row::Ordnance* o = rules<row::Ordnance>()->find(w->OrdnanceID);
    if (!o) return 0;
    name = w->Name;
    cost = static_cast<float>(o->Cost);
    defensive = w->Defensive;
    return o->XOSize;
}

int32_t GetFiringModeEquivalent(int32_t weaponID, int32_t mode) {
    const row::Weapons* w = weapon(weaponID);
    if (!w) return 0;
    for (const row::Weapons& v : *rules<row::Weapons>())
        if (v.OrdnanceID == w->OrdnanceID && v.MissileModID == w->MissileModID && v.FiringMode == mode) return v.WeaponID.value();
    return 0;
}

int32_t FindXOMgVersion(int32_t weaponID) { return GetFiringModeEquivalent(weaponID, kMagazineLaunch); }

}  // namespace vt::ordnance

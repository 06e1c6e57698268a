// Arming a design: a carrier's hangars, the weapon groups and batteries, the magazines and the
// multiplex tracking; and the rules of these that stand on their own.
#include "autodesign/designfit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "autodesign/philosophy.h"
#include "autodesign/techlookups.h"
#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/services.h"
#include "designs/classtexts.h"
#include "designs/records.h"
#include "designs/stats.h"
#include "row/ClassSC.h"
#include "row/DesignPhil.h"
#include "row/Race.h"
#include "row/RaceClassName.h"
#include "row/ShipClass.h"
#include "row/ShipComponent.h"
#include "row/ShipDesign.h"
#include "row/rules.h"
#include "ships/loads.h"

namespace vt::autodesign {

namespace fitting {

void Run::hangars() {
    if (kind_ != 2) return;
    float& free = b_.freeSpaces;
    b_.hangarSpaces = hangarBaysFor(free, phil_.CVArmedPercentage);
    free -= static_cast<float>(b_.hangarSpaces);
    magazineLoad_ += 10.0f * static_cast<float>(b_.hangarSpaces);
    const int32_t addedQuarters = whole(FRU(static_cast<float>(b_.hangarSpaces) / 12.0f));
    free -= static_cast<float>(addedQuarters);
    b_.comps.modify(7, addedQuarters);
    b_.comps.add(93, b_.hangarSpaces);
    const int32_t total = addedQuarters + quarters_;
    if (static_cast<float>(total) / 5.0f > static_cast<float>(supportSystems_)) {
        const int32_t added = whole(FRU(static_cast<float>(total) / 5.0f) - static_cast<float>(supportSystems_));
        b_.comps.modify(10, added);
        supportSystems_ += added;
        free -= static_cast<float>(added);
    }
}

void Run::groupRule(int g, int32_t t, float fraction) {
    if (t <= 0) return;
    const float s = spacesOf(t);
    if (s <= 0) return;
    const int32_t claim = whole(static_cast<double>(b_.freeSpaces * fraction));
    const int32_t divisor = whole(s);
    // A system under half a space divides by its own size rather than by 0.
    int32_t n = divisor > 0 ? claim / divisor : static_cast<int32_t>(std::floor(static_cast<float>(claim) / s));
    if (n <= 0 && b_.freeSpaces - static_cast<float>(weaponSpaces_) >= s) n = 1;
    if (n <= 0) return;
    weaponSpaces_ = whole(static_cast<double>(s * static_cast<float>(n) + static_cast<float>(weaponSpaces_)));
    b_.comps.add(t, n);
    weaponCount_ += n;
    weaponTech_[g] = t;
    weaponCount5_[g] = n;
    if (g <= 2) magazineLoad_ += GetAmmoRequirements(TechSystemId(t), static_cast<float>(whole(phil_.MGTurns))) * static_cast<float>(n);
}

void Run::batteryRule(int g, float fraction) {
    const BatteryFit fit = fitBatteries(whole(Round(b_.freeSpaces * fraction, 0)), batterySize_);
    batteries_ += fit.controllers;
    batteryWeapons_ += fit.weapons;
    weaponSpaces_ += fit.spaces;
    b_.comps.add(batteryTech_, batteries_ - b_.comps.count(batteryTech_));
    b_.comps.add(152, batteryWeapons_ - b_.comps.count(152));
    weaponTech_[g] = 152;
    weaponCount5_[g] = batteryWeapons_;
}

void Run::weapons() {
    const int32_t configSlot = slotConfig(phil_, slot_);
    const int32_t configs[] = {0, phil_.WeaponConfig1, phil_.WeaponConfig2, phil_.WeaponConfig3};
    const int32_t configID = configSlot >= 1 && configSlot <= 3 ? configs[configSlot] : 0;
    config_ = rules<row::DPWeaponConfig>()->find(WeaponConfigId(configID));
    // Long range sensor: by hull size, or for a design whose first missile group fires a missile
    // that needs one.
    if (atLeast(hullSpaces_, "DPXr", phil_.XRID))
        xr_ = true;
    else if (config_) {
        int32_t t = 0;
        if (config_->Missile1 > 0)
            t = weaponChoice(false, 1);
        else if (config_->Missile2 > 0)
            t = weaponChoice(false, 2);
        xr_ = t > 0 && GetDesignTypeFromTechID(TechSystemId(t)) == 18;
    }
    if (lean_ >= 1) xr_ = false;
    if (xr_) {
        xrTech_ = best(44);
        if (xrTech_ > 0) {
            b_.comps.add(51, 1);
            b_.freeSpaces -= spacesOf(51);
        }
    }
    batteryTech_ = best(45);
    batterySize_ = batteryTech_ == 151 ? 10 : 8;
    if (config_) {
        int32_t b1 = config_->Beam1, b2 = config_->Beam2, b3 = config_->Beam3;
        const int32_t c2 = weaponChoice(true, 2), c3 = weaponChoice(true, 3);
        if (b2 > 0 && c2 == 0) b1 = 100, b2 = 0, b3 = 0;
        if (b3 > 0 && c3 == 0) b1 = config_->AltBeam1, b2 = config_->AltBeam2, b3 = 0;
        const int32_t missiles[] = {config_->Missile1, config_->Missile2};
        for (int g = 1; g <= 2; ++g)
            if (missiles[g - 1] > 0) groupRule(g, weaponChoice(false, g), static_cast<float>(missiles[g - 1]) / 100.0f);
        const int32_t beams[] = {b1, b2, b3};
        for (int i = 1; i <= 3; ++i) {
            if (beams[i - 1] <= 0) continue;
            const int32_t t = weaponChoice(true, i);
            const float fraction = static_cast<float>(beams[i - 1]) / 100.0f;
            if (t == 152)
                batteryRule(i + 2, fraction);
            else
                groupRule(i + 2, t, fraction);
        }
    }
    b_.freeSpaces -= static_cast<float>(weaponSpaces_);
}

void Run::magazines() {
    b_.magazines = magazinesFor(magazineLoad_);
    b_.comps.add(11, b_.magazines);
    b_.freeSpaces -= static_cast<float>(b_.magazines);
}

void Run::multiplexTracking() {
    const int32_t limit = multiplexLimit(weaponCount_, linkFactor_);
    if (!mix_ && weaponCount_ > 2 && lean_ < 1) multiplexTech_ = GetBestMx(race_, limit);
    if (multiplexTech_ > 0) {
        b_.comps.add(multiplexTech_, 1);
        b_.freeSpaces -= spacesOf(multiplexTech_);
    }
}

}  // namespace fitting

using fitting::whole;

int32_t armamentSlot(int layout, int32_t lastOrderPos, int32_t n, int32_t j) {
    if (n <= 0) return -1;
    const double L = lastOrderPos;
    auto step = [&](double span) { return static_cast<int32_t>(std::floor(span / n)); };
    switch (layout) {
    case 1: return 100 + step(95) * j;
    case 2: return static_cast<int32_t>(L - 200) + step(190) * j;
    case 3: return 205 + step(L - 210) * j;
    case 4: return 100 + step(L - 105) * j;
    case 5: return static_cast<int32_t>(std::floor(L / 2)) + 5 + step(L / 2 - 10) * j;
    case 6: return 205 + step(L / 2 - 10) * j;
    case 7: return static_cast<int32_t>(std::floor(L / 2)) + 5 + step(190) * j;
    case 8: return 100 + 10 * j;
    default: return -1;
    }
}

BatteryFit fitBatteries(int32_t share, int32_t batterySize) {
    BatteryFit fit;
    if (batterySize <= 0) return fit;
    while (share > batterySize + 5) {
        ++fit.controllers;
        share -= batterySize;
        fit.spaces += batterySize;
        const int32_t k = std::min(share / 3, 4);
        share -= 3 * k;
        fit.spaces += 3 * k;
        fit.weapons += k;
    }
    return fit;
}

int32_t hangarBaysFor(float freeSpaces, double armedFraction) {
    int32_t share = whole(static_cast<double>(freeSpaces) * (1.0 - armedFraction));
    share = whole(share / 1.14);
    return share > 0 ? share - share % 6 : 0;
}

int32_t multiplexLimit(int32_t weaponCount, int32_t linkFactor) {
    return fitting::round0(static_cast<float>(weaponCount) / 2.0f) * linkFactor;
}

int32_t magazinesFor(float load) {
    if (load <= 0) return 0;
    const int32_t n = whole(Round(load / 200.0f, 0));
    return n == 0 ? 1 : n;
}

}  // namespace vt::autodesign

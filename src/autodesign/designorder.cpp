// The order of a design's systems: the armament spread by the weapon layout, then the
// protection, holds, electronics, links and life support placed around it.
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

int32_t Run::layoutSlot(int32_t n, int32_t j) const {
    return armamentSlot(kind_ == 4 ? 8 : phil_.WeaponLayoutID, lastOrderPos_, n, j);
}

void Run::armamentLayout() {
    const int layout = kind_ == 4 ? 8 : phil_.WeaponLayoutID;
    const bool known = layout >= 1 && layout <= 8;
    auto extents = [&](int32_t pos, bool missile) {
        firstArm_ = std::min(firstArm_, pos), lastArm_ = std::max(lastArm_, pos);
        if (missile) firstMissile_ = std::min(firstMissile_, pos), lastMissile_ = std::max(lastMissile_, pos);
    };
    auto startOf = [&](int32_t n, int32_t j) { return layoutSlot(n, j); };
    // A layout the philosophy does not know places no hangar group and no weapon; the extents
    // keep their defaults.
    const int32_t groups = known ? b_.hangarSpaces / 6 : 0;
    for (int32_t j = 1; j <= groups; ++j) {
        int32_t pos = startOf(groups, j);
        place(93, 6, pos, 1);
        if (j % 2 == 0 || j == groups) place(7, 1, pos, 2);
        extents(pos, false);
    }
    for (int g = 1; g <= 5; ++g) {
        const int32_t n = known ? weaponCount5_[g] : 0;
        for (int32_t j = 1; j <= n; ++j) {
            int32_t pos = startOf(n, j);
            place(weaponTech_[g], 1, pos, 1);
            extents(pos, g <= 2);
        }
    }
    if (firstArm_ == 3000) firstArm_ = 70;
    if (lastArm_ == 0) lastArm_ = b_.order.GetLastComponentOrderID();
    if (batteryTech_ > 0) {
        int32_t k = 1;
        for (int32_t p = b_.order.FindLastComponentOrder(TechSystemId(152), k); p > 0; p = b_.order.FindLastComponentOrder(TechSystemId(152), k)) {
            place(batteryTech_, 1, p, 45);
            k += 4;
        }
    }
}

void Run::placement() {
    auto& o = b_.order;
    if (shieldsTotal_ > 0) o.at(0).TechSystemID = TechSystemId(shieldTech_), o.at(0).NumberOfSystems = shieldsTotal_;
    if (armourTotal_ > 0) o.at(50).TechSystemID = TechSystemId(armourTech_), o.at(50).NumberOfSystems = armourTotal_;
    if (linkTech_ == 48) o.at(59).TechSystemID = TechSystemId(48), o.at(59).NumberOfSystems = 1;
    o.at(60).TechSystemID = TechSystemId(3), o.at(60).NumberOfSystems = 1;
    for (int32_t k = 1; k <= holds_ - 1 && 200 * k + 2 <= ComponentOrder::kLastSlot; ++k)
        o.at(200 * k + 2).TechSystemID = TechSystemId(3), o.at(200 * k + 2).NumberOfSystems = 1;
    const row::DesignPhil& p = phil_;
    if (pd_ > 0) {
        int32_t pdSlot = firstArm_ + whole(whole(p.PDPosition) / 100.0 * (lastArm_ - firstArm_));
        place(pdTech_, 1, pdSlot, 2);
        if (pd_ > 1) {
            const int32_t spacing = whole(static_cast<double>(lastArm_ - pdSlot - 10) / (pd_ - 1));
            for (int32_t k = 1; k <= pd_ - 1; ++k) {
                int32_t pos = pdSlot + k * spacing;
                place(pdTech_, 1, pos, 2);
            }
        }
    }
    if (slot_ == 7) lastOrderPos_ = o.GetLastComponentOrderID();
    if (b_.magazines > 0) {
        if (best(32) > 0) {
            place(11, b_.magazines, lastOrderPos_, 2);
        } else {
            place(11, 1, lastMissile_, 2);
            if (b_.magazines > 1) {
                const int32_t spacing = whole(static_cast<double>(lastMissile_ - firstMissile_) / b_.magazines);
                for (int32_t k = 1; k <= b_.magazines - 1; ++k) {
                    int32_t pos = firstMissile_ + k * spacing;
                    place(11, 1, pos, 2);
                }
            }
        }
    }
    int32_t& last = lastOrderPos_;
    if (multiplexTech_ > 0) insert(multiplexTech_, 1, whole(p.Multiplex), last, true);
    if (mixTech_ > 0) insert(mixTech_, 1, whole(p.ImpMultiplex), last, true);
    if (boatBayTech_ > 0) insert(boatBayTech_, 1, whole(p.BoatBay), last, false);
    if (surveyTech_ > 0) insert(surveyTech_, surveyCount_, whole(p.SurveyInstruments), last, false);
    if (xr_ && xrTech_ > 0) {
        if (lastMissile_ == 0)
            insert(51, 1, whole(p.Xr), last, false);
        else
            place(51, 1, lastMissile_, 2);
    }
    if (tuner2Fitted_) insert(tunerTech_, 1, whole(p.EngTune2), last, false);
    if (jammerTech_ > 0) insert(jammerTech_, 1, whole(p.Jammer), last, false);
    if (eccmTech_ > 0) insert(eccmTech_, 1, whole(p.ECCM), last, false);
    if (ecmTech_ > 0) insert(ecmTech_, 1, whole(p.ECM), last, false);
    if (cloakTech_ > 0) insert(cloakTech_, 1, whole(p.Cloak), last, false);
    if (linkTech_ > 0 && linkTech_ != 48) insert(linkTech_, 1, whole(p.CmdDatalink), last, false);
    if (cmdLinkTech_ > 0) insert(cmdLinkTech_, 1, whole(p.CmdDatalink), last, false);
    lifeSupport();
}

void Run::lifeSupport() {
    int32_t& last = lastOrderPos_;
    const int32_t P = whole(phil_.LifeSupport);
    if (quarters_ == -1) {
        insert(8, 1, P, last, false);
    } else if (quarters_ == 0) {
        insert(8, 1, P, last, false);
        insert(8, 1, whole(P / 3.0), last, false);
    } else {
        insert(10, 1, P, last, false);
        insert(7, 1, P, last, false);
        if (quarters_ > 1) {
            const int32_t spacing = whole(static_cast<double>(P) / (quarters_ - 1));
            for (int32_t k = 1; k <= quarters_ - 1; ++k) insert(7, 1, P - k * spacing, last, false);
            if (supportSystems_ > 1) {
                const int32_t sp = whole(static_cast<double>(P) / (supportSystems_ - 1));
                for (int32_t k = 1; k <= supportSystems_ - 1; ++k) insert(10, 1, P - k * sp, last, false);
            }
        }
    }
}

}  // namespace fitting

}  // namespace vt::autodesign

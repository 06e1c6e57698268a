// Fitting a design: hull and engines, holds and protection, manoeuvre and crew, multiplexing and
// tuning, then the fill and trim to the hull and the costing (the maintenance holds among it).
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
#include "core/databases.h"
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

bool raceHas(RaceId race, int32_t tech) {
    return tech > 0 && dbVeltrane()
                           .scalar("SELECT COUNT(*) FROM RaceTech WHERE RaceID = ? AND TechID = ? AND Researching = 0",
                                   {race, Variant(static_cast<long>(tech))})
                           .toLongOr(0) > 0;
}

int32_t designEngine(RaceId race, int32_t philosophyEngine) {
    if (raceHas(race, philosophyEngine)) return philosophyEngine;
    for (int32_t fallback : {22, 19})
        if (raceHas(race, fallback)) return fallback;
    return philosophyEngine;
}

std::optional<int32_t> optionLimit(const char* table, int32_t dpID) {
    try {
        return GetDPHullSpaces(table, dpID);
    } catch (const VtError&) {
        return std::nullopt;
    }
}
bool atLeast(int32_t hullSpaces, const char* table, int32_t dpID) {
    auto hs = optionLimit(table, dpID);
    return hs && hullSpaces >= *hs;
}

void Run::hullAndEngines() {
    auto& d = b_.design;
    hullSpaces_ = hull_.HullSpaces;
    b_.freeSpaces = static_cast<float>(hullSpaces_);
    holds_ = std::max(0, hull_.HoldType - 1);
    quarters_ = hull_.QType;
    turnMode_ = hull_.TurnMode;
    float& free = b_.freeSpaces;
    if (hull_.EngineTypeID == 19) {
        engines_ = std::max(0, hull_.MaxCommEngines);
        engineTech_ = 19;
        free -= 2.0f * static_cast<float>(engines_);
    } else {
        engineTech_ = designEngine(race_, phil_.EngineTechID);
        int32_t perRoom = 0, altRoom = 0;
        float perEngine = 1;
        if (engineTech_ == 19) {
            engines_ = hull_.MaxCommEngines, engineRooms_ = hull_.NumIcRooms, speed_ = hull_.MaxCommSpeed;
            perRoom = hull_.EngineRoom, altRoom = hull_.EngineRoomAlt, perEngine = 2;
        } else if (engineTech_ == 22) {
            engines_ = hull_.MaxMilEngines, engineRooms_ = hull_.NumIRooms, speed_ = hull_.MaxMilSpeed;
            perRoom = hull_.EngineRoom, altRoom = hull_.EngineRoomAlt;
        } else if (engineTech_ == 169) {
            engines_ = hull_.MaxJEngines, engineRooms_ = hull_.NumJRooms, speed_ = hull_.MaxJSpeed;
            perRoom = hull_.JEngineRoom, altRoom = hull_.JEngineRoomAlt;
        }
        engines_ = std::max(0, engines_);
        // The order holds twelve engine rooms (slot 2400); more would fall outside it.
        engineRooms_ = std::clamp(engineRooms_, 0, ComponentOrder::kLastSlot / 200);
        free -= static_cast<float>(engines_) * perEngine;
        tuneUnits_ = round0(perEngine * static_cast<float>(engines_) / 5.0f);
        if (engineTech_ == 169) {
            ++turnMode_;
            b_.comps.add(best(35), 1);
        }
        // A room holds up to its size; together they hold the design's engines and no more, so
        // the order never names more engines than the design carries.
        int32_t unplaced = engines_;
        for (int32_t k = 1; k <= engineRooms_; ++k) {
            const int32_t size = (k % 2 == 1 && altRoom > 0) ? altRoom : perRoom;
            const int32_t n = k == engineRooms_ ? unplaced : std::min(size, unplaced);
            unplaced -= n;
            if (n <= 0) continue;
            auto& e = b_.order.at(k * 200);
            e.TechSystemID = TechSystemId(engineTech_);
            e.NumberOfSystems = n;
        }
        lastOrderPos_ = engineRooms_ * 200;
    }
    d.HullTypeID = hull_.HullTypeID;
    d.DesignTypeID = hull_.DesignTypeID;
    if (hull_.HullTypeID.value() != 14) {
        xoRacksMax_ = type_.XOSpaces > 0 ? hullSpaces_ / type_.XOSpaces : 0;
        xogRacksMax_ = type_.XOgSpaces > 0 ? hullSpaces_ / type_.XOgSpaces : 0;
    }
}

void Run::fitProtection(int32_t tech, float share, int32_t& count) {
    const float s = spacesOf(tech);
    if (s <= 0) return;
    const int32_t n = std::max(0, ConvertToWholeHS(std::max(0, round0(share / s)), s));
    count = n;
    b_.freeSpaces -= s * static_cast<float>(n);
    b_.comps.add(tech, n);
}

void Run::protection() {
    b_.comps.add(engineTech_, engines_);
    b_.comps.add(3, holds_);
    b_.freeSpaces -= static_cast<float>(holds_);
    holdCapacity_ = holds_ * 500;
    const auto hs = static_cast<float>(hullSpaces_);
    shieldTech_ = best(1);
    if (shieldTech_ > 0) fitProtection(shieldTech_, static_cast<float>(phil_.Shields) * hs, shields_);
    shieldsTotal_ = shields_;
    armourTech_ = best(2);
    if (armourTech_ > 0) fitProtection(armourTech_, static_cast<float>(phil_.Armour) * hs, armour_);
    armourTotal_ = armour_;
    pdTech_ = lean_ >= 1 ? 0 : phil_.PointDefenceID.value();
    if (pdTech_ > 0) fitProtection(pdTech_, static_cast<float>(phil_.PointDefence) * hs, pd_);
    // ECM and ECCM take their own spaces: the later kinds are larger than one space, and a design
    // that counted them as one would stand over its hull.
    ecmTech_ = lean_ >= 2 ? 0 : best(16);
    if (ecmTech_ > 0) {
        b_.comps.add(ecmTech_, 1);
        b_.freeSpaces -= spacesOf(ecmTech_);
    }
    if (lean_ < 2 && (kind_ == 1 || (kind_ == 2 && phil_.CVArmedPercentage > 0.4))) {
        eccmTech_ = best(15);
        if (eccmTech_ > 0) {
            b_.comps.add(eccmTech_, 1);
            b_.freeSpaces -= spacesOf(eccmTech_);
        }
    }
    if (kind_ == 3) {
        surveyCount_ = 1;
        if (hullSpaces_ >= 20) {
            surveyTech_ = best(34);
            if (surveyTech_ > 0) {
                surveyCount_ = lean_ >= 2 ? 1 : hullSpaces_ / 20;
                b_.comps.add(surveyTech_, surveyCount_);
            }
        }
        if (surveyTech_ == 0) {
            surveyTech_ = best(33);
            b_.comps.add(surveyTech_, 1);
        }
        if (surveyTech_ > 0) b_.freeSpaces -= spacesOf(surveyTech_) * static_cast<float>(surveyCount_);
    }
}

void Run::manoeuvreAndCrew() {
    auto& d = b_.design;
    float& free = b_.freeSpaces;
    switch (best(23)) {
    case 58: d.AdvMan = true, turnMode_ -= 1; break;
    case 78: d.AdvMan2 = true, turnMode_ -= 2; break;
    case 390: d.AdvMan3 = true, turnMode_ -= 3; break;
    default: break;
    }
    turnMode_ = std::max(turnMode_, 1);
    const int32_t designType = hull_.DesignTypeID.value();
    if (designType == 8 || designType < 6) {
        boatBayTech_ = hullSpaces_ >= 1 && hullSpaces_ <= 30   ? phil_.DDBoatBayID
                       : hullSpaces_ >= 31 && hullSpaces_ <= 80 ? phil_.BCBoatBayID
                                                                : phil_.CapitalBoatBayID;
        // A boat bay the race has not researched is left out, as is any in a smaller variant.
        if (lean_ >= 1 || !raceHas(race_, boatBayTech_)) boatBayTech_ = 0;
        if (boatBayTech_ > 0) {
            b_.comps.add(boatBayTech_, 1);
            free -= spacesOf(boatBayTech_);
        }
    }
    xoConfig_ = slotXO(phil_, slot_);
    if (best(37) == 0 && xoConfig_ == 2) xoConfig_ = 1;
    if (best(46) == 0 && xoConfig_ == 1) xoConfig_ = 0;
    if (quarters_ < 1) {
        if (xoConfig_ != 2) {
            const int32_t n = std::max(0, quarters_ + 2);
            b_.comps.add(8, n);
            free -= static_cast<float>(n);
        } else {
            quarters_ = 1, supportSystems_ = 1;
            b_.comps.add(7, 1);
            b_.comps.add(10, 1);
            free -= 2;
        }
    } else {
        b_.comps.add(7, quarters_);
        supportSystems_ = static_cast<int32_t>(FRU(static_cast<float>(quarters_) / 5.0f));
        b_.comps.add(10, supportSystems_);
        free -= static_cast<float>(quarters_ + supportSystems_);
    }
    magazineLoad_ = 0;
    if (xoConfig_ == 1) {
        d.XORacks = xoRacksMax_;
    } else if (xoConfig_ == 2) {
        d.XOGRacks = xogRacksMax_;
        if (type_.XOSpaces > 0) d.XORacks = std::max(0, (hullSpaces_ - xogRacksMax_ * type_.XOgSpaces) / type_.XOSpaces);
        magazineLoad_ = static_cast<float>(d.XOGRacks * 8);
        const int32_t capacity = quarters_ * 50, need = hullSpaces_ + d.XOGRacks * 10;
        if (need > capacity) {
            const auto added = static_cast<int32_t>(FRU(static_cast<float>(need - capacity) / 50.0f));
            b_.comps.modify(7, added);
            free -= static_cast<float>(added);
            quarters_ += added;
            if (static_cast<float>(quarters_) / 5.0f > static_cast<float>(supportSystems_)) {
                const int32_t support =
                    static_cast<int32_t>(FRU(static_cast<float>(quarters_) / 5.0f)) - supportSystems_;
                b_.comps.modify(10, support);
                supportSystems_ += support;
                free -= static_cast<float>(support);
            }
        }
    }
    if (auto hs = optionLimit("DPAtmos", phil_.AtmosID); hs && hullSpaces_ <= *hs) d.AtmosCap = true;
    linkFactor_ = 1;
    if (lean_ >= 1) return;
    if (atLeast(hullSpaces_, "DPZ2", phil_.Z2ID)) {
        cmdLinkTech_ = best(25);
        if (cmdLinkTech_ > 0) {
            b_.comps.add(cmdLinkTech_, 1);
            free -= spacesOf(cmdLinkTech_);
            linkFactor_ = 6;
        }
    }
    linkTech_ = best(24);
    if (linkTech_ > 0) {
        b_.comps.add(linkTech_, 1);
        free -= spacesOf(linkTech_);
        if (linkFactor_ == 1) linkFactor_ = 3;
    }
    if (kind_ == 1 && atLeast(hullSpaces_, "DPJammer", phil_.JammerID)) {
        jammerTech_ = best(30);
        if (jammerTech_ > 0) {
            b_.comps.add(jammerTech_, 1);
            free -= spacesOf(jammerTech_);
        }
    }
    if (atLeast(hullSpaces_, "DPCloak", phil_.CloakID)) {
        cloakTech_ = best(31);
        if (cloakTech_ > 0) {
            b_.comps.add(cloakTech_, 1);
            cloakSpaces_ = round0(static_cast<float>(hullSpaces_) / 100.0f + 3.0f);
            free -= static_cast<float>(cloakSpaces_);
            d.Cloak = true;
        }
    }
}

void Run::multiplexAndTuning() {
    if (lean_ >= 1) return;
    float& free = b_.freeSpaces;
    if (kind_ == 1 && atLeast(hullSpaces_, "DPMix", phil_.MixID)) {
        mixTech_ = best(27);
        if (mixTech_ > 0) {
            b_.comps.add(mixTech_, 1);
            free -= spacesOf(mixTech_);
            mix_ = true;
        }
    }
    if (kind_ == 4) return;
    tunerTech_ = best(29);
    if (tunerTech_ == 0) return;
    if (tunerTech_ == 74) {
        if (!atLeast(hullSpaces_, "DPTuner", phil_.TunerID)) return;
        b_.comps.add(74, engineRooms_);
        free -= static_cast<float>(engineRooms_);
        for (int32_t i = 1; i <= engineRooms_; ++i) {
            int32_t pos = i * 200 + 1;
            place(74, 1, pos, 2);
        }
    } else if (atLeast(hullSpaces_, "DPTuner2", phil_.Tuner2ID)) {
        b_.comps.add(tunerTech_, 1);
        free -= static_cast<float>(tuneUnits_);
        tuner2Fitted_ = true;
        if (tunerTech_ == 143) b_.design.EngTune2 = true;
        if (tunerTech_ == 388) b_.design.EngTune3 = true;
        if (tunerTech_ == 389) b_.design.EngTune4 = true;
    }
}

// Gives back one hull space of armour (or shields): as many systems as fill one space, or one
// system of more than a space. False when there is nothing left to give.
bool Run::takeOneSpace(int32_t tech, int32_t& total, float* cost) {
    const auto* t = runTech(tech);
    if (!t || t->Spaces <= 0 || total <= 0) return false;
    const auto s = static_cast<float>(t->Spaces);
    const int32_t perSpace = s <= 1 ? static_cast<int32_t>(std::floor(1.0f / s)) : 1;
    const int32_t u = std::min(perSpace, total);
    b_.comps.modify(tech, -u);
    total -= u;
    b_.freeSpaces += u == perSpace && s <= 1 ? 1.0f : s * static_cast<float>(u);
    if (cost) *cost -= static_cast<float>(t->Cost) * static_cast<float>(u);
    return true;
}

bool Run::fillAndTrim() {
    float& free = b_.freeSpaces;
    free = std::floor(free);
    auto perSpace = [](int32_t tech) {
        const float s = spacesOf(tech);
        return s > 0 ? static_cast<int32_t>(std::floor(1.0f / s)) : 0;
    };
    // Without armour and shields the spaces stay free.
    while (free > 0 && (armourTech_ > 0 || shieldTech_ > 0)) {
        if (armourTech_ > 0) {
            const int32_t n = perSpace(armourTech_);
            free -= 1;
            b_.comps.modify(armourTech_, n);
            armourTotal_ += n;
        }
        if (free > 0 && shieldTech_ > 0) {
            const int32_t n = perSpace(shieldTech_);
            free -= 1;
            b_.comps.modify(shieldTech_, n);
            shieldsTotal_ += n;
        }
    }
    while (free < 0) {
        bool gave = armour_ > 0 && takeOneSpace(armourTech_, armourTotal_, nullptr);
        if (free < 0 && shields_ > 0) gave = takeOneSpace(shieldTech_, shieldsTotal_, nullptr) || gave;
        if (!gave) break;
    }
    // Weapon shares over the whole hull that armour and shields cannot pay for: the last weapons
    // placed go again, last group first.
    while (free < 0 && giveBackWeapon(nullptr)) {
    }
    return free >= 0;
}

bool Run::giveBackWeapon(float* cost) {
    for (int g = 5; g >= 1; --g) {
        const int32_t t = weaponTech_[g];
        if (weaponCount5_[g] <= 0) continue;
        const auto* row = runTech(t);
        const float s = t == 152 ? 3.0f : (row ? static_cast<float>(row->Spaces) : 0.0f);
        if (s <= 0) continue;
        const int32_t slot = b_.order.FindLastComponentOrder(TechSystemId(t), 1);
        if (slot > 0) b_.order.at(slot) = {};
        b_.comps.modify(t, -1);
        --weaponCount5_[g];
        if (t != 152) --weaponCount_;
        b_.freeSpaces += s;
        if (cost && row) {
            // A carrier paid for its offensive systems twice.
            const float c = static_cast<float>(row->Cost);
            *cost -= row->OffensiveMilitary && kind_ == 2 ? 2 * c : c;
            b_.fig.totalHTK -= row->HTK;
        }
        return true;
    }
    return false;
}

namespace {

// The costing's sums are single precision, held at the largest single: the tech modifiers may
// price an option there. Below it each step is the single's own product and sum.
float times(double a, double b) { return singleHeld(a * b); }
void add(float& sum, float amount) { sum = singleHeld(static_cast<double>(sum) + amount); }

}  // namespace

bool Run::costing() {
    const auto& mods = rules<row::TechSystemModifiers>()->rows();
    const row::TechSystemModifiers m = mods.empty() ? row::TechSystemModifiers{} : mods.front();
    float cost = 0, engineCost = 0, offensiveCost = 0;
    auto& f = b_.fig;
    f.crewCapacity = 0, f.targets = 1, f.totalHTK = 0, f.maxTechLevel = 0;
    const auto tuned = static_cast<float>(tuneUnits_);
    for (const auto& [id, n] : b_.comps.rows) {
        const auto* t = runTech(id);
        if (!t) continue;
        const float c = static_cast<float>(t->Cost), fn = static_cast<float>(n), cn = times(c, fn);
        switch (id) {
        case 7:
        case 8:
            add(cost, cn);
            f.crewCapacity = whole(f.crewCapacity + t->AdditionalInfo * n);
            break;
        case 24:
        case 442:
        case 443:
            add(cost, cn);
            b_.surveyPoints = whole(b_.surveyPoints + t->AdditionalInfo * n);
            b_.bodySurveyPoints = whole(b_.bodySurveyPoints + t->AdditionalInfo2 * n);
            break;
        case 143: add(cost, times(static_cast<float>(m.IT2Cost), tuned)); break;
        case 388: add(cost, times(static_cast<float>(m.IT3Cost), tuned)); break;
        case 389: add(cost, times(static_cast<float>(m.IT4Cost), tuned)); break;
        case 436: add(cost, times(static_cast<float>(m.CloakCost), static_cast<float>(cloakSpaces_))); break;
        case 175: add(cost, times(0.5f, static_cast<float>(engines_))), f.jumpMod = "Je1"; break;
        case 186: add(cost, static_cast<float>(engines_)), f.jumpMod = "Je2"; break;
        case 193: add(cost, times(1.5f, static_cast<float>(engines_))), f.jumpMod = "Je3"; break;
        default:
            add(cost, cn);
            if (t->OffensiveMilitary) add(offensiveCost, cn);
        }
        if (t->DesignItemType == 22) b_.boatBayPoints = whole(b_.boatBayPoints + t->AdditionalInfo);
        if (t->TargetsBonus > 0) f.targets += t->TargetsBonus * n;
        if (t->EMBonus != 0) f.maxEM = std::max(f.maxEM, t->EMBonus), f.minEM = std::min(f.minEM, t->EMBonus);
        if (t->AttDefBonus != 0)
            f.maxAttDef = std::max(f.maxAttDef, t->AttDefBonus), f.minAttDef = std::min(f.minAttDef, t->AttDefBonus);
        f.maxTechLevel = std::max(f.maxTechLevel, t->TechLevel);
        if (t->Engine) add(engineCost, cn);
        f.totalHTK += t->HTK * n;
    }
    const float hullCost = times(static_cast<float>(hull_.HullCost), static_cast<float>(hullSpaces_));
    add(cost, hullCost);
    const auto& d = b_.design;
    if (d.AtmosCap) add(cost, times(singleHeld(m.ACCost), hullCost));
    if (d.AdvMan) add(cost, times(singleHeld(m.AMCost), engineCost));
    if (d.AdvMan2) add(cost, times(singleHeld(m.AM2Cost), engineCost));
    if (d.AdvMan3) add(cost, times(singleHeld(m.AM3Cost), engineCost));
    const float xo = times(static_cast<float>(m.XORackCost), static_cast<float>(d.XORacks));
    const float xog = times(static_cast<float>(m.XOGRackCost), static_cast<float>(d.XOGRacks));
    add(cost, xo), add(cost, xog);
    add(offensiveCost, singleHeld(static_cast<double>(xo) + xog));
    if (kind_ == 2) add(cost, offensiveCost);
    const auto maintenance =
        static_cast<float>(roundSingleHeld(static_cast<double>(GetMaintRate(hull_.DesignTypeID)) * cost, 1));
    // An upkeep needing more holds than the hull has spaces cannot be carried however much is
    // given back for them: the design keeps its systems and shows the shortfall in its holds.
    const int32_t needed =
        maintenance > static_cast<float>(holdCapacity_)
            ? wholeHeld(FRU((maintenance - static_cast<float>(holdCapacity_)) / 500.0f))
            : 0;
    if (needed > 0 && needed <= hullSpaces_) {
        int32_t extra = needed;
        b_.comps.modify(3, extra);
        holds_ += extra;
        add(cost, static_cast<float>(extra));
        holdCapacity_ = holds_ * 500;
        b_.freeSpaces -= static_cast<float>(extra);
        // Each extra hold's space comes out of the armour, then out of the shields.
        while (extra > 0 && b_.freeSpaces < 0) {
            if (!(armour_ > 0 && takeOneSpace(armourTech_, armourTotal_, &cost)) &&
                !(shields_ > 0 && takeOneSpace(shieldTech_, shieldsTotal_, &cost)) && !giveBackWeapon(&cost))
                break;
            --extra;
        }
    }
    b_.cost = cost;
    b_.maintenance = maintenance;
    std::vector<std::pair<const row::TechSystem*, int32_t>> listed;
    for (const auto& [id, n] : b_.comps.rows)
        if (const auto* t = runTech(id)) listed.emplace_back(t, n);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return a.first->CSDisplayLevel < b.first->CSDisplayLevel; });
    for (const auto& [t, n] : listed)
        if (t->CSDisplayLevel > 0 && n > 0) f.componentCodes += t->Code + "x" + std::to_string(n) + "  ";
    return b_.freeSpaces >= 0;
}

bool Run::build() {
    b_.design.RaceID = RaceId(race_);
    hullAndEngines();
    protection();
    manoeuvreAndCrew();
    multiplexAndTuning();
    hangars();
    weapons();
    magazines();
    armamentLayout();
    multiplexTracking();
    if (!fillAndTrim()) return false;
    if (!costing()) return false;
    placement();
    auto& f = b_.fig;
    f.hullAbbr = hull_.HullAbbr;
    f.turnMode = turnMode_, f.speed = speed_, f.hullSpaces = hullSpaces_;
    f.designTypeID = hull_.DesignTypeID.value();
    f.hangarBays = b_.hangarSpaces;
    f.xoRacks = b_.design.XORacks, f.xogRacks = b_.design.XOGRacks;
    f.armourSpaces = spacesOf(armourTech_), f.armourTotal = armourTotal_;
    f.atmosCap = b_.design.AtmosCap, f.advMan = b_.design.AdvMan, f.advMan2 = b_.design.AdvMan2;
    f.advMan3 = b_.design.AdvMan3, f.cloak = b_.design.Cloak;
    f.cost = b_.cost, f.maintenance = b_.maintenance;
    b_.hullTypeDesc = hull_.HullTypeDesc;
    return true;
}

}  // namespace fitting

}  // namespace vt::autodesign

#include "autodesign/designrun.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "autodesign/componentorder.h"
#include "autodesign/philosophy.h"
#include "autodesign/techlookups.h"
#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/services.h"
#include "core/state.h"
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

namespace {

// Nearest whole number, exact halves to the even one.
int32_t whole(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
int32_t round0(float v) { return static_cast<int32_t>(Round(v, 0)); }

const row::TechSystem* runTech(int32_t id) { return rules<row::TechSystem>()->find(TechSystemId(id)); }
float spacesOf(int32_t id) {
    const auto* t = runTech(id);
    return t ? static_cast<float>(t->Spaces) : 0.0f;
}

// Whether the race has researched a system.
bool raceHas(int32_t race, int32_t tech) {
    return tech > 0 && dbVeltrane()
                           .scalar("SELECT COUNT(*) FROM RaceTech WHERE RaceID = ? AND TechID = ? AND Researching = 0",
                                   {Variant(static_cast<long>(race)), Variant(static_cast<long>(tech))})
                           .toLongOr(0) > 0;
}

// The hull-size limit of a philosophy option; nullopt when the rules data has no such row (the
// option is then never fitted).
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


// The design being built, in memory: components in the order they were first added.
struct Components {
    std::vector<std::pair<int32_t, int32_t>> rows;
    std::pair<int32_t, int32_t>* find(int32_t t) {
        for (auto& r : rows)
            if (r.first == t) return &r;
        return nullptr;
    }
    void add(int32_t t, int32_t n) {
        if (t <= 0 || n <= 0) return;
        if (auto* r = find(t))
            r->second += n;
        else
            rows.emplace_back(t, n);
    }
    void modify(int32_t t, int32_t change) {
        if (t <= 0 || change == 0) return;
        if (auto* r = find(t))
            r->second = std::max(0, r->second + change);
        else if (change > 0)
            rows.emplace_back(t, change);
    }
    int32_t count(int32_t t) const {
        for (const auto& r : rows)
            if (r.first == t) return r.second;
        return 0;
    }
};

struct Built {
    row::ShipDesign design;
    Components comps;
    ComponentOrder order;
    float freeSpaces = 0;
    AutoClassFigures fig;
    int32_t hangarSpaces = 0, magazines = 0, boatBayPoints = 0, surveyPoints = 0, bodySurveyPoints = 0;
    float cost = 0, maintenance = 0;
    std::string hullTypeDesc;
};

class Run {
public:
    // `lean`: 0 the philosophy's design; 1 without the optional systems (boat bay, datalinks,
    // jammer, cloak, multiplex, tuners, long range sensor, point defence); 2 also without ECM and
    // ECCM and with one survey instrument: the smaller variants tried when a design does not fit.
    Run(int32_t race, int slot, const row::DesignPhil& phil, const row::HullType& hull, const row::DesignType& type, int lean = 0)
        : race_(race), slot_(slot), kind_(slotKind(slot)), lean_(lean), phil_(phil), hull_(hull), type_(type) {}

    // Every phase up to the component order; false when the design cannot be brought within its hull.
    bool build();
    Built& result() { return b_; }

private:
    int32_t best(int32_t designItemType) const { return GetBestTechType(race_, designItemType); }
    int32_t weaponChoice(bool beam, int32_t n) const {
        int32_t choice = n;
        return GetWeaponChoice(race_, beam, choice);
    }
    // Places into the first empty slot from `pos`, brought within the array first, so that every
    // system of the design has its entry.
    void place(int32_t t, int32_t n, int32_t& pos, int32_t group) {
        pos = std::clamp(pos, 0, ComponentOrder::kLastSlot);
        try {
            b_.order.AddToComponentOrder(t, n, pos, group);
        } catch (const VtError&) {
            int32_t from = 0;
            b_.order.AddToComponentOrder(t, n, from, group);
            pos = from;
        }
    }
    void insert(int32_t t, int32_t n, int32_t percent, int32_t& lastIndex, bool groupOnly) {
        b_.order.InsertIntoComponentOrder(t, n, 2, percent, lastIndex, groupOnly);
    }
    void hullAndEngines();
    void protection();
    void fitProtection(int32_t tech, float share, int32_t& count);
    void manoeuvreAndCrew();
    void multiplexAndTuning();
    void hangars();
    void weapons();
    void groupRule(int g, int32_t t, float fraction);
    void batteryRule(int g, float fraction);
    void magazines();
    void armamentLayout();
    int32_t layoutSlot(int32_t n, int32_t j) const;
    void multiplexTracking();
    bool fillAndTrim();
    bool takeOneSpace(int32_t tech, int32_t& total, float* cost);
    bool giveBackWeapon(float* cost);
    bool costing();
    void placement();
    void lifeSupport();

    int32_t race_;
    int slot_, kind_, lean_;
    const row::DesignPhil& phil_;
    const row::HullType& hull_;
    const row::DesignType& type_;
    Built b_;

    int32_t hullSpaces_ = 0, turnMode_ = 0, speed_ = 0;
    int32_t engineTech_ = 0, engines_ = 0, engineRooms_ = 0, tuneUnits_ = 0, lastOrderPos_ = 0;
    int32_t holds_ = 0, holdCapacity_ = 0, quarters_ = 0, supportSystems_ = 0, xoRacksMax_ = 0, xogRacksMax_ = 0;
    int32_t shieldTech_ = 0, shields_ = 0, shieldsTotal_ = 0, armourTech_ = 0, armour_ = 0, armourTotal_ = 0;
    int32_t pdTech_ = 0, pd_ = 0, ecmTech_ = 0, eccmTech_ = 0, surveyTech_ = 0, surveyCount_ = 0;
    int32_t boatBayTech_ = 0, linkFactor_ = 1, linkTech_ = 0, cmdLinkTech_ = 0, jammerTech_ = 0, cloakTech_ = 0;
    int32_t cloakSpaces_ = 0, xoConfig_ = 0;
    float magazineLoad_ = 0;
    bool mix_ = false, xr_ = false, tuner2Fitted_ = false;
    int32_t mixTech_ = 0, tunerTech_ = 0, xrTech_ = 0, multiplexTech_ = 0;
    const row::DPWeaponConfig* config_ = nullptr;
    int32_t batteryTech_ = 0, batterySize_ = 8, batteries_ = 0, batteryWeapons_ = 0, weaponSpaces_ = 0, weaponCount_ = 0;
    int32_t weaponTech_[6]{}, weaponCount5_[6]{};
    int32_t firstArm_ = 3000, lastArm_ = 0, firstMissile_ = 3000, lastMissile_ = 0;
};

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
        // The philosophy's engine when the race has it, else the best drive it has.
        engineTech_ = phil_.EngineTechID;
        for (int32_t fallback : {22, 19})
            if (!raceHas(race_, engineTech_) && raceHas(race_, fallback)) engineTech_ = fallback;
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
            e.TechSystemID = engineTech_;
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
    if (g <= 2) magazineLoad_ += GetAmmoRequirements(t, static_cast<float>(whole(phil_.MGTurns))) * static_cast<float>(n);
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
        xr_ = t > 0 && GetDesignTypeFromTechID(t) == 18;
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

int32_t Run::layoutSlot(int32_t n, int32_t j) const {
    return armamentSlot(kind_ == 4 ? 8 : phil_.WeaponLayoutID, lastOrderPos_, n, j);
}

}  // namespace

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

int32_t magazinesFor(float load) {
    if (load <= 0) return 0;
    const int32_t n = whole(Round(load / 200.0f, 0));
    return n == 0 ? 1 : n;
}

namespace {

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
        for (int32_t p = b_.order.FindLastComponentOrder(152, k); p > 0; p = b_.order.FindLastComponentOrder(152, k)) {
            place(batteryTech_, 1, p, 45);
            k += 4;
        }
    }
}

void Run::multiplexTracking() {
    const int32_t limit = round0(static_cast<float>(weaponCount_) / 2.0f) * linkFactor_;
    if (!mix_ && weaponCount_ > 2 && lean_ < 1) multiplexTech_ = GetBestMx(race_, limit);
    if (multiplexTech_ > 0) {
        b_.comps.add(multiplexTech_, 1);
        b_.freeSpaces -= spacesOf(multiplexTech_);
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
        const int32_t slot = b_.order.FindLastComponentOrder(t, 1);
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

bool Run::costing() {
    const auto& mods = rules<row::TechSystemModifiers>()->rows();
    const row::TechSystemModifiers m = mods.empty() ? row::TechSystemModifiers{} : mods.front();
    float cost = 0, engineCost = 0, offensiveCost = 0;
    auto& f = b_.fig;
    f.crewCapacity = 0, f.targets = 1, f.totalHTK = 0, f.maxTechLevel = 0;
    for (const auto& [id, n] : b_.comps.rows) {
        const auto* t = runTech(id);
        if (!t) continue;
        const float c = static_cast<float>(t->Cost), fn = static_cast<float>(n);
        switch (id) {
        case 7:
        case 8:
            cost += c * fn;
            f.crewCapacity = whole(f.crewCapacity + t->AdditionalInfo * n);
            break;
        case 24:
        case 442:
        case 443:
            cost += c * fn;
            b_.surveyPoints = whole(b_.surveyPoints + t->AdditionalInfo * n);
            b_.bodySurveyPoints = whole(b_.bodySurveyPoints + t->AdditionalInfo2 * n);
            break;
        case 143: cost += static_cast<float>(m.IT2Cost) * static_cast<float>(tuneUnits_); break;
        case 388: cost += static_cast<float>(m.IT3Cost) * static_cast<float>(tuneUnits_); break;
        case 389: cost += static_cast<float>(m.IT4Cost) * static_cast<float>(tuneUnits_); break;
        case 436: cost += static_cast<float>(m.CloakCost) * static_cast<float>(cloakSpaces_); break;
        case 175: cost += 0.5f * static_cast<float>(engines_), f.jumpMod = "Je1"; break;
        case 186: cost += static_cast<float>(engines_), f.jumpMod = "Je2"; break;
        case 193: cost += 1.5f * static_cast<float>(engines_), f.jumpMod = "Je3"; break;
        default:
            cost += c * fn;
            if (t->OffensiveMilitary) offensiveCost += c * fn;
        }
        if (t->DesignItemType == 22) b_.boatBayPoints = whole(b_.boatBayPoints + t->AdditionalInfo);
        if (t->TargetsBonus > 0) f.targets += t->TargetsBonus * n;
        if (t->EMBonus != 0) f.maxEM = std::max(f.maxEM, t->EMBonus), f.minEM = std::min(f.minEM, t->EMBonus);
        if (t->AttDefBonus != 0)
            f.maxAttDef = std::max(f.maxAttDef, t->AttDefBonus), f.minAttDef = std::min(f.minAttDef, t->AttDefBonus);
        f.maxTechLevel = std::max(f.maxTechLevel, t->TechLevel);
        if (t->Engine) engineCost += c * fn;
        f.totalHTK += t->HTK * n;
    }
    const float hullCost = static_cast<float>(hull_.HullCost) * static_cast<float>(hullSpaces_);
    cost += hullCost;
    const auto& d = b_.design;
    if (d.AtmosCap) cost += static_cast<float>(m.ACCost) * hullCost;
    if (d.AdvMan) cost += static_cast<float>(m.AMCost) * engineCost;
    if (d.AdvMan2) cost += static_cast<float>(m.AM2Cost) * engineCost;
    if (d.AdvMan3) cost += static_cast<float>(m.AM3Cost) * engineCost;
    const float xo = static_cast<float>(m.XORackCost) * static_cast<float>(d.XORacks);
    const float xog = static_cast<float>(m.XOGRackCost) * static_cast<float>(d.XOGRacks);
    cost += xo, cost += xog;
    offensiveCost += xo + xog;
    if (kind_ == 2) cost += offensiveCost;
    const float maintenance =
        static_cast<float>(Round(GetMaintRate(hull_.DesignTypeID.value()) * cost, 1));
    if (maintenance > static_cast<float>(holdCapacity_)) {
        int32_t extra = static_cast<int32_t>(FRU((maintenance - static_cast<float>(holdCapacity_)) / 500.0f));
        b_.comps.modify(3, extra);
        holds_ += extra;
        cost += static_cast<float>(extra);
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

void Run::placement() {
    auto& o = b_.order;
    if (shieldsTotal_ > 0) o.at(0).TechSystemID = shieldTech_, o.at(0).NumberOfSystems = shieldsTotal_;
    if (armourTotal_ > 0) o.at(50).TechSystemID = armourTech_, o.at(50).NumberOfSystems = armourTotal_;
    if (linkTech_ == 48) o.at(59).TechSystemID = 48, o.at(59).NumberOfSystems = 1;
    o.at(60).TechSystemID = 3, o.at(60).NumberOfSystems = 1;
    for (int32_t k = 1; k <= holds_ - 1 && 200 * k + 2 <= ComponentOrder::kLastSlot; ++k)
        o.at(200 * k + 2).TechSystemID = 3, o.at(200 * k + 2).NumberOfSystems = 1;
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

// Everything the run needs before it builds; nullopt after a stop, its message shown.
struct Plan {
    int32_t race = 0;
    int slot = 0;
    row::DesignPhil phil;
    const row::HullType* hull = nullptr;
    const row::DesignType* type = nullptr;
};

std::optional<Plan> prepare(int32_t race, int slot, bool quiet) {
    auto say = [&](const std::string& text) {
        if (!quiet) dialogs().message(text);
        return std::nullopt;
    };
    if (race <= 0) return say("Please select a default race before designing units");
    if (slot < 1 || slot > kHullSlots) return std::nullopt;
    if (slotKind(slot) == 2 && GetBestTechType(race, 43) == 0)
        return say("Carrier Hull not created as this race does not have hangar bay technology");
    Plan p;
    p.race = race, p.slot = slot;
    auto phil = rows::find<row::DesignPhil>(dbVeltrane(), RaceId(race));
    if (!phil) return say("Unable to find Racial Design Philosophy");
    p.phil = *phil;
    p.hull = rules<row::HullType>()->find(HullTypeId(slotHull(p.phil, slot)));
    if (p.hull) p.type = rules<row::DesignType>()->find(p.hull->DesignTypeID);
    if (!p.hull || !p.type)
        return say("Unable to find the hull type of the " + std::string(slotLabel(slot)) +
                   " in the Racial Design Philosophy");
    return p;
}

// Whether the race can take its class name from its naming theme.
bool themedNameAvailable(int32_t race, bool noThemedNames) {
    if (!game().bUseThemes || noThemedNames) return false;
    auto r = rows::find<row::Race>(dbVeltrane(), RaceId(race));
    if (!r || r->ThemeID.value() <= 1) return false;
    return !rows::select<row::RaceClassName>(dbVeltrane(), "WHERE RaceID = ? LIMIT 1",
                                             {Variant(static_cast<long>(race))})
                .empty();
}

// Writes the built design and its class; the class name is already chosen.
DesignRunResult store(Built& b, const std::string& className) {
    Database& db = dbVeltrane();
    b.design.Name = className;
    rows::insert(db, b.design);
    const int32_t designID = b.design.ShipDesignID.value();
    for (const auto& [t, n] : b.comps.rows) AddComponent(designID, t, n);
    CreateComponentOrder(designID, b.order);
    auto stored = rows::get<row::ShipDesign>(db, b.design.ShipDesignID);
    AutoClassFigures f = b.fig;
    f.className = className;
    f.controlSheet = stored.ControlSheet;
    const AutoClassTexts texts = autoClassTexts(f);

    row::ShipClass c;
    c.RaceID = b.design.RaceID;
    c.ClassName = className;
    c.HullType = b.hullTypeDesc;
    c.DesignID = ShipDesignId(designID);
    c.DesignTypeID = b.design.DesignTypeID;
    c.HullSpaces = f.hullSpaces;
    c.Cost = LeadingNumber(singleText(b.cost));
    c.HangarBays = b.hangarSpaces;
    c.Notes = "";
    c.TL = f.maxTechLevel;
    c.MagazineCapacity = b.magazines;
    c.AvailableQuarters = 0;
    c.AvailableHolds = 0;
    c.HullTypeID = b.design.HullTypeID;
    // Worked out in single precision: stored as the figure the design shows (6.2, not 6.19999980926514).
    c.MaintenanceCost = LeadingNumber(singleText(b.maintenance));
    c.AtmosphereCapable = stored.AtmosCap ? 1 : 0;
    c.BoatBayPoints = b.boatBayPoints;
    c.TurnMode = f.turnMode;
    c.Speed = f.speed;
    c.SurveyCapable = b.surveyPoints;
    c.BodySurveyCapable = b.bodySurveyPoints;
    if (stored.XOGRacks > 0) c.XOG = true;
    if (texts.hasDesignCode) c.DesignCode = texts.DesignCode;
    c.NameAndType = texts.NameAndType, c.HullMods = texts.HullMods, c.Racks = texts.Racks;
    c.SpacesTL = texts.SpacesTL, c.ControlSheetA = texts.ControlSheetA, c.Crew = texts.Crew;
    c.FireMods = texts.FireMods, c.CostMaint = texts.CostMaint, c.WeaponList = texts.WeaponList;
    c.ControlSheetB = texts.ControlSheetB;
    rows::insert(db, c);
    const int32_t classID = c.ShipClassID.value();

    const int32_t race = b.design.RaceID.value();
    auto addCraft = [&](int32_t tech, int32_t number) {
        if (tech <= 0 || number <= 0) return;
        // A craft without an expendable would name nothing: no row.
        const long expend = ships::GetExpendIDFromTechID(tech);
        if (expend <= 0) return;
        row::ClassSC sc;
        sc.ClassID = ShipClassId(classID);
        sc.ExpendID = ExpendId(static_cast<int32_t>(expend));
        sc.Number = number;
        rows::insert(db, sc);
    };
    if (stored.XOGRacks > 0) addCraft(GetBestTechType(race, 36), stored.XOGRacks);
    if (b.hangarSpaces > 0) addCraft(GetBestTechType(race, 38), b.hangarSpaces);
    if (b.boatBayPoints > 0) {
        int32_t tech = 0, number = 1;
        switch (b.boatBayPoints) {
        case 1: tech = GetBestTechType(race, 39); break;
        case 2: tech = GetBestTechType(race, 40); break;
        case 4:
            tech = GetBestTechType(race, 41);
            if (tech == 0) tech = GetBestTechType(race, 40), number = 2;
            break;
        case 6:
            tech = GetBestTechType(race, 42);
            if (tech == 0) tech = GetBestTechType(race, 40), number = 3;
            break;
        default: break;
        }
        addCraft(tech, number);
    }
    return {designID, classID, b.freeSpaces};
}

// The philosophy's design, or the first smaller variant of it that fits its hull.
std::optional<Built> buildFor(const Plan& p) {
    for (int lean = 0; lean <= 2; ++lean) {
        Run run(p.race, p.slot, p.phil, *p.hull, *p.type, lean);
        if (run.build()) return std::move(run.result());
    }
    return std::nullopt;
}

// The race's design of the same hull and the same systems, with its first class; nullopt when none.
std::optional<DesignRunResult> sameDesign(int32_t race, const Built& b) {
    std::map<int32_t, int32_t> wanted;
    for (const auto& [t, n] : b.comps.rows)
        if (n > 0) wanted[t] += n;
    for (const auto& d : rows::select<row::ShipDesign>(dbVeltrane(), "WHERE RaceID = ? AND HullTypeID = ? ORDER BY ShipDesignID",
                                                       {Variant(static_cast<long>(race)), Variant(static_cast<long>(b.design.HullTypeID.value()))})) {
        std::map<int32_t, int32_t> has;
        for (const auto& c : rows::select<row::ShipComponent>(dbVeltrane(), "WHERE ShipDesignID = ?", {Variant(static_cast<long>(d.ShipDesignID.value()))}))
            if (c.NumberOfSystems > 0) has[c.TechSystemID.value()] += c.NumberOfSystems;
        if (has != wanted) continue;
        const auto cls = rows::first<row::ShipClass>(dbVeltrane(), "WHERE DesignID = ? ORDER BY ShipClassID", {Variant(static_cast<long>(d.ShipDesignID.value()))});
        if (cls) return DesignRunResult{d.ShipDesignID.value(), cls->ShipClassID.value(), b.freeSpaces};
    }
    return std::nullopt;
}

std::string noFitText(int slot) {
    return "The " + std::string(slotLabel(slot)) +
           " design does not fit its hull: nothing was created. Please change the Racial Design Philosophy";
}

// Asks the user something from inside a caller's action: outside its transaction.
template <class F>
auto askOutside(F&& f) -> decltype(f()) {
    if (!transactionHeld()) return f();
    decltype(f()) answer{};
    outsideAction([&] { answer = f(); });
    return answer;
}

}  // namespace

int designCodeWidthTwips(const std::string& text) {
    if (!QGuiApplication::instance()) {
        // Without a display (the command-line database maker) the fixed table of the windows'
        // font, scaled from its 8 points to the 15.75 of this one.
        return static_cast<int>(std::lround(textWidthTwips(text) * 15.75 / 8.0));
    }
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(15.75);
    font.setBold(true);
    font.setItalic(true);
    const QFontMetricsF fm(font);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(std::lround(fm.horizontalAdvance(QString::fromStdString(text)) * 1440.0 / dpi));
}

AutoClassTexts autoClassTexts(const AutoClassFigures& f) {
    AutoClassTexts t;
    const std::string tm = std::to_string(f.turnMode), speed = std::to_string(f.speed);
    if (!f.controlSheet.empty()) {
        std::string sheet;
        for (char c : f.controlSheet)
            if (c != '\r' && c != '\n') sheet += c;
        t.hasDesignCode = true;
        t.DesignCode = designCodeWidthTwips(sheet) > 6750 ? "[" + tm + "]" + sheet + "[" + speed + "]"
                                                          : "[" + tm + "] " + sheet + " [" + speed + "]";
    }
    std::string upper = f.className;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    t.NameAndType = upper + " class " + f.hullAbbr + "  ";
    std::string mods;
    if (f.atmosCap) mods += "(AC) ";
    if (f.advMan) mods += "AM ";
    if (f.advMan2) mods += "AM2 ";
    if (f.advMan3) mods += "AM3 ";
    mods += f.jumpMod;
    t.HullMods = mods;
    if (f.xoRacks > 0 && f.xogRacks > 0)
        t.Racks = std::to_string(f.xoRacks) + " XO, " + std::to_string(f.xogRacks) + " XOg Racks";
    else if (f.xoRacks > 0)
        t.Racks = std::to_string(f.xoRacks) + " XO Racks";
    else if (f.xogRacks > 0)
        t.Racks = std::to_string(f.xogRacks) + " XOg Racks";
    const std::string hs = std::to_string(f.hullSpaces), tl = std::to_string(f.maxTechLevel);
    t.SpacesTL = hs + " Hull" + "     TL " + tl;
    t.ControlSheetA = "\t" + t.HullMods + "\t" + t.Racks + "\t" + hs + " Hull" + "\t" + " TL " + tl;
    int32_t rcp = f.hullSpaces;
    if (f.designTypeID == 7)
        rcp = f.hullSpaces - static_cast<int32_t>(Round(f.armourSpaces * static_cast<float>(f.armourTotal), 0));
    const int32_t mcp = f.crewCapacity - rcp - static_cast<int32_t>(std::floor(f.hangarBays / 6.0 + 0.9)) * 25 -
                        static_cast<int32_t>(std::floor(f.xogRacks / 5.0 + 0.9)) * 50;
    const int32_t fcp = f.xogRacks * 10 + f.hangarBays;
    t.Crew = std::to_string(rcp) + " RCP";
    if (mcp > 0) t.Crew += "  " + std::to_string(mcp) + " MCP";
    if (fcp > 0) t.Crew += "  " + std::to_string(fcp) + " FCP";
    std::string fire = "  ";
    if (f.maxAttDef > 0) fire += "  Atk +" + std::to_string(f.maxAttDef) + "  ";
    if (f.minAttDef < 0) fire += "  Def " + std::to_string(f.minAttDef) + "  ";
    if (f.maxEM > 0) fire += "Bmp +" + std::to_string(f.maxEM) + "  ";
    if (f.minEM < 0) fire += "Tem " + std::to_string(f.minEM) + "  ";
    t.FireMods = "Trg:" + std::to_string(f.targets) + fire + (f.cloak ? "Cloak" : "");
    const std::string money = singleText(f.cost) + "/" + singleText(f.maintenance);
    t.CostMaint = "Cost = " + money;
    const std::string htk = std::to_string(f.totalHTK);
    t.WeaponList = "HTK " + htk + "    " + f.componentCodes;
    t.ControlSheetB = t.Crew + "    " + "\t" + t.FireMods + "\t" + "   Cost = " + money + "\r\n" + "HTK " + htk + "\t" +
                      f.componentCodes;
    return t;
}

DesignRunResult CreateShipDesign(int hullSlot, bool pickClassName, bool noThemedNames, bool reuseIdentical) {
    const auto race = logon().nDefaultRaceID.value();
    std::optional<Plan> plan;
    std::optional<Built> built;
    if (!runAction("CreateShipDesign", [&] {
            plan = prepare(race, hullSlot, false);
            if (plan) built = buildFor(*plan);
        }))
        return {};
    if (!plan) return {};
    if (!built) {
        dialogs().message(noFitText(hullSlot));
        return {};
    }
    if (reuseIdentical)
        if (auto same = sameDesign(race, *built)) return *same;
    // The class name, asked before anything is written.
    std::string name;
    bool takeThemed = false, picked = false;
    if (themedNameAvailable(race, noThemedNames)) {
        if (pickClassName && services().pickClassName) {
            auto choice = askOutside([] { return services().pickClassName(); });
            if (!choice) return {};
            name = choice->second, picked = true;
        } else {
            takeThemed = true;
        }
    } else {
        auto typed = askOutside([] {
            return dialogs().inputText("No theme name is available. Please enter a name for this new design/class",
                                       "Enter Class Name");
        });
        if (!typed) return {};
        name = *typed;
    }
    DesignRunResult result;
    const bool stored = runAction("CreateShipDesign", [&] {
        if (takeThemed) name = GetClassName(race);
        result = store(*built, name);
    });
    if (!stored && picked) runAction("CreateShipDesign", [&] { returnClassName(race, name); });
    return stored ? result : DesignRunResult{};
}

int makeCampaignAutoDesigns(int32_t raceID) {
    int made = 0;
    runAction("makeCampaignAutoDesigns", [&] {
    const bool carriers = GetBestTechType(raceID, 43) > 0;
    for (int slot : {1, 4, 6, 7}) {
        if (slotKind(slot) == 2 && !carriers) continue;
        auto plan = prepare(raceID, slot, true);
        if (!plan) continue;
        auto built = buildFor(*plan);
        if (!built || sameDesign(raceID, *built)) continue;
        std::string name = themedNameAvailable(raceID, false) ? GetClassName(raceID) : std::string(slotLabel(slot));
        if (!rows::select<row::ShipDesign>(dbVeltrane(), "WHERE RaceID = ? AND Name = ?",
                                           {Variant(static_cast<long>(raceID)), Variant(name)})
                 .empty())
            continue;
        built->design.RaceID = RaceId(raceID);
        if (store(*built, name)) ++made;
    }
    });
    return made;
}

}  // namespace vt::autodesign

#pragma once
// The automatic designer's run in memory, shared by the files that build it: designrun (the run
// and its storing), designfit (hull, engines, protection, crew, the fill and the costing),
// designarmament (hangars, weapons, magazines) and designorder (the component order).
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autodesign/componentorder.h"
#include "autodesign/designrun.h"
#include "autodesign/philosophy.h"
#include "autodesign/techlookups.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "row/DesignPhil.h"
#include "row/ShipDesign.h"
#include "row/rules.h"

namespace vt::autodesign::fitting {

// Nearest whole number, exact halves to the even one.
inline int32_t whole(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
inline int32_t round0(float v) { return static_cast<int32_t>(Round(v, 0)); }

inline const row::TechSystem* runTech(int32_t id) { return rules<row::TechSystem>()->find(TechSystemId(id)); }
inline float spacesOf(int32_t id) {
    const auto* t = runTech(id);
    return t ? static_cast<float>(t->Spaces) : 0.0f;
}

// Whether the race has researched a system.
bool raceHas(RaceId race, int32_t tech);
// The drive a design takes for the philosophy's engine: that engine when the race has researched
// it, else the race's Military Drive, else its Commercial Drive, else the philosophy's engine as
// it stands. The automated design window shows the same choice.
int32_t designEngine(RaceId race, int32_t philosophyEngine);
// The hull-size limit of a philosophy option; nullopt when the rules data has no such row (the
// option is then never fitted).
std::optional<int32_t> optionLimit(const char* table, int32_t dpID);
bool atLeast(int32_t hullSpaces, const char* table, int32_t dpID);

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
    Run(RaceId race, int slot, const row::DesignPhil& phil, const row::HullType& hull, const row::DesignType& type, int lean = 0)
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
            b_.order.AddToComponentOrder(TechSystemId(t), n, pos, group);
        } catch (const VtError&) {
            int32_t from = 0;
            b_.order.AddToComponentOrder(TechSystemId(t), n, from, group);
            pos = from;
        }
    }
    void insert(int32_t t, int32_t n, int32_t percent, int32_t& lastIndex, bool groupOnly) {
        b_.order.InsertIntoComponentOrder(TechSystemId(t), n, 2, percent, lastIndex, groupOnly);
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

    RaceId race_;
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

}  // namespace vt::autodesign::fitting

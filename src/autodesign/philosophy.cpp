#include "autodesign/philosophy.h"

#include <algorithm>
#include <vector>

#include "autodesign/chance.h"
#include "autodesign/techlookups.h"
#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "row/rules.h"

namespace vt::autodesign {

namespace {

constexpr const char* kBr = "\r\n";
// Re-rolls of one favoured weapon or configuration before the first free value is taken: with
// a free value reachable, each roll finds one with a chance of at least 1 in 100.
constexpr int kMaxRerolls = 10000;
// Draws of a hull under a size limit before the remaining slots are left as they are.
constexpr int kMaxHullDraws = 10000;

int rollPercent() { return RollDice(100); }

struct Hull {
    int32_t id, spaces;
};

std::vector<Hull> hullList(int32_t designType, int32_t techLevel) {
    std::vector<Hull> out;
    for (const auto& h : rules<row::HullType>()->rows())
        if (h.DesignTypeID.value() == designType && h.HullTechLevel <= techLevel)
            out.push_back({h.HullTypeID.value(), h.HullSpaces});
    std::stable_sort(out.begin(), out.end(), [](const Hull& a, const Hull& b) { return a.spaces > b.spaces; });
    return out;
}

// The k-th hull (1-based) of a list, if the list has one.
void setNth(int32_t& column, const std::vector<Hull>& list, std::size_t k) {
    if (k >= 1 && k <= list.size()) column = list[k - 1].id;
}

void setRandom(int32_t& column, const std::vector<Hull>& list) {
    const int k = RollDice(static_cast<int>(list.size()));
    if (!list.empty()) setNth(column, list, static_cast<std::size_t>(k));
}

// Random hulls below `limit` spaces fill the columns in turn; larger ones are passed over.
void fillBelow(std::initializer_list<int32_t*> columns, const std::vector<Hull>& list, int32_t limit) {
    const bool any = std::any_of(list.begin(), list.end(), [&](const Hull& h) { return h.spaces < limit; });
    if (!any) return;
    auto next = columns.begin();
    for (int draw = 0; draw < kMaxHullDraws && next != columns.end(); ++draw) {
        const int k = RollDice(static_cast<int>(list.size()));
        if (k < 1 || static_cast<std::size_t>(k) > list.size()) continue;
        const Hull& h = list[static_cast<std::size_t>(k - 1)];
        if (h.spaces < limit) **next++ = h.id;
    }
}

int32_t warshipStepDown2(int32_t h1) {
    if (h1 == 23 || h1 == 24) return 22;
    if (h1 == 21 || h1 == 22) return 20;
    if (h1 == 19 || h1 == 20) return 18;
    if (h1 == 17 || h1 == 18) return 16;
    if (h1 == 6 || h1 == 15 || h1 == 16) return 5;
    return 3;
}

int32_t warshipStepDown3(int32_t h1) {
    if (h1 == 23 || h1 == 24) return 20;
    if (h1 == 21 || h1 == 22) return 18;
    if (h1 == 19 || h1 == 20) return 16;
    if (h1 == 17 || h1 == 18) return 5;
    return 3;
}

class Roll {
public:
    Roll(RaceId raceID, row::DesignPhil& p) : raceID_(raceID), p_(p), level_(GetRaceTechLevel(raceID)) {}

    std::string run() {
        racialHulls();
        components();
        return summary_;
    }

    std::vector<std::string> shortages;

private:
    void add(const std::string& text) { summary_ += text; }

    // One topic: heading, the text of the rolled row and the value stored (0 when none).
    template <class R, class Text, class Store>
    void topic(const char* heading, int32_t R::*band, Text text, Store store) {
        const int roll = rollPercent();
        add(std::string(heading) + kBr);
        const R* r = chooseBand(*rules<R>(), band, roll);
        add((r ? text(*r) : std::string()) + kBr + kBr);
        store(r);
    }
    template <class R, class V>
    void describedTopic(const char* heading, int32_t R::*band, V R::*value, double& column) {
        topic<R>(heading, band, [](const R& r) { return r.Description; },
                 [&](const R* r) { column = r ? static_cast<double>(r->*value) : 0; });
    }
    template <class R, class V>
    void describedTopic(const char* heading, int32_t R::*band, V R::*value, int32_t& column) {
        topic<R>(heading, band, [](const R& r) { return r.Description; },
                 [&](const R* r) { column = r ? static_cast<int32_t>(r->*value) : 0; });
    }
    void position(const char* heading, int32_t row::DPPosition::*band, double& column) {
        topic<row::DPPosition>(heading, band, [](const row::DPPosition& r) { return std::to_string(r.Position); },
                               [&](const row::DPPosition* r) { column = r ? r->Position : 0; });
    }

    void racialHulls() {
        add(std::string("RACIAL HULLS") + kBr);
        const int roll = rollPercent();
        const auto* choiceRow = chooseBand(*rules<row::DPWarshipHullTypes>(), &row::DPWarshipHullTypes::MaxChance, roll);
        add((choiceRow ? choiceRow->Description : std::string()) + kBr + kBr);
        const int32_t choice = choiceRow ? choiceRow->DPHullTypesID.value() : 0;

        const auto warships = hullList(1, level_), bases = hullList(3, level_), carriers = hullList(5, level_);
        setNth(p_.Hull7, bases, 1);
        switch (choice) {
            case 1:
                setNth(p_.Hull1, warships, 1), setNth(p_.Hull2, warships, 2), setNth(p_.Hull3, warships, 3);
                setNth(p_.Hull4, carriers, 1), setNth(p_.Hull5, carriers, level_ > 2 ? 2 : 1);
                break;
            case 2:
                setNth(p_.Hull1, warships, 1);
                p_.Hull2 = warshipStepDown2(p_.Hull1), p_.Hull3 = warshipStepDown3(p_.Hull1);
                setNth(p_.Hull4, carriers, 1);
                if (p_.Hull4 == 56 || p_.Hull4 == 57) p_.Hull5 = 50;
                else if (p_.Hull4 >= 45 && p_.Hull4 <= 50) p_.Hull5 = 45;
                break;
            case 3:
                setNth(p_.Hull1, warships, 1), setNth(p_.Hull2, warships, 1), setNth(p_.Hull3, warships, 1);
                setNth(p_.Hull4, carriers, 1), setNth(p_.Hull5, carriers, 1);
                break;
            case 4:
                setRandom(p_.Hull1, warships), setRandom(p_.Hull2, warships), setRandom(p_.Hull3, warships);
                setRandom(p_.Hull4, carriers), setRandom(p_.Hull5, carriers);
                break;
            case 5:
                fillBelow({&p_.Hull1, &p_.Hull2, &p_.Hull3}, warships, 81);
                fillBelow({&p_.Hull4, &p_.Hull5}, carriers, 131);
                break;
            case 6:
                if (!warships.empty()) {
                    const int32_t h = warships.front().spaces < 80 ? warships.front().id : 16;
                    p_.Hull1 = p_.Hull2 = p_.Hull3 = h;
                }
                fillBelow({&p_.Hull4, &p_.Hull5}, carriers, 131);
                break;
            case 7:
                p_.Hull1 = p_.Hull2 = p_.Hull3 = 3;
                p_.Hull4 = p_.Hull5 = 45;
                break;
            case 8:
                setNth(p_.Hull1, warships, 1), setRandom(p_.Hull2, warships), setRandom(p_.Hull3, warships);
                setNth(p_.Hull4, carriers, 1), setRandom(p_.Hull5, carriers);
                break;
            default:
                break;
        }
        for (int32_t* h : {&p_.Hull1, &p_.Hull2, &p_.Hull3})
            if (*h < 3) *h = 3;

        p_.Hull1Config = 1, p_.Hull2Config = 2, p_.Hull3Config = 3, p_.Hull4Config = 1, p_.Hull5Config = 2;
        p_.Hull6Config = RollDice(3);
        p_.Hull7Config = RollDice(3);

        const bool xog = GetBestTechType(raceID_, 36) > 0;
        static const int thresholds[kHullSlots] = {60, 50, 40, 20, 20, 50, 50};
        for (int slot = 1; slot <= kHullSlots; ++slot)
            slotXO(p_, slot) = xog && rollPercent() > thresholds[slot - 1] ? 2 : 1;

        const bool advancedSurvey = GetBestTechType(raceID_, 34) > 0;
        const int surveyRoll = rollPercent();
        const auto* survey = chooseBand(*rules<row::DPSurveyHull>(),
                                        advancedSurvey ? &row::DPSurveyHull::MaxChanceXc : &row::DPSurveyHull::MaxChanceNoXc,
                                        surveyRoll);
        add((survey ? survey->Description : std::string()) + kBr + kBr);
        p_.Hull6 = survey ? survey->SurveyHullID : 0;
    }

    // Rolls `count` distinct non-zero weapon kinds (or configurations) into `columns`; returns
    // the names in order. `fixed(i, chosen)` may fill a rank without a roll.
    template <class R, class Key, class Fixed>
    std::vector<std::string> distinctChoices(int32_t R::*band, Key key, std::vector<int32_t*> columns,
                                             const char* what, Fixed fixed) {
        const auto table = rules<R>();
        const auto reachable = reachableRows(*table, band);
        std::vector<int32_t> chosen(6, 0);
        std::vector<std::string> names;
        bool shortOf = false;
        auto taken = [&](int32_t v) { return std::find(chosen.begin(), chosen.end(), v) != chosen.end(); };
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (std::string name; fixed(i + 1, chosen, name)) {
                *columns[i] = chosen[i];
                names.push_back(name);
                continue;
            }
            const R* free = nullptr;
            for (const R* r : reachable)
                if (key(*r) != 0 && !taken(key(*r))) {
                    free = r;
                    break;
                }
            if (!free) {
                shortOf = true;
                *columns[i] = 0;
                continue;
            }
            const R* found = nullptr;
            for (int n = 0; n < kMaxRerolls && !found; ++n) {
                const R* r = chooseBand(*table, band, rollPercent());
                if (r && key(*r) != 0 && !taken(key(*r))) found = r;
            }
            if (!found) found = free;
            chosen[i] = key(*found);
            *columns[i] = chosen[i];
            names.push_back(found->Description);
        }
        if (shortOf)
            shortages.push_back("The rules data offers only " + std::to_string(names.size()) + " " + what +
                                " for a design philosophy; the others are left empty.");
        return names;
    }

    static std::string joined(const std::vector<std::string>& names) {
        std::string out;
        for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
        return out;
    }

    void components() {
        using namespace row;
        float defence = 0;
        topic<DPPassive>("DEFENCE vs OFFENCE", &DPPassive::MaxChance, [](const DPPassive& r) { return r.Description; },
                         [&](const DPPassive* r) { defence = r ? static_cast<float>(r->Percentage) : 0.0f; });
        topic<DPPassiveSplit>("SHIELDS vs ARMOUR", &DPPassiveSplit::MaxChance,
                              [](const DPPassiveSplit& r) { return r.Description; }, [&](const DPPassiveSplit* r) {
                                  const float shields = r ? static_cast<float>(r->Shields) : 0.0f;
                                  const float armour = r ? static_cast<float>(r->Armour) : 0.0f;
                                  p_.Shields = Round(defence * shields, 2);
                                  p_.Armour = Round(defence * armour, 2);
                              });
        topic<DPCVPassive>("CARRIER SHIELDS & ARMOUR", &DPCVPassive::MaxChance,
                           [](const DPCVPassive& r) { return r.Description; },
                           [&](const DPCVPassive* r) { p_.CVPassiveID = r ? r->PassiveID : PassiveId(0); });
        describedTopic<DPCVArmed>("CARRIER ARMAMENT", &DPCVArmed::MaxChance, &DPCVArmed::Percentage, p_.CVArmedPercentage);
        describedTopic<DPEngineType>("ENGINES", &DPEngineType::MaxChance, &DPEngineType::EngineTechID, p_.EngineTechID);
        describedTopic<DPBoatBay>("BOAT BAYS ON DESTROYERS OR SMALLER", &DPBoatBay::MaxChanceDD, &DPBoatBay::BoatBayID, p_.DDBoatBayID);
        describedTopic<DPBoatBay>("BOAT BAYS BETWEEN 31 AND 80 HULL SPACES", &DPBoatBay::MaxChanceBC, &DPBoatBay::BoatBayID, p_.BCBoatBayID);
        describedTopic<DPBoatBay>("BOAT BAYS ON CAPITAL SHIPS ", &DPBoatBay::MaxChanceCapital, &DPBoatBay::BoatBayID, p_.CapitalBoatBayID);
        position("POSITION OF BOAT BAYS", &DPPosition::MaxChanceBB, p_.BoatBay);
        describedTopic<DPAtmos>("ATMOSPHERIC CAPABILITY ", &DPAtmos::MaxChance, &DPAtmos::DPID, p_.AtmosID);
        describedTopic<DPZ2>("COMMAND DATALINK ", &DPZ2::MaxChance, &DPZ2::DPID, p_.Z2ID);
        position("POSITION OF COMMAND DATALINK ", &DPPosition::MaxChanceVital, p_.CmdDatalink);
        position("POSITION OF MULTIPLEX TRACKING", &DPPosition::MaxChanceKey, p_.Multiplex);
        describedTopic<DPMix>("IMPROVED MULTIPLEX ", &DPMix::MaxChance, &DPMix::DPID, p_.MixID);
        position("POSITION OF IMPROVED MULTIPLEX", &DPPosition::MaxChanceKey, p_.ImpMultiplex);
        describedTopic<DPTuner>("ENGINE TUNERS - FIRST GENERATION ", &DPTuner::MaxChance, &DPTuner::DPID, p_.TunerID);
        describedTopic<DPTuner2>("ENGINE TUNERS - SECOND GENERATION OR LATER", &DPTuner2::MaxChance, &DPTuner2::DPID, p_.Tuner2ID);
        position("POSITION OF ENGINE TUNERS - SECOND GENERATION OR LATER", &DPPosition::MaxChanceKey, p_.EngTune2);
        describedTopic<DPJammer>("JAMMER ECM ", &DPJammer::MaxChance, &DPJammer::DPID, p_.JammerID);
        position("POSITION OF JAMMER ECM", &DPPosition::MaxChanceKey, p_.Jammer);
        describedTopic<DPXr>("LONG RANGE SENSORS", &DPXr::MaxChance, &DPXr::DPID, p_.XRID);
        position("POSITION OF LONG RANGE SENSORS", &DPPosition::MxChancePD, p_.Xr);
        describedTopic<DPCloak>("CLOAKING ECM ", &DPCloak::MaxChance, &DPCloak::DPID, p_.CloakID);
        position("POSITION OF CLOAK", &DPPosition::MaxChanceKey, p_.Cloak);
        position("POSITION OF ECM", &DPPosition::MaxChanceVital, p_.ECM);
        position("POSITION OF ECCM", &DPPosition::MaxChanceKey, p_.ECCM);
        position("POSITION OF SURVEY INSTRUMENTS", &DPPosition::MaxChanceKey, p_.SurveyInstruments);
        describedTopic<DPPD>("AMOUNT OF POINT DEFENCE", &DPPD::MaxChance, &DPPD::Percentage, p_.PointDefence);
        topic<DPMg>("MAGAZINES", &DPMg::MaxChance, [](const DPMg& r) { return r.Description; }, [](const DPMg*) {});

        auto kindKey = [](const DesignItemType& r) { return r.DesignItemTypeID.value(); };
        const auto beams = distinctChoices<DesignItemType>(
            &DesignItemType::MaxChanceBeam, kindKey,
            {&p_.WeaponChoiceBeam1, &p_.WeaponChoiceBeam2, &p_.WeaponChoiceBeam3, &p_.WeaponChoiceBeam4,
             &p_.WeaponChoiceBeam5, &p_.WeaponChoiceBeam6},
            "beam weapon types", [&](std::size_t rank, std::vector<int32_t>& chosen, std::string& name) {
                if (rank != 6 || level_ != 1 || std::find(chosen.begin(), chosen.begin() + 5, 9) != chosen.begin() + 5)
                    return false;
                chosen[5] = 9;
                name = "Laser";
                return true;
            });
        add(std::string("MAIN BEAM ARMAMENT. USE LEFTMOST AVAILABLE IN LIST") + kBr +
            "(For two beam weapons, use first two available from left to right)" + kBr + joined(beams) + kBr + kBr);

        auto none = [](std::size_t, std::vector<int32_t>&, std::string&) { return false; };
        const auto missiles = distinctChoices<DesignItemType>(
            &DesignItemType::MaxChanceMissile, kindKey,
            {&p_.WeaponChoiceMissile1, &p_.WeaponChoiceMissile2, &p_.WeaponChoiceMissile3, &p_.WeaponChoiceMissile4},
            "missile weapon types", none);
        distinctChoices<DPWeaponConfig>(
            &DPWeaponConfig::MaxChance, [](const DPWeaponConfig& r) { return r.WeaponConfigID.value(); },
            {&p_.WeaponConfig1, &p_.WeaponConfig2, &p_.WeaponConfig3}, "weapon configurations", none);
        add(std::string("MAIN MISSILE ARMAMENT. USE LEFTMOST AVAILABLE IN LIST") + kBr +
            "(For two missile weapons, use first two available from left to right)" + kBr + joined(missiles) + kBr +
            kBr);

        describedTopic<DPWeaponLayout>("WEAPONS LAYOUT ", &DPWeaponLayout::MaxChance, &DPWeaponLayout::DPID, p_.WeaponLayoutID);
        p_.PointDefenceID = PointDefenceId(GetBestTechType(raceID_, 5));
        add(std::string("POINT DEFENCE TYPE ") + kBr + GetTechName(TechSystemId(p_.PointDefenceID.value())) + kBr + kBr);
        position("POSITION OF POINT DEFENCE", &DPPosition::MxChancePD, p_.PDPosition);
        position("POSITION OF LIFE SUPPORT", &DPPosition::MaxChanceVital, p_.LifeSupport);
        describedTopic<DPMg>("AMMO FOR MAGAZINES", &DPMg::MaxChance, &DPMg::Turns, p_.MGTurns);
        describedTopic<DPSurveyFleetSize>("SURVEY FLEET SIZE", &DPSurveyFleetSize::MaxChance, &DPSurveyFleetSize::SPPerMP,
                                          p_.SurveyFleetSize);
        topic<DPSurveyProtect>("SURVEY FLEET ESCORTS", &DPSurveyProtect::MaxChance,
                               [](const DPSurveyProtect& r) { return r.Description; }, [](const DPSurveyProtect*) {});
    }

    RaceId raceID_;
    row::DesignPhil& p_;
    int32_t level_;
    std::string summary_;
};

}  // namespace

const char* slotLabel(int slot) {
    static const char* labels[kHullSlots] = {"Warship One", "Warship Two", "Warship Three", "Carrier One",
                                             "Carrier Two", "Survey Ship", "Base"};
    return slot >= 1 && slot <= kHullSlots ? labels[slot - 1] : "";
}

int slotKind(int slot) {
    if (slot >= 1 && slot <= 3) return 1;
    if (slot == 4 || slot == 5) return 2;
    if (slot == 6) return 3;
    if (slot == 7) return 4;
    return 0;
}

#define VT_SLOT_COLUMN(fn, suffix)                                                                             \
    int32_t& fn(row::DesignPhil& p, int slot) {                                                                \
        switch (slot) {                                                                                        \
            case 1: return p.Hull1##suffix;                                                                    \
            case 2: return p.Hull2##suffix;                                                                    \
            case 3: return p.Hull3##suffix;                                                                    \
            case 4: return p.Hull4##suffix;                                                                    \
            case 5: return p.Hull5##suffix;                                                                    \
            case 6: return p.Hull6##suffix;                                                                    \
            case 7: return p.Hull7##suffix;                                                                    \
        }                                                                                                      \
        throw VtError(err::InvalidArgument, kProgramSource, "Hull slot " + std::to_string(slot) + " does not exist"); \
    }                                                                                                          \
    int32_t fn(const row::DesignPhil& p, int slot) { return fn(const_cast<row::DesignPhil&>(p), slot); }
VT_SLOT_COLUMN(slotHull, )
VT_SLOT_COLUMN(slotConfig, Config)
VT_SLOT_COLUMN(slotXO, XO)
#undef VT_SLOT_COLUMN

std::string CreateDesignPhil(RaceId raceID, std::vector<std::string>* shortages) {
    return trap("CreateDesignPhil", [&] {
        Database& db = dbVeltrane();
        auto existing = rows::find<row::DesignPhil>(db, raceID);
        row::DesignPhil p = existing ? *existing : row::DesignPhil{};
        p.RaceID = raceID;
        Roll roll(raceID, p);
        std::string summary = roll.run();
        if (existing) rows::update(db, p);
        else rows::insert(db, p);
        if (shortages) shortages->insert(shortages->end(), roll.shortages.begin(), roll.shortages.end());
        return summary;
    });
}

std::string rollAndStorePhilosophy(RaceId raceID, std::vector<std::string>* shortages) {
    std::string summary;
    auto body = [&] {
        if (shortages) shortages->clear();
        summary = CreateDesignPhil(raceID, shortages);
        dbVeltrane().execute("UPDATE Race SET DesignPhilosophy = ? WHERE RaceID = ?",
                             {Variant(summary), raceID});
    };
    if (transactionHeld()) body();
    else if (!runAction("CreateDesignPhil", body)) summary.clear();
    return summary;
}

}  // namespace vt::autodesign

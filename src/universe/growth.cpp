#include "universe/growth.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/rows.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/heldfigures.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/state.h"
#include "row/GovType.h"
#include "row/PopulationLevel.h"
#include "universe/habitability.h"

namespace vt {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// The races of the current game, as a subselect with one bound game id.
const char* const kRacesOfGame = "(SELECT RaceID FROM Race WHERE GameID = ?)";

constexpr float kThreshold = 401.0f;
constexpr double kBandLow = 401 * 0.9;
constexpr float kExcessCap = 100.0f;

// A rate one step lower: medium to low, then high to medium.
float stepDown(float rate) {
    const GameSettings& g = game();
    if (rate == g.nMediumGrowth) rate = g.nLowGrowth;
    if (rate == g.nHighGrowth) rate = g.nMediumGrowth;
    return rate;
}

const row::PopulationLevel* levelWithMax(int32_t maxPU) {
    for (const auto& l : rules<row::PopulationLevel>()->rows())
        if (l.MaxPU == maxPU) return &l;
    return nullptr;
}

// The bonus PTU of a population: 100 at exactly 3200, else its level's; `keep` when no level
// holds it.
double levelBonus(double population, double keep) {
    if (population == 3200.0) return 100.0;
    const row::PopulationLevel* best = nullptr;
    for (const auto& l : rules<row::PopulationLevel>()->rows())
        if (l.MaxPU >= population && (!best || l.MaxPU < best->MaxPU)) best = &l;
    return best ? static_cast<double>(best->BonusPTU) : keep;
}

int32_t planetMaximum(int32_t env, const std::string& type, int32_t habIndex) {
    return planetPopulationMaximum(env, type, habIndex, habitability());
}

}  // namespace

int32_t planetPopulationMaximum(int32_t env, const std::string& type, int32_t habIndex, const Habitability& h) {
    if (env == 1 && type == "T") {
        if (h.nHIMode == 1 || h.nHIMode == 2)
            return (habIndex >= 0 && habIndex <= 11 && h.RaceHI[habIndex] == 1) ? 3200 : 800;
        return 150;
    }
    if (env == 1 && type == "ST") return (h.nHIMode == 0 || h.nHIMode == 2) ? 3200 : 150;
    if (env == 4) return 50;
    return 16;
}

namespace {

// A moon of a type without a maximum grows as an O1 moon, and the referee is told.
int32_t moonMaximum(const std::string& type, std::vector<std::string>& told) {
    if (type == "O2" || type == "O2(T)") return 50;
    if (type == "O1" || type == "O1(T)" || type == "Ast") return 16;
    told.push_back(kIncorrectMoonType);
    return 16;
}

struct Slot {
    const char* race;
    const char* pop;
    const char* occupier;
    const char* flag;
    const char* growth;
    const char* bonus;
};
const Slot kSlot1{"RaceID", "Population", "OccupyingRaceID", "MRGrowth1", "GrowthPTU", "BonusPTU"};
const Slot kSlot2{"RaceID2", "Population2", "OccupyingRaceID2", "MRGrowth2", "GrowthPTU2", "BonusPTU2"};

struct GrowthRow {
    int64_t id{};
    double pop{};
    std::string type;
    int32_t occupier{}, flag{}, race{}, techLevel{}, govType{};
    double growthPTU{};
    int32_t env{}, habIndex{};
    VT_COLUMNS(GrowthRow, id, pop, type, occupier, flag, race, techLevel, govType, growthPTU, env, habIndex)
};

void growPass(bool moons, const Slot& s, const std::function<void()>& tick, std::vector<std::string>& told) {
    const GameSettings& g = game();
    const std::string table = moons ? "Moon" : "Planet";
    // Moons have no environment or habitability of their own.
    std::string sql = "SELECT b." + table + "ID AS id, b." + s.pop + " AS pop, b.Type AS type, b." + s.occupier + " AS occupier, b." + s.flag +
                      " AS flag, r.RaceID AS race, r.TechLevel AS techLevel, r.GovTypeID AS govType, b." + s.growth + " AS growthPTU" +
                      (moons ? ", 0 AS env, 0 AS habIndex" : ", b.EnvValueID AS env, b.HabIndex AS habIndex") + " FROM " + table + " b";
    if (moons) sql += " JOIN Planet p ON p.PlanetID = b.PlanetID JOIN Star st ON st.StarID = p.StarID";
    else sql += " JOIN Star st ON st.StarID = b.StarID";
    sql += std::string(" JOIN System sy ON sy.SystemID = st.SystemID JOIN Race r ON r.RaceID = b.") + s.race +
           " WHERE sy.GameID = ? AND b." + s.pop + " > 0 ORDER BY r.RaceID, b." + table + "ID";
    const auto bodies = rows::scan<GrowthRow>(db(), sql, {g.nGameID});
    const std::string machineSql = "UPDATE " + table + " SET " + s.pop + " = ?, " + s.growth + " = 0" +
                                   (moons ? "" : std::string(", ") + s.bonus + " = 0") + " WHERE " + table + "ID = ?";
    const std::string normalSql = "UPDATE " + table + " SET " + s.pop + " = ?, " + s.growth + " = ?" +
                                  (moons ? "" : std::string(", ") + s.bonus + " = ?") + " WHERE " + table + "ID = ?";
    int32_t loadedRace = 0;
    for (const GrowthRow& r : bodies) {
        const row::GovType* gov = rules<row::GovType>()->find(GovTypeId(r.govType));
        if (!gov) continue;
        if (!moons && r.race != loadedRace) {
            SetRaceHIValues(RaceId(r.race));
            loadedRace = r.race;
        }
        float excess = 0;
        float rate = moons ? g.nMediumGrowth : (r.env == 1 ? g.nHighGrowth : g.nMediumGrowth);
        if (r.techLevel == -2) rate = 1.0f;
        if (r.techLevel == -1 || r.techLevel == 0) rate = moons ? g.nLowGrowth : stepDown(rate);
        if (!moons && r.pop >= kThreshold) rate = stepDown(rate);
        rate = static_cast<float>(1.0 + (rate - 1.0) * gov->GrowthMod);
        if (r.occupier > 0) rate = 1.0f + (rate - 1.0f) / 2.0f;
        auto named = [&] { return table + "." + s.pop + " of " + table + "ID " + std::to_string(r.id); };
        // Held without a note: the planet's or moon's maximum below takes it down in any case.
        float grown = singleHeld(r.pop * rate);
        if (!moons && r.pop > kBandLow && r.pop <= kThreshold && grown > kThreshold) grown = kThreshold + (grown - kThreshold) / 2.0f;
        grown = static_cast<float>(roundSingleHeld(grown, 1));
        const int32_t maximum = moons ? moonMaximum(r.type, told) : planetMaximum(r.env, r.type, r.habIndex);
        if (grown > maximum) {
            if (moons) {
                excess = grown - static_cast<float>(maximum);
            } else if (grown < 3200.0f) {
                const row::PopulationLevel* level = levelWithMax(maximum);
                excess = static_cast<float>((grown - maximum) * (level ? level->Conversion : 0.0));
            }
            if (excess > kExcessCap) excess = kExcessCap;
            grown = static_cast<float>(maximum);
        }
        if (!moons) {
            if (r.techLevel == -2 && grown > 400.0f) grown = 400.0f;
            if (r.techLevel == -1 && grown > 800.0f) grown = 800.0f;
            if (r.techLevel == 0 && grown > 1600.0f) grown = 1600.0f;
        }
        if (r.govType == kMachineGovType) {
            if (MachineRaceGrowthAllowed(RaceId(r.race), r.type, r.flag)) {
                AddMachineRaceGrowth(RaceId(r.race), static_cast<float>(holdFigure(grown - r.pop, FigureKind::Single, [&] {
                                         return "The growth of " + named();
                                     })));
                db().execute(machineSql, {static_cast<double>(grown), L(r.id)});
            }
        } else {
            const double growthPTU = holdFigure(g.bKeepExcessGrowth ? r.growthPTU + excess : excess, FigureKind::Double,
                                                [&] { return table + "." + s.growth + " of " + table + "ID " + std::to_string(r.id); });
            if (moons)
                db().execute(normalSql, {static_cast<double>(grown), growthPTU, L(r.id)});
            else
                db().execute(normalSql, {static_cast<double>(grown), growthPTU, levelBonus(grown, 0.0), L(r.id)});
        }
        if (tick) tick();
    }
}

}  // namespace

bool isGrowthMonth() {
    const GameSettings& g = game();
    if (g.bGrowthOff || g.nGrowthFreq < 1) return false;
    return (static_cast<long>(g.nGameTurn) + 1) % g.nGrowthFreq == 0;
}

void ClearMachineRaceTotals() {
    db().execute("UPDATE MachineRaces SET TotalGrowth = 0 WHERE GameID = ?", {game().nGameID});
}

namespace {
// The columns are NOT NULL, so a Null never stands for "not allowed" here.
struct MachineGrowth {
    int32_t hab{}, hostile{}, o2{}, o1{}, ast{};
    VT_COLUMNS(MachineGrowth, hab, hostile, o2, o1, ast)
};
}  // namespace

bool MachineRaceGrowthAllowed(RaceId raceID, const std::string& bodyType, int32_t growthFlag) {
    const auto m = rows::queryFirst<MachineGrowth>(
        db(),
        "SELECT HabGrowth AS hab, HostileGrowth AS hostile, O2MoonsGrowth AS o2, O1MoonsGrowth AS o1, AstGrowth AS ast FROM MachineRaces"
        " WHERE MachineRaceID = ?",
        {L(raceID.value())});
    if (!m) return false;
    const int mode = habitability().nHIMode;
    int32_t setting;
    if (bodyType == "T" || bodyType == "ST") {
        const bool hostile = (bodyType == "T" && mode == 0) || (bodyType == "ST" && mode == 1);
        setting = hostile ? m->hostile : m->hab;
    } else if (bodyType == "O2" || bodyType == "O2(T)") {
        setting = m->o2;
    } else if (bodyType == "O1" || bodyType == "O1(T)") {
        setting = m->o1;
    } else if (bodyType == "Ast") {
        setting = m->ast;
    } else {
        return false;
    }
    if (setting == 0) return true;
    if (setting == 2) return growthFlag != 0;
    return false;
}

void AddMachineRaceGrowth(RaceId raceID, float growth) {
    db().execute("UPDATE MachineRaces SET TotalGrowth = vt_held(TotalGrowth + ?, 'D', 'MachineRaces.TotalGrowth of MachineRaceID ' || MachineRaceID)"
                 " WHERE MachineRaceID = ?",
                 {static_cast<double>(growth), L(raceID.value())});
}

std::vector<std::string> PopulationGrowth(const std::function<void()>& tick) {
    std::vector<std::string> told;
    growPass(false, kSlot1, tick, told);
    growPass(false, kSlot2, tick, told);
    growPass(true, kSlot1, tick, told);
    growPass(true, kSlot2, tick, told);
    return told;
}

void SetBonusPTU() {
    // One statement per slot: the level table is small, so its bonus goes in as a CASE.
    std::vector<const row::PopulationLevel*> levels;
    for (const auto& l : rules<row::PopulationLevel>()->rows()) levels.push_back(&l);
    std::sort(levels.begin(), levels.end(), [](auto* a, auto* b) { return a->MaxPU < b->MaxPU; });
    for (const Slot* s : {&kSlot1, &kSlot2}) {
        std::string expr = std::string("CASE WHEN ") + s->pop + " = 3200 THEN 100";
        Params p;
        for (const auto* l : levels) {
            expr += std::string(" WHEN ") + s->pop + " <= ? THEN ?";
            p.push_back(l->MaxPU);
            p.push_back(static_cast<double>(l->BonusPTU));
        }
        expr += std::string(" ELSE ") + s->bonus + " END";
        p.push_back(game().nGameID);
        db().execute(std::string("UPDATE Planet SET ") + s->bonus + " = " + expr + " WHERE " + s->pop + " > 0 AND " + s->race +
                         " IN " + kRacesOfGame,
                     p);
    }
}

void SetStartIU() {
    for (const char* table : {"Planet", "Moon"}) {
        db().execute(std::string("UPDATE ") + table + " SET StartIU = IU WHERE RaceID IN " + kRacesOfGame, {game().nGameID});
        db().execute(std::string("UPDATE ") + table + " SET StartIU2 = IU2 WHERE RaceID2 IN " + kRacesOfGame, {game().nGameID});
    }
}

}  // namespace vt

#include "economy/income.h"

#include "core/heldfigures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/db/rows.h"
#include "core/idplaces.h"
#include "core/monthrun.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "economy/monthsteps.h"
#include "races/systemknowledge.h"
#include "row/ELResearchType.h"
#include "row/EconomicLevel.h"
#include "row/EnvValue.h"
#include "row/GovType.h"
#include "row/JRillRaces.h"
#include "row/MinContent.h"
#include "row/Race.h"
#include "core/shorthand.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;

// One populated slot with the body it stands on.
struct Slot {
    int32_t systemID = 0;
    Body body;
    int32_t race = 0, occupier = 0, amalgamated = 0;
    double pu = 0, iu = 0;
};

// A populated body with both its slots.
struct BodyRow {
    int32_t IsMoon{};
    SystemId SystemID;
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    int32_t AB{};
    RaceId RaceID, OccupyingRaceID, AmalgamatedRaceID, RaceID2, OccupyingRaceID2, AmalgamatedRaceID2;
    double Population{}, IU{}, Population2{}, IU2{};
    VT_COLUMNS(BodyRow, IsMoon, SystemID, EnvValueID, MinContentID, AB, RaceID, OccupyingRaceID, AmalgamatedRaceID, RaceID2,
               OccupyingRaceID2, AmalgamatedRaceID2, Population, IU, Population2, IU2)
};

// Every slot of the bodies the filter selects, planets before moons, each body's first slot
// before its second. A body without an environment or mineral row yields nothing.
const char* const kSlotColumns =
    " st.SystemID, b.EnvValueID, b.MinContentID, s.AsteroidBelts AS AB,"
    " b.RaceID, b.Population, b.IU, b.OccupyingRaceID, b.AmalgamatedRaceID,"
    " b.RaceID2, b.Population2, b.IU2, b.OccupyingRaceID2, b.AmalgamatedRaceID2";
// The condition of the populated bodies' partial indexes, term for term.
const char* const kPopulated =
    " (b.RaceID <> 0 OR b.RaceID2 <> 0 OR b.OccupyingRaceID <> 0 OR b.OccupyingRaceID2 <> 0"
    " OR b.AmalgamatedRaceID <> 0 OR b.AmalgamatedRaceID2 <> 0)";

// A superset of the systems readSlots finds a slot in: those with a populated planet or moon.
const std::string kPopulatedSystems = std::string("SELECT st.SystemID FROM Planet b JOIN Star st ON st.StarID = b.StarID WHERE") + kPopulated +
                                      " UNION SELECT st.SystemID FROM Moon b JOIN Planet p ON p.PlanetID = b.PlanetID"
                                      " JOIN Star st ON st.StarID = p.StarID WHERE" + kPopulated;

std::vector<Slot> readSlots(const std::string& systemFilter, const Params& params) {
    const std::string planets = std::string("SELECT 0 AS IsMoon, b.PlanetID AS BodyID,") + kSlotColumns +
                                " FROM Planet b JOIN Star st ON st.StarID = b.StarID JOIN System s ON s.SystemID = st.SystemID"
                                " WHERE " + systemFilter + " AND" + kPopulated;
    const std::string moons = std::string("SELECT 1 AS IsMoon, b.MoonID AS BodyID,") + kSlotColumns +
                              " FROM Moon b JOIN Planet p ON p.PlanetID = b.PlanetID JOIN Star st ON st.StarID = p.StarID"
                              " JOIN System s ON s.SystemID = st.SystemID"
                              " WHERE " + systemFilter + " AND" + kPopulated;
    Params both = params;
    both.insert(both.end(), params.begin(), params.end());
    std::vector<Slot> out;
    const auto env = rules<row::EnvValue>();
    const auto minerals = rules<row::MinContent>();
    for (const BodyRow& b : rows::scan<BodyRow>(db(), planets + " UNION ALL " + moons + " ORDER BY IsMoon, BodyID", both)) {
        const row::EnvValue* e = env->find(b.EnvValueID);
        const row::MinContent* m = minerals->find(b.MinContentID);
        if (!e || !m) continue;
        const Body body{e->Value, m->Value, b.AB, b.IsMoon != 0};
        const int32_t sys = b.SystemID.value();
        out.push_back({sys, body, b.RaceID.value(), b.OccupyingRaceID.value(), b.AmalgamatedRaceID.value(), b.Population, b.IU});
        out.push_back({sys, body, b.RaceID2.value(), b.OccupyingRaceID2.value(), b.AmalgamatedRaceID2.value(), b.Population2, b.IU2});
    }
    return out;
}

// A race's tech level and government type, what its industry is reckoned from.
struct RaceIndustryRow {
    RaceId RaceID;
    int32_t TechLevel{};
    GovTypeId GovTypeID;
    VT_COLUMNS(RaceIndustryRow, RaceID, TechLevel, GovTypeID)
};

const char* const kIndustry = "SELECT RaceID, TechLevel, GovTypeID FROM Race";

Industry industryFrom(const RaceIndustryRow& r, const RulesTable<row::GovType>& govs) {
    Industry out;
    out.techLevel = r.TechLevel;
    if (const row::GovType* g = govs.find(r.GovTypeID)) {
        out.hasGovType = true;
        out.IM = g->IM;
        out.MedIM = g->MedIM;
        out.LargeIM = g->LargeIM;
        out.VLargeIM = g->VLargeIM;
    }
    return out;
}

// Every race's industry, for the occupation income, which reckons each slot with its own race's.
std::unordered_map<int32_t, Industry> readAllIndustry() {
    std::unordered_map<int32_t, Industry> out;
    const auto govs = rules<row::GovType>();
    for (const RaceIndustryRow& r : rows::query<RaceIndustryRow>(db(), kIndustry)) out[r.RaceID.value()] = industryFrom(r, *govs);
    return out;
}

double production(const std::vector<Slot>& slots, size_t from, size_t to, RaceId raceID, const Industry& race,
                  double& totalPopulation) {
    const bool fractionalOff = game().bFractionalPUOff;
    double income = 0;
    for (size_t i = from; i < to; ++i) {
        const Slot& s = slots[i];
        if (s.race != raceID.value() && s.amalgamated != raceID.value()) continue;
        totalPopulation += s.pu;
        // Moons at the plain multiplier, as the month's booked income and the occupation income.
        if (s.occupier == 0)
            income += slotValue(s.body, s.pu, s.iu, race, fractionalOff, s.body.moon ? Band::IMOnly : Band::BySize, s.systemID);
    }
    return income;
}

template <class IndustryOf>
double occupation(const std::vector<Slot>& slots, size_t from, size_t to, RaceId raceID, IndustryOf industryOf) {
    const bool fractionalOff = game().bFractionalPUOff;
    double total = 0;
    for (size_t i = from; i < to; ++i) {
        const Slot& s = slots[i];
        if (s.occupier != raceID.value()) continue;
        total += slotValue(s.body, s.pu, s.iu, industryOf(s.race), fractionalOff,
                           s.body.moon ? Band::IMOnly : Band::BySize, s.systemID);
    }
    return total;
}

// A survey row's stored figures, by its place in the reading of the table.
struct StoredIncome {
    RaceId RaceID;
    SystemId SystemID;
    double ProductionIncome{}, OccupationIncome{};
    size_t at{};
};

struct RaceKeyRow {
    RaceId RaceID;
    VT_COLUMNS(RaceKeyRow, RaceID)
};

struct SurveyedRow {
    RaceId RaceID;
    SystemId SystemID;
    VT_COLUMNS(SurveyedRow, RaceID, SystemID)
};

bool hasSurvey(SystemId systemID, RaceId raceID) {
    return !db().scalar("SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {raceID, systemID}).isEmpty();
}

double storedColumn(const char* column, SystemId systemID, RaceId raceID) {
    return db()
        .scalar(std::string("SELECT ") + column + " FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {raceID, systemID})
        .toDoubleOr(0);
}

}  // namespace

float slotValue(const Body& body, double pu, double iu, const Industry& race, bool fractionalPUOff, Band band, int32_t systemID) {
    // Worked in single precision: a stage past a Single's largest is held there, so a world
    // larger than the figure holds earns the most a figure holds, never infinity or no number.
    auto single = [&](double v) {
        return static_cast<float>(holdFigure(v, FigureKind::Single, [&] {
            return "The production of a population of " + GeneralText(pu, 6) + " PU" +
                   (systemID > 0 ? " in SystemID " + std::to_string(systemID) : std::string());
        }));
    };
    const float r = single(body.envValue * body.minValue / 100);
    const double puUsed = fractionalPUOff ? std::floor(pu) : pu;
    float p = single(r * puUsed / 100);
    p = single(iu > pu / 2 ? p + pu / 2 : p + iu);
    const int32_t tl = race.techLevel;
    switch (tl) {
        case -2: p = single(p * 0.3); break;
        case -1: p = single(p * 0.6); break;
        case 0: p = single(p * 0.9); break;
        default: p = single(p + p * (tl / 10.0)); break;
    }
    if (tl > 0) p = single(p + p * (body.asteroidBelts / 10.0));
    if (!race.hasGovType) return p;
    double m = race.IM;
    if (band == Band::BySize) {
        if (pu >= 1601) m = race.VLargeIM;
        else if (pu >= 801) m = race.LargeIM;
        else if (pu >= 401) m = race.MedIM;
    }
    return single(p * m);
}

Industry readIndustry(RaceId raceID) {
    const auto r = rows::queryFirst<RaceIndustryRow>(db(), std::string(kIndustry) + " WHERE RaceID = ?", {raceID});
    return r ? industryFrom(*r, *rules<row::GovType>()) : Industry{};
}

Industry industryOf(int32_t techLevel, GovTypeId govTypeID) {
    RaceIndustryRow r;
    r.TechLevel = techLevel;
    r.GovTypeID = govTypeID;
    return industryFrom(r, *rules<row::GovType>());
}

double CalculateSystemIncome(SystemId systemID, RaceId raceID, double& totalPopulation) {
    totalPopulation = 0;
    const Industry race = readIndustry(raceID);
    if (!hasSurvey(systemID, raceID)) return 0;
    const std::vector<Slot> slots = readSlots("st.SystemID = ?", {systemID});
    return production(slots, 0, slots.size(), raceID, race, totalPopulation);
}

double CalculateSystemOccupationIncome(SystemId systemID, RaceId raceID) {
    if (!hasSurvey(systemID, raceID)) return 0;
    const std::vector<Slot> slots = readSlots("st.SystemID = ?", {systemID});
    std::unordered_map<int32_t, Industry> known;
    return occupation(slots, 0, slots.size(), raceID, [&](int32_t r) -> const Industry& {
        auto it = known.find(r);
        if (it == known.end()) it = known.emplace(r, readIndustry(RaceId(r))).first;
        return it->second;
    });
}

double GetSystemIncome(SystemId systemID, RaceId raceID) { return storedColumn("ProductionIncome", systemID, raceID); }

double GetSystemOccupationIncome(SystemId systemID, RaceId raceID) {
    return storedColumn("OccupationIncome", systemID, raceID);
}

namespace {

// The survey rows of the current game's races that can change: a row outside the systems with
// a slot reckons to 0 and changes only when it holds a figure. One pass over the table, its rows
// sorted out here: a look-up in a statement's lists for each row costs more.
std::vector<StoredIncome> readStoredIncomes(const std::vector<Slot>& slots, const SystemKnowledge& known) {
    std::vector<bool> slotSystem, gameRace;
    auto mark = [](std::vector<bool>& set, int32_t key) {
        if (key < 0) return;
        if (static_cast<size_t>(key) >= set.size()) set.resize(static_cast<size_t>(key) + 1);
        set[static_cast<size_t>(key)] = true;
    };
    auto has = [](const std::vector<bool>& set, int32_t key) {
        return key >= 0 && static_cast<size_t>(key) < set.size() && set[static_cast<size_t>(key)];
    };
    for (const Slot& s : slots) mark(slotSystem, s.systemID);
    for (const RaceKeyRow& r : rows::query<RaceKeyRow>(db(), "SELECT RaceID FROM Race WHERE GameID = ?", {game().nGameID}))
        mark(gameRace, r.RaceID.value());
    std::vector<StoredIncome> out;
    for (size_t at = 0; at < known.rows.size(); ++at) {
        const SystemKnowledge::Row& v = known.rows[at];
        if (has(gameRace, v.RaceID) && (v.ProductionIncome != 0 || v.OccupationIncome != 0 || has(slotSystem, v.SystemID)))
            out.push_back({RaceId(v.RaceID), SystemId(v.SystemID), v.ProductionIncome, v.OccupationIncome, at});
    }
    return out;
}

// The figures that change are written and put into `known` as written.
void systemIncomes(std::vector<Slot> slots, const std::vector<StoredIncome>& stored, SystemKnowledge& known) {
    // Each system's slots side by side, in the order one system's own reading gives them.
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.systemID < b.systemID; });
    std::unordered_map<int32_t, std::pair<size_t, size_t>> bySystem;
    for (size_t i = 0; i < slots.size(); ++i) {
        auto [it, fresh] = bySystem.try_emplace(slots[i].systemID, i, i);
        it->second.second = i + 1;
    }
    const auto industry = readAllIndustry();
    const Industry none;
    auto industryOf = [&](int32_t r) -> const Industry& {
        auto it = industry.find(r);
        return it == industry.end() ? none : it->second;
    };

    struct Change {
        int32_t race, system;
        double production, occupation;
        size_t at;
    };
    std::vector<Change> changes;
    for (const StoredIncome& v : stored) {
        const int32_t race = v.RaceID.value(), sys = v.SystemID.value();
        double prod = 0, occ = 0, pop = 0;
        if (auto it = bySystem.find(sys); it != bySystem.end()) {
            prod = production(slots, it->second.first, it->second.second, RaceId(race), industryOf(race), pop);
            occ = occupation(slots, it->second.first, it->second.second, RaceId(race), industryOf);
        }
        if (prod != v.ProductionIncome || occ != v.OccupationIncome)
            changes.push_back({race, sys, prod, occ, v.at});
    }
    for (const Change& c : changes) {
        db().execute("UPDATE RaceSysSurvey SET ProductionIncome = ?, OccupationIncome = ? WHERE RaceID = ? AND SystemID = ?",
                     {c.production, c.occupation, c.race, c.system});
        SystemKnowledge::figuresWritten(db(), db().changes());
        SystemKnowledge::Row& r = known.rows[c.at];
        r.ProductionIncome = c.production;
        r.OccupationIncome = c.occupation;
        r.Own = c.production + c.occupation;  // as the database adds the two stored reals
    }
    known.wrote(db());
}

constexpr int32_t kResearchUnderWay = 2;

// The research payment of the month on the race's income: the level's monthly cost or a tenth of
// the income, whichever is more, times the research type's and the government's multipliers.
// Empty when a rules row is missing: the payment then stays as it stood.
std::optional<double> researchPayment(const row::Race& race, double income) {
    if (race.ResearchStatus != kResearchUnderWay) return 0.0;
    const auto* gov = rules<row::GovType>()->find(race.GovTypeID);
    const auto* type = rules<row::ELResearchType>()->find(ELResearchTypeId(race.ResearchType));
    const auto* level = rules<row::EconomicLevel>()->find(race.TechLevel + 1);
    if (!gov || !type || !level) return std::nullopt;
    const double base = level->Monthly > income * 0.1 ? level->Monthly : income * 0.1;
    return base * type->CostMod * gov->ResearchCost;
}

// A population counts only in a system its race has surveyed: these keys name the survey rows.
using SurveyKeys = std::unordered_set<int64_t>;

// The month's income of the current game's slots, once the month has claimed it. `surveyed`
// holds at least the survey rows of the populated systems.
void turnIncome(const std::vector<Slot>& slots, const SurveyKeys& surveyed) {
    const GameId gameID = game().nGameID;
    const auto races = rows::select<row::Race>(db(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceID", {gameID});
    if (races.empty()) return;
    const auto govs = rules<row::GovType>();

    // The races whose populations earn, with their industry.
    std::unordered_map<int32_t, Industry> earning;
    for (const auto& r : races) {
        const auto* g = govs->find(r.GovTypeID);
        if (!g || r.GovTypeID == GovKind::RUzorBroodMind) continue;
        earning[r.RaceID.value()] = Industry{r.TechLevel, true, g->IM, g->MedIM, g->LargeIM, g->VLargeIM};
    }
    std::map<int32_t, double> income, occupied;
    const bool fractionalOff = game().bFractionalPUOff;
    for (const Slot& s : slots) {
        const auto race = earning.find(s.race);
        if (s.race <= 0 || race == earning.end() || !surveyed.count(idPair(s.race, s.systemID))) continue;
        const double p = slotValue(s.body, s.pu, s.iu, race->second, fractionalOff, s.body.moon ? Band::IMOnly : Band::BySize, s.systemID);
        if (s.occupier == 0 && s.amalgamated == 0) income[s.race] += p;
        else if (s.occupier > 0) occupied[s.occupier] += p;
        else if (s.amalgamated > 0) income[s.amalgamated] += p;
    }
    // R'Uzor factory ships: 5 MCr mining, 20 MCr and 2 PCF converting.
    for (const auto& r : races) {
        if (!(r.GovTypeID == GovKind::RUzorBroodMind)) continue;
        if (const auto j = rows::find<row::JRillRaces>(db(), r.RaceID)) income[r.RaceID.value()] += j->Asteroids * 5 + j->ConvertPU * 20;
    }
    db().execute("UPDATE JRillRaces SET PCF = PCF + 2 * ConvertPU WHERE RaceID IN"
                 " (SELECT RaceID FROM Race WHERE GameID = ? AND \"Default\" = 0 AND GovTypeID = ?)",
                 {gameID, govTypeId(GovKind::RUzorBroodMind)});

    // Every race the pass books for gets its ledger row; credits to races outside the game's list
    // (an occupier of another game) are booked all the same.
    std::map<int32_t, bool> booked;
    for (const auto& r : races) booked[r.RaceID.value()] = true;
    for (const auto& [r, v] : income) booked[r] = true;
    for (const auto& [r, v] : occupied) booked[r] = true;
    for (const auto& [r, unused] : booked) {
        db().execute("INSERT INTO EconomicTurns (RaceID) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM EconomicTurns WHERE RaceID = ?)",
                     {static_cast<long>(r), static_cast<long>(r)});
        const double in = income.count(r) ? income[r] : 0, occ = occupied.count(r) ? occupied[r] : 0;
        if (in != 0 || occ != 0)
            db().execute("UPDATE EconomicTurns SET Income = Income + ?, Occupied = Occupied + ? WHERE RaceID = ?",
                         {in, occ, static_cast<long>(r)});
    }
    // The research payment is worked out on the whole month's income, amalgamated worlds included.
    for (const auto& r : races) {
        const double monthIncome = db().scalar("SELECT Income FROM EconomicTurns WHERE RaceID = ?", {r.RaceID}).toDoubleOr(0);
        if (const auto pay = researchPayment(r, monthIncome))
            db().execute("UPDATE EconomicTurns SET Research = ? WHERE RaceID = ?", {*pay, r.RaceID});
    }
    db().execute("UPDATE Race SET StartupModPaid = NewStartupMod WHERE GameID = ? AND \"Default\" = 0 AND StartupModPaid < NewStartupMod",
                 {gameID});
    db().execute("UPDATE ReportTurn SET Income = (SELECT e.Income FROM EconomicTurns e WHERE e.RaceID = ReportTurn.RaceID)"
                 " WHERE GameTurn = ? AND RaceID IN (SELECT RaceID FROM Race WHERE GameID = ? AND \"Default\" = 0)"
                 " AND EXISTS (SELECT 1 FROM EconomicTurns e WHERE e.RaceID = ReportTurn.RaceID)",
                 {static_cast<long>(game().nGameTurn + 1), gameID});
}

}  // namespace

void UpdateSystemIncomes() {
    std::vector<Slot> slots = readSlots("s.GameID = ?", {game().nGameID});
    const auto known = SystemKnowledge::read(db());
    const std::vector<StoredIncome> stored = readStoredIncomes(slots, *known);
    systemIncomes(std::move(slots), stored, *known);
}

void UpdateTurnIncome() {
    if (!claimMonthStep("UpdateTurnIncome")) return;
    SurveyKeys surveyed;
    for (const SurveyedRow& v : rows::query<SurveyedRow>(db(),
                                                         "SELECT v.RaceID, v.SystemID FROM RaceSysSurvey v JOIN Race r ON r.RaceID = v.RaceID"
                                                         " WHERE r.GameID = ? AND r.\"Default\" = 0 AND +v.SystemID IN (" + kPopulatedSystems + ")",
                                                         {game().nGameID}))
        surveyed.insert(idPair(v.RaceID.value(), v.SystemID.value()));
    turnIncome(readSlots("s.GameID = ?", {game().nGameID}), surveyed);
}

void UpdateMonthIncomes(month::Readings* readings) {
    std::vector<Slot> slots = readSlots("s.GameID = ?", {game().nGameID});
    const auto known = SystemKnowledge::read(db());
    const std::vector<StoredIncome> stored = readStoredIncomes(slots, *known);
    if (claimMonthStep("UpdateTurnIncome")) {
        // Every survey row of a system with a slot is among the stored ones.
        SurveyKeys surveyed;
        for (const StoredIncome& v : stored) surveyed.insert(idPair(v.RaceID.value(), v.SystemID.value()));
        turnIncome(slots, surveyed);
    }
    systemIncomes(std::move(slots), stored, *known);
    if (readings) readings->keep(std::shared_ptr<const SystemKnowledge>(known));
}

}  // namespace vt::economy

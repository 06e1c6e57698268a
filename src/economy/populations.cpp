#include "economy/populations.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/gamesettings.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "economy/income.h"
#include "economy/popfigures.h"
#include "row/EnvValue.h"
#include "row/GovType.h"
#include "row/MinContent.h"
#include "row/PopulationLevel.h"
#include "row/Race.h"

namespace vt::economy {

const char* const kPopHeadings[kPopColumns] = {"System", "Planet/Moon", "Environment", "Min Content", "Pop Type", "Population", "Value",
                                               "IU",     "Ast Belts",   "GPV",         "Max Pop",     "Growth PTU", "Bonus PTU", "Body Type"};

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// A saved sort on the first column: 0 stays "none saved" for older files.
constexpr int kSavedFirstColumn = -1;
constexpr double kCrowded = 3200;

// The habitability of the race, as its row gives it: 1 marks an index it lives on; the mode 0 ST
// worlds, 1 T worlds, 2 both, 3 none.
struct Habitable {
    long hi[12] = {};
    int mode = 3;
};

Habitable habitableOf(const row::Race& r) {
    Habitable h;
    const int32_t v[11] = {r.HI0, r.HI1, r.HI2, r.HI3, r.HI4, r.HI5, r.HI6, r.HI7, r.HI8, r.HI9, r.HI10};
    bool t = false;
    for (int i = 0; i < 11; ++i) h.hi[i] = v[i];
    for (int i = 1; i <= 10; ++i) t = t || v[i] == 1;
    const bool st = v[0] == 1;
    h.mode = st && t ? 2 : t ? 1 : st ? 0 : 3;
    return h;
}

// How the race sees a planet the survey calls "Habitable".
std::string environmentText(const std::string& described, bool moon, const std::string& type, double habIndex, const Habitable& h) {
    if (moon || described != "Habitable") return described;
    const int index = static_cast<int>(habIndex);
    const bool benignT = index >= 0 && index <= 11 && h.hi[index] == 1;
    if (type == "T") {
        if (h.mode == 0) return "Hostile";
        if (h.mode == 1 || h.mode == 2) return benignT ? "Benign" : "Harsh";
        return "";
    }
    if (type == "ST") {
        if (h.mode == 0 || h.mode == 2) return "Benign";
        if (h.mode == 1) return "Hostile";
    }
    return "";
}

struct PopContext {
    Industry industry;
    Habitable habitable;
    std::shared_ptr<const RulesTable<row::PopulationLevel>> levels;
    bool fractionalOff = false;
};

std::string popType(double pu, const PopContext& c) {
    if (pu > kCrowded) return "Crowded";
    for (const auto& l : c.levels->rows())
        if (l.MaxPU >= pu) return l.PopType;
    return "";
}

std::string maxPop(const std::string& environment, bool moon, const std::string& type, const PopContext& c) {
    if (moon && type == "Ast") return "16";
    for (const auto& l : c.levels->rows())
        if (l.PlanetDesc == environment) return NumberText(l.MaxPU);
    return "";
}

// One slot of a planet or moon as the reading below gives it.
struct SlotRow {
    int32_t BodyID{};
    std::string Type;
    double Hab{}, Population{}, IU{}, GrowthPTU{}, BonusPTU{};
    RaceId Occupier, Amalgamated;
    std::string SystemName;
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    int32_t AsteroidBelts{};
    SystemId SystemID;
    std::string BodyName;
    VT_COLUMNS(SlotRow, BodyID, Type, Hab, Population, IU, GrowthPTU, BonusPTU, Occupier, Amalgamated, SystemName, EnvValueID,
               MinContentID, AsteroidBelts, SystemID, BodyName)
};

const char* const kSlotSelect =
    " b.Type, %HAB% AS Hab, b.Population%S% AS Population, b.IU%S% AS IU, b.GrowthPTU%S% AS GrowthPTU,"
    " b.BonusPTU%S% AS BonusPTU, b.OccupyingRaceID%S% AS Occupier, b.AmalgamatedRaceID%S% AS Amalgamated,"
    " %SYSNAME% AS SystemName, b.EnvValueID, b.MinContentID, s.AsteroidBelts, st.SystemID,"
    " COALESCE((SELECT n.%NAMECOL% FROM %NAMETABLE% n WHERE n.RaceID = ? AND n.%KEY% = b.%KEY%), b.Name) AS BodyName";

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// The race's populations of one slot of planets or moons; with `surveyed`, only those in systems
// the race has surveyed, named as it knows them.
std::string slotQuery(bool moon, bool second, bool surveyed) {
    std::string sql = std::string("SELECT b.") + (moon ? "MoonID" : "PlanetID") + " AS BodyID," + kSlotSelect + " FROM " +
                      (moon ? "Moon b JOIN Planet p ON p.PlanetID = b.PlanetID JOIN Star st ON st.StarID = p.StarID"
                            : "Planet b JOIN Star st ON st.StarID = b.StarID") +
                      " JOIN System s ON s.SystemID = st.SystemID" +
                      (surveyed ? " JOIN RaceSysSurvey v ON v.SystemID = s.SystemID AND v.RaceID = ?" : "") +
                      " WHERE b." + (second ? "RaceID2" : "RaceID") + " = ?";
    sql = replaceAll(sql, "%S%", second ? "2" : "");
    sql = replaceAll(sql, "%HAB%", moon ? "0" : "b.HabIndex");
    sql = replaceAll(sql, "%SYSNAME%", surveyed ? "v.Name" : "''");
    sql = replaceAll(sql, "%NAMECOL%", moon ? "MoonName" : "PlanetName");
    sql = replaceAll(sql, "%NAMETABLE%", moon ? "MoonName" : "PlanetName");
    sql = replaceAll(sql, "%KEY%", moon ? "MoonID" : "PlanetID");
    return sql;
}

// A population or industry figure as shown: grown in single precision, 2141.2 is stored as
// 2141.19995117... and 2055.6 as 2055.60009765...; the seven digits a single holds show either as
// it was meant (a fixed count of decimals shows the second as 2055.6001). A figure too large for
// seven digits shows whole rather than in exponent form.
std::string figureText(double v) {
    const float single = static_cast<float>(v);
    if (std::fabs(single) < 1e7f) return GeneralText(single, 7);
    return NumberText(std::round(v));
}

PopulationRow popFigures(const SlotRow& s, const row::EnvValue& e, const row::MinContent& m, bool moon, const char* code,
                         const PopContext& c) {
    PopulationRow r;
    r.bodyID = s.BodyID;
    const std::string& type = s.Type;
    const double pu = s.Population, iu = s.IU;
    const double env = e.Value, min = m.Value;
    const int32_t belts = s.AsteroidBelts;
    r.systemID = s.SystemID;
    r.pu = pu;
    r.occupier = s.Occupier;
    r.amalgamated = s.Amalgamated;
    const std::string environment = environmentText(e.Description, moon, type, s.Hab, c.habitable);
    r.gpv = slotValue(Body{env, min, belts, moon}, pu, iu, c.industry, c.fractionalOff, moon ? Band::IMOnly : Band::BySize);
    r.counted = !r.occupier && !r.amalgamated;
    r.colour = r.amalgamated.real() ? NameColour::Blue : r.occupier.real() ? NameColour::Red : NameColour::Default;
    r.cells[kPopSystem] = s.SystemName;
    r.cells[kPopBody] = s.BodyName;
    r.cells[kPopEnvironment] = environment;
    r.cells[kPopMinContent] = m.Description;
    r.cells[kPopType] = popType(pu, c);
    r.cells[kPopPopulation] = figureText(pu);
    r.cells[kPopValue] = NumberText(env * min / 100) + "%";
    r.cells[kPopIU] = figureText(iu);
    r.cells[kPopBelts] = NumberText(belts);
    r.cells[kPopGPV] = FixedText(r.gpv, 2);
    r.cells[kPopMaxPop] = maxPop(environment, moon, type, c);
    r.cells[kPopGrowth] = FixedText(s.GrowthPTU, 1);
    r.cells[kPopBonus] = NumberText(s.BonusPTU);
    r.cells[kPopBodyType] = code;
    return r;
}

std::optional<PopContext> contextOf(RaceId raceID) {
    const auto race = rows::find<row::Race>(db(), RaceId(raceID));
    if (!race) return std::nullopt;
    const auto* gov = rules<row::GovType>()->find(race->GovTypeID);
    if (!gov) return std::nullopt;  // a population is listed only with its government's multipliers
    PopContext c;
    c.industry = Industry{race->TechLevel, true, gov->IM, gov->MedIM, gov->LargeIM, gov->VLargeIM};
    c.habitable = habitableOf(*race);
    c.levels = rules<row::PopulationLevel>();
    c.fractionalOff = game().bFractionalPUOff;
    return c;
}

struct PopSlot {
    bool moon, second;
    const char* code;
};
constexpr PopSlot kSlots[] = {{false, false, "P"}, {false, true, "P2"}, {true, false, "M"}, {true, true, "M2"}};

// Visits every population of the race, slot by slot in the grid's order.
template <class Visit>
void eachPopulation(RaceId raceID, bool surveyed, const PopContext& c, Visit visit) {
    const auto env = rules<row::EnvValue>();
    const auto minerals = rules<row::MinContent>();
    for (const PopSlot& s : kSlots) {
        const Params p = surveyed ? Params{L(raceID.value()), L(raceID.value()), L(raceID.value())} : Params{L(raceID.value()), L(raceID.value())};
        for (const SlotRow& b : rows::query<SlotRow>(db(), slotQuery(s.moon, s.second, surveyed), p)) {
            // A body without its environment or mineral row is not listed.
            const row::EnvValue* e = env->find(b.EnvValueID);
            const row::MinContent* m = minerals->find(b.MinContentID);
            if (e && m) visit(s, popFigures(b, *e, *m, s.moon, s.code, c), b.Type);
        }
    }
}

// The sort key of a number column: the number the cell begins with.
double numberOf(const std::string& cell) { return LeadingNumber(cell); }

}  // namespace

std::string PopulationGrid::productionText() const { return FixedText(production, 2); }
std::string PopulationGrid::populationText() const { return NumberText(static_cast<double>(population)); }

PopulationGrid populationGrid(const RaceAccess& access, RaceId raceID, bool showMoons, bool tstOnly) {
    access.require(raceID);
    PopulationGrid g;
    const auto c = contextOf(raceID);
    if (!c) return g;
    double exact = 0;
    eachPopulation(raceID, true, *c, [&](const PopSlot& s, PopulationRow r, const std::string& type) {
        g.population = static_cast<long long>(roundHalfEven(static_cast<double>(g.population) + r.pu));
        if (r.counted) exact += r.gpv;
        if (s.moon && !showMoons) return;
        r.hidden = tstOnly && !s.moon && !s.second && type != "T" && type != "ST";
        g.rows.push_back(std::move(r));
    });
    g.production = exact;
    sortPopulationRows(g.rows, kPopGPV, true);
    return g;
}

PopulationUpdate populationRowUpdate(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID) {
    access.require(raceID);
    PopulationUpdate u;
    const auto c = contextOf(raceID);
    if (!c) return u;
    eachPopulation(raceID, false, *c, [&](const PopSlot& s, PopulationRow r, const std::string&) {
        u.population = static_cast<long long>(roundHalfEven(static_cast<double>(u.population) + r.pu));
        if (r.counted) u.production += r.gpv;
        if (!u.row && bodyType == s.code && r.bodyID == bodyID) u.row = std::move(r);
    });
    return u;
}

void applyPopulationUpdate(PopulationRow& shown, const PopulationRow& fresh) {
    for (int c : {kPopType, kPopPopulation, kPopIU, kPopGPV, kPopGrowth, kPopBonus}) shown.cells[c] = fresh.cells[c];
    shown.colour = fresh.colour;
    shown.pu = fresh.pu, shown.gpv = fresh.gpv, shown.counted = fresh.counted;
    shown.occupier = fresh.occupier, shown.amalgamated = fresh.amalgamated;
}

void sortPopulationRows(std::vector<PopulationRow>& rows, int column, bool natural) {
    if (column < 0 || column >= kPopBodyType) return;
    if (column < kPopPopulation)
        std::stable_sort(rows.begin(), rows.end(), [&](const PopulationRow& a, const PopulationRow& b) {
            return natural ? a.cells[column] < b.cells[column] : b.cells[column] < a.cells[column];
        });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](const PopulationRow& a, const PopulationRow& b) {
            const double x = numberOf(a.cells[column]), y = numberOf(b.cells[column]);
            return natural ? x > y : x < y;
        });
}

void SaveSortType::apply() {
    db().execute("UPDATE Race SET DynamicSort = ?, DynamicSortType = ? WHERE RaceID = ?",
                 {L(column == kNoSortMade ? 0 : column == 0 ? kSavedFirstColumn : column.value()), Variant(natural), L(raceID.value())});
}

std::optional<std::pair<int, bool>> savedSort(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    const auto race = rows::find<row::Race>(db(), RaceId(raceID));
    if (!race || race->DynamicSort == 0 || race->DynamicSort < kSavedFirstColumn) return std::nullopt;
    return std::pair{race->DynamicSort == kSavedFirstColumn ? 0 : race->DynamicSort, race->DynamicSortType};
}

}  // namespace vt::economy

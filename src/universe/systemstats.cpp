#include "universe/systemstats.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/shorthand.h"
#include "core/rules/catalogue.h"
#include "row/EnvValue.h"
#include "row/GovType.h"
#include "row/MinContent.h"
#include "row/Race.h"

namespace vt {

namespace {

IncomeRule readRule(RaceId RaceID) {
    IncomeRule rule;
    rule.FractionalPUOff = game().bFractionalPUOff;
    const auto race = rows::find<row::Race>(dbVeltrane(), RaceId(RaceID));
    if (!race) return rule;  // no race row: technology level 0, no government to apply
    rule.TechLevel = race->TechLevel;
    const row::GovType* gov = rules<row::GovType>()->find(race->GovTypeID);
    if (!gov)
        throw VtError(err::Internal, kProgramSource,
                      "The race's government type is missing, so its income cannot be worked out");
    rule.IM = gov->IM;
    rule.MedIM = gov->MedIM;
    rule.LargeIM = gov->LargeIM;
    rule.VLargeIM = gov->VLargeIM;
    return rule;
}

// A system the race has a record of, with its sector's description and its asteroid belts.
struct KnownSystem {
    SystemId SystemID;
    std::string Name, Sector;
    double Belts{};
    VT_COLUMNS(KnownSystem, SystemID, Name, Sector, Belts)
};

// One population slot of the race on a planet or moon: population, industry, PTU, occupier.
struct IncomeSlot {
    SystemId SystemID;
    std::string Type;
    double P{}, I{}, PTU{};
    int32_t Occ{};
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    VT_COLUMNS(IncomeSlot, SystemID, Type, P, I, PTU, Occ, EnvValueID, MinContentID)
};

}  // namespace

double SlotIncome(const IncomeRule& rule, float P, float I, float E, float M, int32_t B) {
    const float factor = E * M / 100.0f;
    const float pu = rule.FractionalPUOff ? std::floor(P) : P;
    float v = factor * pu / 100.0f;
    v += std::min(I, P / 2.0f);
    const int32_t T = rule.TechLevel;
    const float tech = T == -2 ? 0.3f : T == -1 ? 0.6f : T == 0 ? 0.9f : 1.0f + static_cast<float>(T) / 10.0f;
    v *= tech;
    if (T > 0) v *= 1.0f + static_cast<float>(B) / 10.0f;
    const double gov = P < 401 ? rule.IM : P < 801 ? rule.MedIM : P < 1601 ? rule.LargeIM : rule.VLargeIM;
    v = static_cast<float>(v * gov);
    return v;
}

std::vector<SystemStatsRow> CalculateSystemStats(const RaceAccess& access, RaceId RaceID) {
    return trap("CalculateGSV", [&] {
        access.require(RaceID);
        const IncomeRule rule = readRule(RaceID);
        Database& db = dbVeltrane();
        std::map<SystemId, SystemStatsRow> rows;
        for (const KnownSystem& k : rows::query<KnownSystem>(
                 db,
                 "select r.SystemID, r.Name, coalesce((select a.ACDescription from AdminCommand a where "
                 "a.AdminCommandID = r.SectorID and r.SectorID <> 0), 'None') as Sector, "
                 "coalesce((select s.AsteroidBelts from System s where s.SystemID = r.SystemID), 0) as Belts "
                 "from RaceSysSurvey r where r.RaceID = ?",
                 {RaceId(RaceID)})) {
            SystemStatsRow row;
            row.SystemID = k.SystemID;
            row.Name = k.Name;
            row.Sector = k.Sector;
            row.AstBelts = static_cast<int32_t>(k.Belts);
            rows[row.SystemID] = row;
        }
        // Every slot of the race on a planet or moon of a system it has a record of: one read.
        std::string slots;
        for (const char* body : {"planet", "moon"})
            for (const char* n : {"", "2"}) {
                const std::string b = body;
                const std::string from = b == "planet"
                    ? "Planet x join Star st on st.StarID = x.StarID"
                    : "Moon x join Planet pl on pl.PlanetID = x.PlanetID join Star st on st.StarID = pl.StarID";
                if (!slots.empty()) slots += " union all ";
                slots += std::string("select st.SystemID, ") + (b == "planet" ? "x.Type" : "''") + " as Type, x.Population" + n +
                         " as P, x.IU" + n + " as I, x.GrowthPTU" + n + " + x.BonusPTU" + n + " as PTU, x.OccupyingRaceID" +
                         n + " as Occ, x.EnvValueID, x.MinContentID from " + from + " where (x.RaceID" + n +
                         " = ?1 or x.AmalgamatedRaceID" + n +
                         " = ?1) and st.SystemID in (select SystemID from RaceSysSurvey where RaceID = ?1)";
            }
        const auto env = rules<row::EnvValue>();
        const auto minerals = rules<row::MinContent>();
        for (const IncomeSlot& slot : rows::query<IncomeSlot>(db, slots, {RaceId(RaceID)})) {
            auto it = rows.find(slot.SystemID);
            if (it == rows.end()) continue;
            // A body whose environment or minerals the rules do not know has no slot to count.
            const row::EnvValue* e = env->find(slot.EnvValueID);
            const row::MinContent* m = minerals->find(slot.MinContentID);
            if (!e || !m) continue;
            SystemStatsRow& row = it->second;
            const float P = static_cast<float>(slot.P);
            const float I = static_cast<float>(slot.I);
            if (P > 0) {
                row.Population += P;
                row.PTU += slot.PTU;
                ++row.Populations;
            }
            if (slot.Type == "T") ++row.TypeT;
            if (slot.Type == "ST") ++row.TypeST;
            row.IU += std::min(I, P / 2.0f);
            if (slot.Occ == 0)
                row.Income += SlotIncome(rule, P, I, static_cast<float>(e->Value), static_cast<float>(m->Value), row.AstBelts);
        }
        std::vector<SystemStatsRow> out;
        for (auto& [sid, row] : rows)
            if (row.Income > 0) out.push_back(row);
        std::stable_sort(out.begin(), out.end(), [](const SystemStatsRow& a, const SystemStatsRow& b) {
            return a.Income != b.Income ? a.Income > b.Income : a.Name < b.Name;
        });
        return out;
    });
}

void StatsSort::sortBy(int column, std::vector<SystemStatsRow>& rows) {
    flag = column == lastColumn ? !flag : true;
    lastColumn = column;
    // The rank is the row's place, so sorting by it orders by the current position.
    std::vector<std::pair<double, size_t>> rank;
    auto number = [&](const SystemStatsRow& r, size_t place) -> double {
        switch (column) {
        case 0: return static_cast<double>(place + 1);
        case 3: return r.TypeT;
        case 4: return r.TypeST;
        case 5: return r.AstBelts;
        case 6: return r.Populations;
        case 7: return r.Population;
        case 8: return r.PTU;
        case 9: return r.IU;
        default: return r.Income;
        }
    };
    std::vector<std::pair<SystemStatsRow, double>> keyed;
    for (size_t i = 0; i < rows.size(); ++i) keyed.emplace_back(rows[i], number(rows[i], i));
    const bool text = column == 1 || column == 2;
    const bool up = flag;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (text) {
            const std::string& x = column == 1 ? a.first.Name : a.first.Sector;
            const std::string& y = column == 1 ? b.first.Name : b.first.Sector;
            return up ? x < y : x > y;
        }
        return up ? a.second > b.second : a.second < b.second;
    });
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].first;
}

std::vector<std::pair<int32_t, std::string>> AnalysisRaces() {
    return trap("PopulateRaceList", [&] {
        std::vector<std::pair<int32_t, std::string>> out;
        for (const row::Race& r : rows::select<row::Race>(dbVeltrane(),
                                                          "WHERE \"Default\" = 0 AND GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT",
                                                          {game().nGameID}))
            out.emplace_back(r.RaceID.value(), r.RaceTitle);
        return out;
    });
}

}  // namespace vt

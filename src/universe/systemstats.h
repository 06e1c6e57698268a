#pragma once
// The racial system analysis: for one race, every system in which it earns production income,
// with its planet slots, populations, PTU, industry and income.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "core/access.h"

namespace vt {

struct SystemStatsRow {
    SystemId SystemID;
    std::string Name;    // the race's own name for the system
    std::string Sector;  // "None" without a sector
    int32_t TypeT = 0;   // the race's slots on T planets
    int32_t TypeST = 0;
    int32_t AstBelts = 0;
    int32_t Populations = 0;
    float Population = 0;  // PU
    double PTU = 0;
    float IU = 0;
    double Income = 0;  // MCr
};

// The production income of one population slot (population P, industry I, environment E,
// minerals M) for a race of technology level T with the system's asteroid belts B and the
// government multipliers for small, medium, large and very large populations.
struct IncomeRule {
    int32_t TechLevel = 0;
    double IM = 1, MedIM = 1, LargeIM = 1, VLargeIM = 1;
    bool FractionalPUOff = false;
};
double SlotIncome(const IncomeRule& rule, float P, float I, float E, float M, int32_t B);

// The race's income-earning systems, largest income first (ties by name). A race whose
// government row is missing is an error: nothing is listed. `access` must cover the race.
std::vector<SystemStatsRow> CalculateSystemStats(const RaceAccess& access, RaceId RaceID);

// The races the analysis offers: the current game's races whose Default column is 0, by title.
std::vector<std::pair<int32_t, std::string>> AnalysisRaces();

// The analysis window's sort by double-click: the same column again reverses, another column
// starts with largest first (numbers) or A to Z (names, columns 1 and 2). Column 0 is the rank.
struct StatsSort {
    int lastColumn = 0;
    bool flag = false;
    void sortBy(int column, std::vector<SystemStatsRow>& rows);
};

}  // namespace vt

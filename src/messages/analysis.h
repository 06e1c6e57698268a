#pragma once
// The analyses of the races: the comparison of all races, one race's figures by sector and one
// race's fleet by hull type or class. They only read the database.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"

namespace vt::analysis {

// People units of a population slot of P PU (one unit is 50,000 people), by the first band whose
// test P meets: 150 -> 150, 400 -> 800, 800 -> 8,000, 1600 -> 80,000.
double peopleUnits(double P);
inline constexpr double kUnitsPerBillion = 20000;

// A population total as both analyses keep it: a whole number rounded (half to even) after each
// slot is added, in PU or in people units.
struct PopulationTotal {
    bool people = false;
    int32_t total = 0;
    void add(double P);
    // PU, or billions of people.
    double shown() const { return people ? total / kUnitsPerBillion : total; }
};
inline const char* populationHeader(bool people) { return people ? "Total Pop (Billions)" : "Total Pop (PU)"; }

// A whole-number total of hull spaces rounded (half to even) after each addition.
int32_t addRounded(int32_t total, double value);

struct RaceEntry {
    RaceId RaceID;
    std::string Title;
};
// Every race of the current game by title (the sector analysis lists them all).
std::vector<RaceEntry> gameRaces();
inline constexpr const char* kAskPopulationInPU =
    "Would you like to see the population in PU (yes) or actual people (no)?";
inline constexpr const char* kSectorsRefused = "You are not authorised to view the sector income for this race";

// --- Race comparison ---
struct CompareRow {
    RaceId RaceID;
    std::string RaceName;
    double TechLevel = 0;
    int systems = 0;  // distinct systems where it holds a population slot
    int worlds = 0;   // population slots it holds
    double production = 0, occupation = 0, trade = 0;
    double total() const;  // the sum of the three as shown, as the ledger adds them
    double population = 0;  // PU or billions
    int ships = 0;           // space stations left out
    int32_t hullSpaces = 0;
};
// The charted races (ChartShow 1) of the current game that have a ledger row, in name order.
std::vector<CompareRow> raceComparison(bool people);

// --- Sector figures ---
struct SectorRow {
    int32_t SectorID = 0;
    std::string name;
    int systems = 0;  // shown empty when 0
    int inhabitedSystems = 0;
    int worlds = 0;
    double production = 0;   // shown to one decimal
    double occupation = 0;
    double trade = 0;
    double totalIncome = 0;
    double population = 0;   // PU or billions
    int ships = 0;
    int32_t hullSpaces = 0;  // space stations left out
    double maintenance = 0;  // ships, the sector's ground forces, then its share of the fund upkeep
    float research = 0;      // its own research, then its share of what no sector accounts for
    double cfn = 0;
    double construction = 0;
    double available = 0;
};
struct SectorFigures {
    std::vector<SectorRow> rows;  // by sector name
    double outsideMaintenance = 0;
};
// What the race pays and earns as a whole, shared out between its sectors.
struct RaceShares {
    double fundUpkeep = 0;  // F: 0.15 x (missile fund + fighter fund)
    double trade = 0;       // T
    float research = 0;     // EconomicTurns.Research
};
// The second pass over rows holding their own figures: the shares and the totals, each read back as
// shown (one decimal). A zero total production or maintenance shares nothing out.
void shareOut(std::vector<SectorRow>& rows, const RaceShares& race);
SectorFigures sectorFigures(const RaceAccess& access, RaceId raceID, bool people);

// The analysis grids' sort on a double click: the column sorted last inverts the direction flag,
// another column sets it; with the flag on a text column sorts A to Z and a numeric column
// largest first, with it off the other way round.
struct AnalysisSort {
    int lastColumn = 0;
    bool flag = false;
    // The order for a double click on `column`; `ascending` is set for it.
    void clicked(int column, bool textColumn, bool& ascending);
};

// One decimal as the grids show it, and that value read back.
double shownOneDecimal(double v);

}  // namespace vt::analysis

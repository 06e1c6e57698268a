#pragma once
// The population grid of a race: one row per population slot of its planets and moons, with the
// figures the grid shows, the race's totals, the grid's sort orders and the race's saved sort.
// A slot's production (GPV) is the month's own rule, `slotValue`, so the grid shows what the
// month credits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "economy/popfigures.h"

namespace vt::economy {

enum class NameColour { Default, Red, Blue };

// The columns of the grid, in order.
enum PopColumn : int {
    kPopSystem, kPopBody, kPopEnvironment, kPopMinContent, kPopType, kPopPopulation, kPopValue, kPopIU, kPopBelts, kPopGPV,
    kPopMaxPop, kPopGrowth, kPopBonus, kPopBodyType, kPopColumns
};
extern const char* const kPopHeadings[kPopColumns];

struct PopulationRow {
    std::string cells[kPopColumns];  // the texts as shown; the last is "P", "P2", "M" or "M2"
    int32_t bodyID = 0;              // PlanetID or MoonID
    double pu = 0, gpv = 0;
    bool counted = false;            // neither occupied nor amalgamated: the GPV is the race's production
    bool hidden = false;             // a first-slot planet of another type than T or ST while only those are shown
    NameColour colour = NameColour::Default;
    SystemId systemID;
    RaceId occupier, amalgamated;
};

struct PopulationGrid {
    std::vector<PopulationRow> rows;  // in descending GPV order
    double production = 0;            // "Empire Production"
    long long population = 0;         // "Empire Population"
    std::string productionText() const;
    std::string populationText() const;
};

// Every population of the race in a system it has surveyed: planets always (first-slot planets of
// other types than T and ST hidden when `tstOnly`), moons and asteroid colonies as rows only when
// `showMoons`, but counted in the totals either way. The population total is rounded half to
// even after each slot, the production total summed exactly.
PopulationGrid populationGrid(const RaceAccess& access, RaceId raceID, bool showMoons, bool tstOnly);

// The totals over every population of the race, surveyed or not, and the figures of the one
// population named by its slot code and body, when the race holds it.
struct PopulationUpdate {
    std::optional<PopulationRow> row;
    double production = 0;
    long long population = 0;
};
PopulationUpdate populationRowUpdate(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID);
// A shown row after an update: the name's colour, "Pop Type", "Population", "IU", "GPV", "Growth
// PTU" and "Bonus PTU" (and the figures behind them) from the fresh row; the system, body, the
// environment, mineral and belt cells, "Max Pop" and the slot code stay as the last fill showed
// them (the update reads populations without the race's survey names).
void applyPopulationUpdate(PopulationRow& shown, const PopulationRow& fresh);

// Sorts the rows by a column: `natural` puts names from A (columns 0 to 4, case-sensitive) and
// figures from the largest (5 to 12) first; false reverses. Other columns leave the order. Equal
// rows keep their order.
void sortPopulationRows(std::vector<PopulationRow>& rows, int column, bool natural);

// The race's own sort, stored with it and applied whenever its populations are shown (column 0
// included); none when never saved.
// The column SaveSortType is given when no column was sorted since the window opened: it stores
// no sort, so the rows stay in GPV order.
inline constexpr int kNoSortMade = -1;
// The column a sort is stored for: none, or one the rows sort by (the slot code's is not shown).
inline constexpr NumberField kSortColumnField{"Sort column", kNoSortMade, kPopBonus, true};

struct SaveSortType {
    static constexpr const char* command = "economy.saveSortType";
    static inline const char* const noRace = kNoRaceRecord;
    RaceAccess access;
    RaceId raceID;
    Typed<kSortColumnField, int> column = 0;  // kNoSortMade: none
    bool natural = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(column); }
    void apply();
};
std::optional<std::pair<int, bool>> savedSort(const RaceAccess& access, RaceId raceID);

}  // namespace vt::economy

#pragma once
// The cells of the system window's planet and moon grids as plain functions: what a viewing race
// sees of a body, given what it has probed and surveyed. Both layouts call them; they differ
// only where the layout says so (SystemLayout).
#include <cstdint>
#include <string>
#include <vector>

#include "universe/generation.h"
#include "row/ids.h"

namespace vt {

// The population in PU as the number of inhabitants: "7.5m", "2.20b". `astPop` marks a sum over
// moons or asteroid colonies, which is not converted by the population bands.
std::string ActualPop(double totalPU, bool astPop);

// The row colour of a grid as red + 256 × green + 65536 × blue; kNoColour leaves the row as it is.
inline constexpr int32_t kNoColour = -1;
inline constexpr int32_t kSuitableColour = 0xFF0000;  // blue
inline constexpr int32_t kHostileColour = 0xFF7700;   // light blue

struct EnvironmentCell {
    std::string text;
    int32_t colour = kNoColour;
};

// The Environment column: the environment's own description and colour, or for environment 1
// the viewing race's habitability word ("Benign", "Harsh", "Compatible", "Hostile"). `raceHI`
// holds the race's entries 0 to 11 (entry 0: ST worlds; entry k: T worlds of index k).
EnvironmentCell environmentCell(const std::string& type, EnvValueId envValueID, const std::string& envDescription,
                                int32_t envColour, int habIndex, bool habitableSurveyed, const long raceHI[12],
                                int hiMode);

// Which population slot a planet's grid row shows: 0 none, 1 the first, 2 the second (the larger
// of two; the first on a tie).
int shownSlot(RaceId raceID, double population, RaceId raceID2, double population2);

// A planet as the grid needs it, read in one row.
struct PlanetFacts {
    PlanetId PlanetID;
    std::string name;  // the viewing race's name for it, else its own
    std::string Type;
    double Distance = 0, TwinDistance = 0, Radian = 0, TwinRadian = 0;
    int32_t NumMoons = 0;
    int HabIndex = 0;
    RaceId RaceID, RaceID2;
    double Population = 0, Population2 = 0;
    std::string raceName, raceName2;  // RaceName of RaceID / RaceID2; empty when the row is missing
    double moonTotal = 0;             // Population + Population2 over its moons or asteroid colonies
    EnvValueId EnvValueID;
    std::string envDescription;
    int32_t envColour = 0;
    std::string minDescription;
    double envValue = 0, minValue = 0;
};

// What the viewing race knows of the star's bodies, and how the window shows them.
struct BodyView {
    SystemLayout layout = SystemLayout::Full;
    bool companion = false;
    bool probed = false;
    bool habitableSurveyed = false, nonHabitableSurveyed = false, asteroidsSurveyed = false;
    bool spaceMaster = false;
    bool actualPop = false;  // "Show Actual Pop" (full-size layout only)
};

struct GridCells {
    std::vector<std::string> cells;
    int32_t colour = kNoColour;
    std::string toolTip;
};

// The twelve cells of a planet row (Name ... Moons, ID) and its colour.
GridCells planetCells(const PlanetFacts& p, const BodyView& v, const long raceHI[12], int hiMode);
// The planet's key for the moon grid: its PlanetID when it has moons or is an asteroid belt.
PlanetId moonListKey(const PlanetFacts& p);

struct MoonFacts {
    MoonId MoonID;
    std::string name, Type;
    double Distance = 0, Radian = 0;
    RaceId RaceID;
    std::string raceName;  // empty when the race row is missing
    double Population = 0, Population2 = 0;
    std::string envDescription, minDescription;
    double envValue = 0, minValue = 0;
};

// The ten cells of a moon row. `roll` is the one-in-a-thousand roll of the primary grid's moon
// listing: at 1000 a tooltip jokes about the moon, the cells stay true.
GridCells moonCells(const MoonFacts& m, const BodyView& v, int roll);

// Rows of a star's planets as the viewing race knows them, with the race's names, the shown
// slot's race and the moon totals read in one query.
std::vector<PlanetFacts> readPlanetFacts(StarId starID, RaceId viewerRaceID);
std::vector<MoonFacts> readMoonFacts(PlanetId planetID, RaceId viewerRaceID);

// The viewing race's figures of a system: its population there (occupied and amalgamated slots
// included), its production income and its occupation income.
struct SystemIncomes {
    double population = 0, production = 0, occupation = 0;
};
SystemIncomes systemIncomes(SystemId systemID, RaceId raceID);

}  // namespace vt

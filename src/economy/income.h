#pragma once
// Production and occupation income of the populations of a star system.
//
// A population slot is one of the two populations a planet or moon holds. Its production value
// is built step by step in single precision (each step worked in double and stored as a float),
// as the stored incomes have always been reckoned.
#include <cstdint>
#include <functional>
#include <vector>

namespace vt::month {
class Readings;
}

namespace vt::economy {

// What a race's industry is reckoned with: its tech level and its government's multipliers.
struct Industry {
    int32_t techLevel = 0;
    bool hasGovType = false;  // without a government row no size band applies
    double IM = 0, MedIM = 0, LargeIM = 0, VLargeIM = 0;
};

// The body a slot stands on: environment and mineral values, the system's asteroid belts.
struct Body {
    double envValue = 0, minValue = 0;
    int32_t asteroidBelts = 0;
    bool moon = false;
};

enum class Band { BySize, IMOnly };

// The production value of one slot of `pu` population and `iu` industry, each stage held at a
// Single's largest (core/heldfigures.h; the month's report names `systemID` when given).
float slotValue(const Body& body, double pu, double iu, const Industry& race, bool fractionalPUOff,
                Band band = Band::BySize, int32_t systemID = 0);

Industry readIndustry(RaceId raceID);
// The same for a race not (or not yet) stored as it is: its tech level and government.
Industry industryOf(int32_t techLevel, GovTypeId govTypeID);

// The race's production income in the system; `totalPopulation` receives the population of every
// slot counted for it (occupied ones too). 0 without a survey row of the race for the system.
double CalculateSystemIncome(SystemId systemID, RaceId raceID, double& totalPopulation);
double CalculateSystemOccupationIncome(SystemId systemID, RaceId raceID);
// The figures last stored for the race and the system; 0 without a survey row.
double GetSystemIncome(SystemId systemID, RaceId raceID);
double GetSystemOccupationIncome(SystemId systemID, RaceId raceID);

// Stores every race's production and occupation income of every system it knows, for the races
// of the current game. A figure that fell to 0 is stored as 0, so a lost system stops feeding the
// supply network. Reads every population once and writes only the figures that changed.
void UpdateSystemIncomes();

// The month's production and occupation income of every race of the current game that is no
// placeholder, booked in its ledger with the research payment it brings, the start-up modifier
// paid and the income of the coming month's turn report. Each slot is reckoned by `slotValue`
// with its own race's industry and credited to its race, its occupier or the race it was
// amalgamated into; R'Uzor races earn from their factory ships instead. Once a month.
void UpdateTurnIncome();
// The month's production step: UpdateTurnIncome, then UpdateSystemIncomes, with the populations
// and the survey rows read once for both. With the month's readings, its reading of the survey
// rows, the incomes written put into it, is kept there for the supply networks and the survey
// exchange.
void UpdateMonthIncomes(month::Readings* readings = nullptr);

}  // namespace vt::economy

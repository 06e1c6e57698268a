#pragma once
// A race's money outside its systems: freight network income, research payments, the income
// and trade figures of the relations window, and the populations of whole races.
#include <cstdint>
#include <string>

namespace vt::economy {

// The freight network's income from a race's Government Pool: its holds earn 1 MCr and its
// quarters 1.5 MCr each, less half of what the whole capacity has beyond twice the base, counted
// only as far as the room the race's freight tasks leave idle. The one rule of the month's end
// and of the figure kept during the month.
double freightPoolIncome(double base, double extraH, double extraQ, double govtH, double govtQ, double holdsUsed,
                         double quartersUsed);

// Stores the race's freight network income of the month in its ledger row (none without a row)
// and refreshes the economics window when it is open.
void CalculateCFNIncome(int32_t raceID);
// The freight-capable items and craft of the race in the system: system items, and craft on
// ships without engines of the race's fleets there.
int32_t CountSystemCFNItems(int32_t raceID, int32_t systemID);

// Records the full cost of every tech system being researched as paid (never lowering it), for
// the races of the current game that are not the default placeholders.
void UpdateTechResearchPayment();

double GetRaceIncome(int32_t raceID);
// The trade income between the two races as display text: "0" without a trade agreement, else a
// tenth of the smaller income with one decimal.
std::string GetTradeIncome(double raceIncome, int32_t raceID, int32_t otherRaceID);

// The race's total population, rounded to a whole number after each slot.
int32_t CalculatePopulation(int32_t raceID);
// Gives every population of the giving race in the current game to the receiving race and
// merges the two slots of each world that the receiving race then holds twice.
void ChangePopulations(int32_t givingRaceID, int32_t receivingRaceID);

}  // namespace vt::economy

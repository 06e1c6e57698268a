#pragma once
// A race's money outside its systems: freight network income, research payments and the
// populations of whole races (the income and trade figures come from the relations of races).
#include <cstdint>
#include <string>
#include <vector>

#include "races/relationsgrid.h"

namespace vt::economy {

// The freight network's income from a race's Government Pool: its holds earn 1 MCr and its
// quarters 1.5 MCr each, less half of what the whole capacity has beyond twice the base, counted
// only as far as the room the race's freight tasks leave idle. The one rule of the month's end
// and of the figure kept during the month.
double freightPoolIncome(double base, double extraH, double extraQ, double govtH, double govtQ, double holdsUsed,
                         double quartersUsed);

// Stores the race's freight network income of the month in its ledger row (none without a row).
// An open economics window shows it again from the change notice, after the commit.
void CalculateCFNIncome(RaceId raceID);
// The freight-capable items and craft of the race in the system: system items, and craft on
// ships without engines of the race's fleets there.
int32_t CountSystemCFNItems(RaceId raceID, SystemId systemID);

// Records the full cost of every tech system being researched as paid (never lowering it), for
// the races of the current game that are not the default placeholders. Gives a line for the
// month's report for each research whose system or type is missing.
inline const char* kPaymentSystemOrTypeMissing = "Error in UpdateTechResearchPayment. System or type not found.";
std::vector<std::string> UpdateTechResearchPayment();

// The income and trade figures belong to the relations of races, which come before economy.
using relations::GetRaceIncome;
using relations::GetTradeIncome;

// The race's total population, rounded to a whole number after each slot.
int32_t CalculatePopulation(RaceId raceID);
// Gives every population of the giving race in the current game to the receiving race and
// merges the two slots of each world that the receiving race then holds twice.
void ChangePopulations(RaceId givingRaceID, RaceId receivingRaceID);

}  // namespace vt::economy

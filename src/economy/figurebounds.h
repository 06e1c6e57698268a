#pragma once
// How large a figure may grow where the month works further figures from it. Past these bounds a
// figure the month stores would be infinite (or no number at all), so the commands that take such
// a value refuse it, each with its own sentence naming the figure that would not hold.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/numbers.h"
#include "economy/income.h"
#include "row/ids.h"

namespace vt {

// A ledger line: the ledger's totals add up a dozen lines a side and their difference becomes the
// next month's starting balance, so each line keeps within a 32nd of the largest figure (a
// figure a box shows as it is).
inline constexpr double kLargestLedgerLine = 5e306;
static_assert(kLargestLedgerLine <= kLargestShownFigure / 32);
inline bool ledgerLineHolds(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestLedgerLine; }

}  // namespace vt

namespace vt::economy {

// The month works production and growth in single precision.
inline constexpr double kLargestSingle = std::numeric_limits<float>::max();

// The largest factor the month's growth multiplies a population by: the largest of the rates
// (1 + percent / 100) as the government's growth modifier scales it, and never below 1.
inline double growthFactor(double high, double medium, double low, double growthMod) {
    double f = 1;
    for (double rate : {high, medium, low}) f = std::max(f, std::fabs(1.0 + (rate - 1.0) * growthMod));
    return f;
}
// The game's growth factor (its three rates) for a race of government `govTypeID` (none: 1).
double gameGrowthFactor(GovTypeId govTypeID);
// A population the month grows by `factor` stays a figure.
inline bool growthHolds(double population, double factor) { return std::fabs(population * factor) <= kLargestSingle; }

// The largest population one slot may hold for a race of `industry` on `body` whose growth
// multiplies it by up to `factor`: its production, worked step by step in single precision, and
// its grown population stay numbers. Every population up to it breaks nothing. It is a figure a
// box shows as it is, so a referee can type the bound a message names.
double largestPopulation(const Body& body, const Industry& industry, double factor);

// The same for a stored planet or moon (`moon` tells which `bodyID` names) and a stored race, with
// the current game's growth rates. A body without its environment or mineral rows earns nothing
// but still grows; a slot of no stored race is neither worked nor grown (the largest figure).
double largestPopulation(bool moon, int32_t bodyID, RaceId raceID);

// "Population 1 can be at most 1.2e+38 on this body: above it its month's production would be
// larger than a figure can hold", for the field named `name`.
std::string populationRefusal(const char* name, double largest);

}  // namespace vt::economy

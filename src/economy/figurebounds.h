#pragma once
// How large a figure may grow where the month works further figures from it. Past these bounds a
// figure the month stores would be infinite (or no number at all), so the commands that take such
// a value refuse it, each with its own sentence naming the figure that would not hold.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/numbers.h"
#include "economy/income.h"
#include "row/ids.h"

namespace vt::economy {

// A ledger line: the ledger's totals add up a dozen lines a side and their difference becomes the
// next month's starting balance, so each line keeps within a 32nd of the largest figure.
inline constexpr double kLargestLedgerLine = kLargestShownFigure / 32;
inline bool ledgerLineHolds(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestLedgerLine; }

// The month works production and growth in single precision.
inline constexpr double kLargestSingle = std::numeric_limits<float>::max();

// The largest factor the month's growth multiplies a population by: the largest of the rates
// (1 + percent / 100) as the government's growth modifier scales it, and never below 1.
double growthFactor(double high, double medium, double low, double growthMod);

// The largest population one slot may hold for a race of `industry` on `body` whose growth
// multiplies it by up to `factor`: its production, worked step by step in single precision, and
// its grown population stay numbers, the grown one within what the growth month's rounding to a
// tenth holds (a 32-bit whole number of tenths). Every population up to it breaks nothing.
double largestPopulation(const Body& body, const Industry& industry, double factor);

// The same for a stored planet or moon (`moon` tells which `bodyID` names) and a stored race, with
// the current game's growth rates; the largest figure when the body or race is not found, as the
// month then works nothing from the slot.
double largestPopulation(bool moon, int32_t bodyID, RaceId raceID);

// "Population 1 can be at most 1.2e+38 on this body: above it its month's production would be
// larger than a figure can hold", for the field named `name`.
std::string populationRefusal(const char* name, double largest);

}  // namespace vt::economy

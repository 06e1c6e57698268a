#pragma once
// Buying industrial units for many populations of a race at once: every population of the race
// that is neither occupied nor amalgamated, planets and moons, both slots. A population's IU cap
// is the whole part of half its PU; an IU costs 30 MCr, booked as the race's industry of the
// month except on its starting turn. Windows run these inside one action, so the populations and
// the ledger change together.
#include <cstdint>

namespace vt::economy {

inline constexpr double kIUPrice = 30;
inline const char* kNoSelectedRace = "No selected race";
inline const char* kMaxoutQuestion = "Are you sure you want to buy maximum IU for all populations";
inline const char* kPurchaseTitle = "Purchase of IU";
inline const char* kMaxoutCostTitle = "Maxout IU Cost";

// "Maxout Empire": after the question, raises every population below its cap to it (IU are never
// lowered), books the price and tells "New IU Added: ..."; the IU added (0 when refused).
long long MaxoutEmpire(int32_t raceID);
// "Maxout Empire Cost": tells what Maxout Empire would add and cost, changing nothing.
long long MaxoutEmpireCost(int32_t raceID);

}  // namespace vt::economy

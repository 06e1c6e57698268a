#pragma once
// Buying industrial units for many populations of a race at once: every population of the race
// that is neither occupied nor amalgamated, planets and moons, both slots, in the whole empire,
// in the systems with enough asteroid belts, or in one system. A population's IU cap is the whole
// part of half its PU; an IU costs 30 MCr, booked as the race's industry of the month except on
// its starting turn. Windows run these inside one action, so the populations and the ledger
// change together. Each command gives the IU count it bought (or would buy), or nothing when it
// stopped before reading a population (no race, a refusal, a cancelled question).
#include <cstdint>
#include <optional>
#include <string>

#include "core/numberbox.h"
#include "core/access.h"

namespace vt::economy {

// Each command below refuses, buying nothing, unless `access` covers the race.

inline constexpr double kIUPrice = 30;
inline const char* kNoSelectedRace = "No selected race";
inline const char* kMaxoutQuestion = "Are you sure you want to buy maximum IU for all populations";
inline const char* kPurchaseTitle = "Purchase of IU";
inline const char* kSaleTitle = "Sale of IU";
inline const char* kMaxoutCostTitle = "Maxout IU Cost";
inline const char* kPercentPrompt = "Please select percentage of PU (Maximum 50%)";
inline const NumberField kPercentField{"IU percentage", 0, 50, false};
inline const NumberField kBeltsField{"Number of asteroid belts", 0, 1000, true};
inline const char* kBeltsPrompt = "Enter number of asteroid belts";
inline const char* kBeltsTitle = "Asteroid Belts";
inline const char* kNoSystemFound = "ERROR: No system found";
inline const char* kSystemCostTitle = "Maxout System IU Cost";

// "Maxout Empire": after the question, raises every population below its cap to it (IU are never
// lowered), books the price and tells "New IU Added: ...".
std::optional<long long> MaxoutEmpire(const RaceAccess& access, RaceId raceID);
// "Maxout Empire Cost": tells what Maxout Empire would add and cost, changing nothing.
std::optional<long long> MaxoutEmpireCost(const RaceAccess& access, RaceId raceID);

// "Set to Percentage": asks for a percentage (0 to 50) and sets every population's IU to that
// share of its PU, buying or selling; the net price is booked. Its cost twin tells the same.
std::optional<long long> SetToPercentage(const RaceAccess& access, RaceId raceID);
std::optional<long long> PercentageCost(const RaceAccess& access, RaceId raceID);

// "Buy per Ast. belts": asks for a belt count and, after the question, raises the populations in
// systems with at least that many asteroid belts to their cap. Its cost twin tells the same.
std::optional<long long> BuyPerBelts(const RaceAccess& access, RaceId raceID);
std::optional<long long> BeltsCost(const RaceAccess& access, RaceId raceID);

// "Maxout System": the populations in the system of the body (slot code "P", "P2", "M", "M2")
// raised to their cap after the question naming the system. Its cost twin tells the same.
std::optional<long long> MaxoutSystem(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID, const std::string& systemName);
std::optional<long long> MaxoutSystemCost(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID);

}  // namespace vt::economy

#pragma once
// Buying industrial units for many populations of a race at once: every population of the race
// that is neither occupied nor amalgamated, planets and moons, both slots, in the whole empire,
// in the systems with enough asteroid belts, or in one system. A population's IU cap is the whole
// part of half its PU; an IU costs 30 MCr, booked as the race's industry of the month except on
// its starting turn. The purchases are commands (the window asks their questions and numbers
// first); their cost twins are reads that change nothing.
#include <cstdint>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/numberbox.h"
#include "economy/popfigures.h"  // kPopulationsRefused

namespace vt::economy {

// The purchases refuse, and the cost reads raise a refusal, unless `access` covers the race.

inline constexpr double kIUPrice = 30;
inline const char* kNoSelectedRace = "No selected race";
inline const char* kMaxoutQuestion = "Are you sure you want to buy maximum IU for all populations";
inline const char* kPurchaseTitle = "Purchase of IU";
inline const char* kSaleTitle = "Sale of IU";
inline const char* kMaxoutCostTitle = "Maxout IU Cost";
inline const char* kPercentPrompt = "Please select percentage of PU (Maximum 50%)";
inline constexpr NumberField kPercentField{"IU percentage", 0, 50, false};
// Any 32-bit threshold: a negative one takes every system, one above every belt count none.
inline constexpr NumberField kBeltsField{"Number of asteroid belts", -2147483648.0, 2147483647, true};
inline const char* kBeltsPrompt = "Enter number of asteroid belts";
inline const char* kBeltsTitle = "Asteroid Belts";
inline const char* kNoSystemFound = "ERROR: No system found";
inline const char* kSystemCostTitle = "Maxout System IU Cost";

// Which populations take part: the whole empire, those in systems with at least `belts` asteroid
// belts, or those in the system of one listed body (slot code "P", "P2", "M", "M2"; its system's
// name as the row shows it, for the question).
struct IUScope {
    enum Kind { Empire, Belts, System } kind = Empire;
    long long belts = 0;
    std::string bodyType;
    BodyId body;  // its planet or its moon, as bodyType says
    std::string systemName;
};

// What a purchase or a cost read tells, under its title.
struct IUTold {
    std::string text, title;
};

// "Maxout Empire", "Buy per Ast. belts", "Maxout System": raises every population of the scope
// below its cap to it (IU are never lowered) and books the price. Asked first: question().
struct MaxoutIU {
    static constexpr const char* command = "economy.maxoutIU";
    static constexpr const char* notCovered = kPopulationsRefused;
    RaceAccess access;
    RaceId raceID;
    IUScope scope;
    long long bought = 0;  // set by apply
    NamedRows rows() const { return NamedRows().subject(raceID).body(scope.kind == IUScope::System ? scope.body : BodyId(), Role::Known); }
    CommandRefusal check() const;
    void apply();
    std::string question() const;
    IUTold told() const;  // "New IU Added: ..."
};

// "Set to Percentage": sets every population's IU to `percentage` (0 to 50, kPercentField) of its
// PU, buying or selling; the net price is booked.
struct SetIUPercentage {
    static constexpr const char* command = "economy.setIUPercentage";
    static constexpr const char* notCovered = kPopulationsRefused;
    RaceAccess access;
    RaceId raceID;
    Typed<kPercentField> percentage = 0;
    long long change = 0;  // set by apply: bought (above 0) or sold (below)
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(percentage); }
    CommandRefusal check() const;
    void apply();
    IUTold told() const;  // "New IU Added: ..." or "IU Sold: ..."
};

// The cost twins: what the purchase would add and cost, changing nothing; a refusal (no race, no
// population, no system) instead of the figures.
struct IUCost {
    CommandRefusal refusal;
    long long count = 0;
    IUTold told;
};
IUCost maxoutCost(const RaceAccess& access, RaceId raceID, const IUScope& scope);
IUCost percentageCost(const RaceAccess& access, RaceId raceID, double percentage);

}  // namespace vt::economy

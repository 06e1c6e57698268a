#include "economy/iupurchase.h"
#include "core/text.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/action.h"
#include "economy/popfigures.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/shorthand.h"
#include "economy/occupation.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// The four passes: planets and moons, each slot, the race's own populations neither occupied nor
// amalgamated.
struct IUSlot {
    bool moon;
    const char *table, *race, *pu, *iu, *occupier, *amalgamated;
};
constexpr IUSlot kIUSlots[] = {
    {false, "Planet", "RaceID", "Population", "IU", "OccupyingRaceID", "AmalgamatedRaceID"},
    {false, "Planet", "RaceID2", "Population2", "IU2", "OccupyingRaceID2", "AmalgamatedRaceID2"},
    {true, "Moon", "RaceID", "Population", "IU", "OccupyingRaceID", "AmalgamatedRaceID"},
    {true, "Moon", "RaceID2", "Population2", "IU2", "OccupyingRaceID2", "AmalgamatedRaceID2"},
};

// Which systems take part: every one, those with enough belts, or one.
struct Scope {
    enum Kind { Empire, Belts, System } kind = Empire;
    long long value = 0;
};

// Each population looks up its own system (by key), so no system table is scanned.
std::string scopeCondition(const IUSlot& s, const Scope& scope) {
    if (scope.kind == Scope::Empire) return "";
    const std::string test = scope.kind == Scope::Belts ? "sy.AsteroidBelts >= ?" : "sy.SystemID = ?";
    return s.moon ? " AND EXISTS (SELECT 1 FROM Planet p JOIN Star st ON st.StarID = p.StarID JOIN System sy ON sy.SystemID = st.SystemID"
                    " WHERE p.PlanetID = Moon.PlanetID AND " + test + ")"
                  : " AND EXISTS (SELECT 1 FROM Star st JOIN System sy ON sy.SystemID = st.SystemID WHERE st.StarID = Planet.StarID AND " + test + ")";
}

Params scopeParams(RaceId raceID, const Scope& scope) {
    Params p{L(raceID.value())};
    if (scope.kind != Scope::Empire) p.push_back(L(scope.value));
    return p;
}

std::string eligible(const IUSlot& s, const Scope& scope) {
    return std::string(" WHERE ") + s.race + " = ? AND " + s.occupier + " = 0 AND " + s.amalgamated + " = 0" + scopeCondition(s, scope);
}

std::string cap(const IUSlot& s) { return std::string("CAST(") + s.pu + " / 2 AS INTEGER)"; }

long long shortfall(RaceId raceID, const Scope& scope) {
    long long count = 0;
    for (const IUSlot& s : kIUSlots)
        count += db().scalar(std::string("SELECT COALESCE(SUM(") + cap(s) + " - " + s.iu + "), 0) FROM " + s.table + eligible(s, scope) +
                                 " AND " + s.iu + " < " + cap(s),
                             scopeParams(raceID, scope))
                     .toLongOr(0);
    return count;
}

void raiseToCap(RaceId raceID, const Scope& scope) {
    for (const IUSlot& s : kIUSlots)
        db().execute(std::string("UPDATE ") + s.table + " SET " + s.iu + " = " + cap(s) + eligible(s, scope) + " AND " + s.iu + " < " + cap(s),
                     scopeParams(raceID, scope));
}

// Bought IU are the month's industry, sold ones lower it; nothing is booked on the race's
// starting turn, when IU are placed free, nor for a count of 0.
void book(RaceId raceID, long long count) {
    if (count == 0) return;
    db().execute("UPDATE EconomicTurns SET Industry = Industry + ? WHERE RaceID = ? AND StartingTurn = 0",
                 {static_cast<double>(count) * kIUPrice, L(raceID.value())});
}

std::string costText(long long count) {
    return std::to_string(count) + "   Total Cost: " + std::to_string(count * static_cast<long long>(kIUPrice)) + " Mcr";
}

void tellPurchase(long long count) { dialogs().message("New IU Added: " + costText(count), kPurchaseTitle); }

void tellPurchaseOrSale(long long count) {
    if (count > 0) tellPurchase(count);
    else
        dialogs().message("IU Sold: " + std::to_string(-count) + "   Total Credit: " + std::to_string(-count * static_cast<long long>(kIUPrice)) + " Mcr",
                          kSaleTitle);
}

bool raceChosen(const RaceAccess& access, RaceId raceID) {
    if (!raceID) {
        dialogs().message(kNoSelectedRace);
        return false;
    }
    access.require(raceID, kPopulationsRefused);
    return true;
}

// The percentage asked for, 0 to 50; nothing when cancelled or refused.
std::optional<double> askPercentage() { return askNumber(kPercentPrompt, "", kPercentField); }

// The target of a population at the percentage: the whole part of PU x percentage / 100, worked
// so that a product that is whole in decimals stays whole (1 % of 100 PU is 1 IU).
std::string target(const IUSlot& s) { return std::string("CAST(") + s.pu + " * ? / 100.0 + 1e-9 AS INTEGER)"; }

long long percentageChange(RaceId raceID, double pct) {
    long long count = 0;
    for (const IUSlot& s : kIUSlots)
        count += db().scalar(std::string("SELECT COALESCE(SUM(") + target(s) + " - " + s.iu + "), 0) FROM " + s.table + eligible(s, {}),
                             {pct, L(raceID.value())})
                     .toLongOr(0);
    return count;
}

std::optional<long long> askBelts() {
    const auto belts = askNumber(kBeltsPrompt, kBeltsTitle, kBeltsField);
    if (!belts) return std::nullopt;
    return static_cast<long long>(*belts);
}

std::optional<long long> systemOf(const std::string& bodyType, int32_t bodyID) {
    const bool planet = bodyType == "P" || bodyType == "P2";
    const Variant v = db().scalar(planet ? "SELECT st.SystemID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE p.PlanetID = ?"
                                         : "SELECT st.SystemID FROM Moon m JOIN Planet p ON p.PlanetID = m.PlanetID"
                                           " JOIN Star st ON st.StarID = p.StarID WHERE m.MoonID = ?",
                                  {L(bodyID)});
    if (v.isEmpty()) return std::nullopt;
    return v.toLongOr(0);
}

}  // namespace

std::optional<long long> MaxoutEmpire(const RaceAccess& access, RaceId raceID) {
    if (!raceChosen(access, raceID)) return std::nullopt;
    if (!dialogs().yesNo(kMaxoutQuestion)) return std::nullopt;
    const long long count = shortfall(raceID, {});
    raiseToCap(raceID, {});
    book(raceID, count);
    tellPurchase(count);
    return count;
}

std::optional<long long> MaxoutEmpireCost(const RaceAccess& access, RaceId raceID) {
    if (!raceChosen(access, raceID)) return std::nullopt;
    const long long count = shortfall(raceID, {});
    dialogs().message("Total IU required to maxout all populations: " + costText(count), kMaxoutCostTitle);
    return count;
}

std::optional<long long> SetToPercentage(const RaceAccess& access, RaceId raceID) {
    if (!raceChosen(access, raceID)) return std::nullopt;
    const auto pct = askPercentage();
    if (!pct) return std::nullopt;
    const long long count = percentageChange(raceID, *pct);
    for (const IUSlot& s : kIUSlots)
        db().execute(std::string("UPDATE ") + s.table + " SET " + s.iu + " = " + target(s) + eligible(s, {}) + " AND " + s.iu + " <> " + target(s),
                     {*pct, L(raceID.value()), *pct});
    book(raceID, count);
    tellPurchaseOrSale(count);
    return count;
}

std::optional<long long> PercentageCost(const RaceAccess& access, RaceId raceID) {
    if (!raceChosen(access, raceID)) return std::nullopt;
    const auto pct = askPercentage();
    if (!pct) return std::nullopt;
    const long long count = percentageChange(raceID, *pct);
    tellPurchaseOrSale(count);
    return count;
}

std::optional<long long> BuyPerBelts(const RaceAccess& access, RaceId raceID) {
    if (!raceChosen(access, raceID)) return std::nullopt;
    const auto typed = askBelts();
    if (!typed) return std::nullopt;
    const long long belts = *typed;
    if (!dialogs().yesNo("Are you sure you want to buy maximum IU for all populations in system with " + std::to_string(belts) +
                         " or more asteroid belts?"))
        return std::nullopt;
    const Scope scope{Scope::Belts, belts};
    const long long count = shortfall(raceID, scope);
    raiseToCap(raceID, scope);
    book(raceID, count);
    tellPurchase(count);
    return count;
}

std::optional<long long> BeltsCost(const RaceAccess& access, RaceId raceID) {
    if (!raceChosen(access, raceID)) return std::nullopt;
    const auto typed = askBelts();
    if (!typed) return std::nullopt;
    const long long belts = *typed;
    const long long count = shortfall(raceID, {Scope::Belts, belts});
    dialogs().message("Number of IU required to maxout IU in systems with " + std::to_string(belts) + " or more asteroid belts: " + costText(count));
    return count;
}

std::optional<long long> MaxoutSystem(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID, const std::string& systemName) {
    if (!raceChosen(access, raceID)) return std::nullopt;
    if (bodyID == 0) {
        dialogs().message(kNoPopulationSelected);
        return std::nullopt;
    }
    if (!dialogs().yesNo("Are you sure you want to buy maximum IU for all populations in " + theSystem(systemName))) return std::nullopt;
    const auto system = systemOf(bodyType, bodyID);
    if (!system) {
        dialogs().message(kNoSystemFound);
        return std::nullopt;
    }
    const Scope scope{Scope::System, *system};
    const long long count = shortfall(raceID, scope);
    raiseToCap(raceID, scope);
    book(raceID, count);
    tellPurchase(count);
    return count;
}

std::optional<long long> MaxoutSystemCost(const RaceAccess& access, RaceId raceID, const std::string& bodyType, int32_t bodyID) {
    if (!raceChosen(access, raceID)) return std::nullopt;
    if (bodyID == 0) {
        dialogs().message(kNoPopulationSelected);
        return std::nullopt;
    }
    const auto system = systemOf(bodyType, bodyID);
    if (!system) {
        dialogs().message(kNoSystemFound);
        return std::nullopt;
    }
    const long long count = shortfall(raceID, {Scope::System, *system});
    dialogs().message("Total IU required to maxout all populations in system: " + costText(count), kSystemCostTitle);
    return count;
}

}  // namespace vt::economy

#include "economy/iupurchase.h"
#include "core/text.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/action.h"
#include "economy/popfigures.h"
#include "core/db/database.h"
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

std::string purchaseText(long long count) { return "New IU Added: " + costText(count); }

IUTold purchaseOrSale(long long count) {
    if (count > 0) return {purchaseText(count), kPurchaseTitle};
    return {"IU Sold: " + std::to_string(-count) + "   Total Credit: " + std::to_string(-count * static_cast<long long>(kIUPrice)) + " Mcr",
            kSaleTitle};
}

// The race's row, when the id names one.
CommandRefusal raceRefusal(RaceId raceID) {
    if (!raceID) return kNoSelectedRace;
    return std::nullopt;
}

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

std::optional<long long> systemOf(const std::string& bodyType, int32_t bodyID) {
    const bool planet = bodyType == "P" || bodyType == "P2";
    const Variant v = db().scalar(planet ? "SELECT st.SystemID FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE p.PlanetID = ?"
                                         : "SELECT st.SystemID FROM Moon m JOIN Planet p ON p.PlanetID = m.PlanetID"
                                           " JOIN Star st ON st.StarID = p.StarID WHERE m.MoonID = ?",
                                  {L(bodyID)});
    if (v.isEmpty()) return std::nullopt;
    return v.toLongOr(0);
}

// The scope with the system of its body looked up; a refusal when it names none.
CommandRefusal resolved(const IUScope& in, Scope& out) {
    if (in.kind == IUScope::Empire) out = {};
    else if (in.kind == IUScope::Belts) out = {Scope::Belts, in.belts};
    else {
        if (in.body.value() == 0) return kNoPopulationSelected;
        const auto system = systemOf(in.bodyType, in.body.value());
        if (!system) return kNoSystemFound;
        out = {Scope::System, *system};
    }
    return std::nullopt;
}

}  // namespace

CommandRefusal MaxoutIU::check() const {
    if (auto r = raceRefusal(raceID)) return r;
    Scope s;
    return resolved(scope, s);
}

void MaxoutIU::apply() {
    Scope s;
    resolved(scope, s);
    bought = shortfall(raceID, s);
    raiseToCap(raceID, s);
    book(raceID, bought);
}

std::string MaxoutIU::question() const {
    switch (scope.kind) {
        case IUScope::Belts:
            return "Are you sure you want to buy maximum IU for all populations in system with " + std::to_string(scope.belts) +
                   " or more asteroid belts?";
        case IUScope::System: return "Are you sure you want to buy maximum IU for all populations in " + theSystem(scope.systemName);
        case IUScope::Empire: break;
    }
    return kMaxoutQuestion;
}

IUTold MaxoutIU::told() const { return {purchaseText(bought), kPurchaseTitle}; }

CommandRefusal SetIUPercentage::check() const {
    if (auto r = raceRefusal(raceID)) return r;
    // The window reads the box through kPercentField; a value from elsewhere is held to it too.
    if (!(percentage >= kPercentField.low && percentage <= kPercentField.high)) return rangeMessage(kPercentField);
    return std::nullopt;
}

void SetIUPercentage::apply() {
    change = percentageChange(raceID, percentage);
    for (const IUSlot& s : kIUSlots)
        db().execute(std::string("UPDATE ") + s.table + " SET " + s.iu + " = " + target(s) + eligible(s, {}) + " AND " + s.iu + " <> " + target(s),
                     {percentage.value(), L(raceID.value()), percentage.value()});
    book(raceID, change);
}

IUTold SetIUPercentage::told() const { return purchaseOrSale(change); }

IUCost maxoutCost(const RaceAccess& access, RaceId raceID, const IUScope& scope) {
    IUCost out;
    if (!raceID) {
        out.refusal = kNoSelectedRace;
        return out;
    }
    access.require(raceID, kPopulationsRefused);
    Scope s;
    out.refusal = resolved(scope, s);
    if (out.refusal) return out;
    out.count = shortfall(raceID, s);
    switch (scope.kind) {
        case IUScope::Empire: out.told = {"Total IU required to maxout all populations: " + costText(out.count), kMaxoutCostTitle}; break;
        case IUScope::Belts:
            out.told = {"Number of IU required to maxout IU in systems with " + std::to_string(scope.belts) + " or more asteroid belts: " +
                            costText(out.count),
                        ""};
            break;
        case IUScope::System: out.told = {"Total IU required to maxout all populations in system: " + costText(out.count), kSystemCostTitle}; break;
    }
    return out;
}

IUCost percentageCost(const RaceAccess& access, RaceId raceID, double percentage) {
    IUCost out;
    if (!raceID) {
        out.refusal = kNoSelectedRace;
        return out;
    }
    access.require(raceID, kPopulationsRefused);
    out.count = percentageChange(raceID, percentage);
    out.told = purchaseOrSale(out.count);
    return out;
}

}  // namespace vt::economy

#include "economy/iupurchase.h"

#include <string>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/shorthand.h"

namespace vt::economy {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// The four passes: planets and moons, each slot, the race's own populations neither occupied nor
// amalgamated that lie below their cap.
struct IUSlot {
    const char *table, *race, *pu, *iu, *occupier, *amalgamated;
};
constexpr IUSlot kIUSlots[] = {
    {"Planet", "RaceID", "Population", "IU", "OccupyingRaceID", "AmalgamatedRaceID"},
    {"Planet", "RaceID2", "Population2", "IU2", "OccupyingRaceID2", "AmalgamatedRaceID2"},
    {"Moon", "RaceID", "Population", "IU", "OccupyingRaceID", "AmalgamatedRaceID"},
    {"Moon", "RaceID2", "Population2", "IU2", "OccupyingRaceID2", "AmalgamatedRaceID2"},
};

std::string cap(const IUSlot& s) { return std::string("CAST(") + s.pu + " / 2 AS INTEGER)"; }
std::string belowCap(const IUSlot& s) {
    return std::string(" WHERE ") + s.race + " = ? AND " + s.occupier + " = 0 AND " + s.amalgamated + " = 0 AND " + s.iu + " < " + cap(s);
}

long long shortfall(int32_t raceID) {
    long long count = 0;
    for (const IUSlot& s : kIUSlots)
        count += db().scalar(std::string("SELECT COALESCE(SUM(") + cap(s) + " - " + s.iu + "), 0) FROM " + s.table + belowCap(s), {L(raceID)})
                     .toLongOr(0);
    return count;
}

std::string costText(long long count) {
    return std::to_string(count) + "   Total Cost: " + std::to_string(count * static_cast<long long>(kIUPrice)) + " Mcr";
}

}  // namespace

long long MaxoutEmpire(int32_t raceID) {
    if (raceID == 0) {
        dialogs().message(kNoSelectedRace);
        return 0;
    }
    if (!dialogs().yesNo(kMaxoutQuestion)) return 0;
    const long long count = shortfall(raceID);
    for (const IUSlot& s : kIUSlots)
        db().execute(std::string("UPDATE ") + s.table + " SET " + s.iu + " = " + cap(s) + belowCap(s), {L(raceID)});
    // Bought, not placed free on the race's starting turn: the month's industry.
    if (count > 0)
        db().execute("UPDATE EconomicTurns SET Industry = Industry + ? WHERE RaceID = ? AND StartingTurn = 0",
                     {static_cast<double>(count) * kIUPrice, L(raceID)});
    dialogs().message("New IU Added: " + costText(count), kPurchaseTitle);
    return count;
}

long long MaxoutEmpireCost(int32_t raceID) {
    if (raceID == 0) {
        dialogs().message(kNoSelectedRace);
        return 0;
    }
    const long long count = shortfall(raceID);
    dialogs().message("Total IU required to maxout all populations: " + costText(count), kMaxoutCostTitle);
    return count;
}

}  // namespace vt::economy

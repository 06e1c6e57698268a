#include "ordnance/combatlog.h"

#include <set>

#include "core/currentgame.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "row/Game.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

}  // namespace

std::string SaveCombatLog(const std::string& text, bool read) {
    auto g = rows::find<row::Game>(db(), currentGameId());
    if (!g) return {};
    if (read) return g->CombatLog;
    g->CombatLog = text;
    rows::update(db(), *g, &row::Game::CombatLog);
    return {};
}

std::string SaveRaceCombatLog(RaceId raceID, const std::string& text, bool read) {
    if (read) return db().scalar("SELECT CombatLog FROM RaceCombatLog WHERE RaceID = ?", {raceID}).toTextOr("");
    // A race's row is made by its first write.
    db().execute("INSERT OR IGNORE INTO RaceCombatLog (RaceID) VALUES (?)", {raceID});
    db().execute("UPDATE RaceCombatLog SET CombatLog = ? WHERE RaceID = ?", {text, raceID});
    return {};
}

void AddToCombatLog(const std::string& report, const std::vector<RaceId>& races) {
    // No log is read back to append: each grows by one report per volley.
    db().execute("UPDATE Game SET CombatLog = COALESCE(CombatLog, '') || ? WHERE GameID = ?", {report, currentGameId()});
    std::set<RaceId> done;
    for (RaceId race : races)
        if (race.real() && done.insert(race).second) AddToRaceCombatLog(race, report);
}

void AddToRaceCombatLog(RaceId raceID, const std::string& report) {
    db().execute("INSERT OR IGNORE INTO RaceCombatLog (RaceID) VALUES (?)", {raceID});
    db().execute("UPDATE RaceCombatLog SET CombatLog = CombatLog || ? WHERE RaceID = ?", {report, raceID});
}

void SetFleetActivationStatus(FleetId fleetID, bool active) {
    db().execute("UPDATE Ship SET Active = ? WHERE FleetID = ?", {active, fleetID});
}

void SetFleetFiredStatus(FleetId fleetID, int32_t turn) {
    db().execute("UPDATE Ship SET LastFired = ? WHERE FleetID = ?", {turn, fleetID});
}

}  // namespace vt::ordnance

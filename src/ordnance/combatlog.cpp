#include "ordnance/combatlog.h"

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

void AddToCombatLog(const std::string& report) {
    // One statement: the log grows by one report per volley and is never read back to append.
    db().execute("UPDATE Game SET CombatLog = COALESCE(CombatLog, '') || ? WHERE GameID = ?", {report, currentGameId()});
}

void SetFleetActivationStatus(FleetId fleetID, bool active) {
    db().execute("UPDATE Ship SET Active = ? WHERE FleetID = ?", {active, fleetID});
}

void SetFleetFiredStatus(FleetId fleetID, int32_t turn) {
    db().execute("UPDATE Ship SET LastFired = ? WHERE FleetID = ?", {turn, fleetID});
}

}  // namespace vt::ordnance

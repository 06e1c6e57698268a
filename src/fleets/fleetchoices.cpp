#include "fleets/fleetchoices.h"

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/passwords.h"
#include "core/state.h"

namespace vt {

bool inCurrentGame(RaceId raceID) {
    return dbVeltrane().scalar("SELECT count(*) FROM Race WHERE RaceID = ? AND GameID = ?", {raceID, game().nGameID}).toLongOr(0) != 0;
}

int fleetViewOption(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    return static_cast<int>(dbVeltrane().scalar("SELECT FleetViewOption FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0));
}

void setFleetViewOption(const RaceAccess& access, RaceId raceID, int view) {
    access.require(raceID);
    dbVeltrane().execute("UPDATE Race SET FleetViewOption = ? WHERE RaceID = ?", {view, raceID});
}

bool askedForPassword(RaceId raceID) { return raceID.value() > 0 && raceID != logon().nDefaultRaceID && !logon().bSM; }

bool setFleetFilterType(const RaceAccess& access, RaceId raceID, int type) {
    access.require(raceID);
    Database& db = dbVeltrane();
    if (db.scalar("SELECT COUNT(*) FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0) == 0) return false;
    db.execute("UPDATE Race SET FleetSortType = ? WHERE RaceID = ?", {type, raceID});
    return true;
}

void setFleetFilterValue(const RaceAccess& access, RaceId raceID, int importance) {
    access.require(raceID);
    dbVeltrane().execute("UPDATE Race SET FleetSortValue = ? WHERE RaceID = ?", {importance, raceID});
}

void setFleetMapDisplay(FleetId fleetID, int choice) {
    dbVeltrane().execute("UPDATE Fleet SET ShowFleet = ? WHERE FleetID = ?", {choice, fleetID});
}

void setFleetVisibleToAllies(FleetId fleetID, bool visible) {
    dbVeltrane().execute("UPDATE Fleet SET Visible = ? WHERE FleetID = ?", {visible ? 1 : 0, fleetID});
}

void setFleetImportance(FleetId fleetID, int importance) {
    dbVeltrane().execute("UPDATE Fleet SET Importance = ? WHERE FleetID = ?", {importance, fleetID});
}

}  // namespace vt

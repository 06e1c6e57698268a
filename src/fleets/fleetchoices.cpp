#include "fleets/fleetchoices.h"

#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/loggedon.h"
#include "core/passwords.h"

namespace vt {

bool inCurrentGame(RaceId raceID) {
    return dbVeltrane().scalar("SELECT count(*) FROM Race WHERE RaceID = ? AND GameID = ?", {raceID, currentGameId()}).toLongOr(0) != 0;
}

int fleetViewOption(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    return static_cast<int>(dbVeltrane().scalar("SELECT FleetViewOption FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0));
}

bool askedForPassword(RaceId raceID) { return raceID.value() > 0 && raceID != loggedOnRace() && !spaceMasterMode(); }

void SetRaceFleetChoice::apply() {
    const char* column = which == RaceFleetChoice::View         ? "FleetViewOption"
                         : which == RaceFleetChoice::FilterType ? "FleetSortType"
                                                                : "FleetSortValue";
    dbVeltrane().execute(std::string("UPDATE Race SET ") + column + " = ? WHERE RaceID = ?", {value, raceID});
}

CommandRefusal SetFleetChoice::check(RaceId race) const {
    if (!race) return changedElsewhere("fleet", true);
    return std::nullopt;
}

void SetFleetChoice::apply() {
    const char* column = which == FleetChoice::MapDisplay ? "ShowFleet" : which == FleetChoice::VisibleToAllies ? "Visible" : "Importance";
    const Variant v = which == FleetChoice::Importance ? Variant(value) : Variant(static_cast<int32_t>(value));
    dbVeltrane().execute(std::string("UPDATE Fleet SET ") + column + " = ? WHERE FleetID = ?", {v, fleetID});
}

}  // namespace vt

#include "core/owners.h"

#include <string>

#include <climits>

#include "core/db/database.h"
#include "core/shorthand.h"

namespace vt {

namespace {
RaceId ownerBy(const char* sql, int32_t id) {
    if (id <= 0) return RaceId();
    const long long race = shorthand::db().scalar(sql, {Variant(id)}).toLongOr(0);
    return RaceId(race > 0 && race <= INT32_MAX ? static_cast<int32_t>(race) : 0);
}
}  // namespace

RaceId raceOf(FleetId id) { return ownerBy("SELECT RaceID FROM Fleet WHERE FleetID = ?", id.value()); }
RaceId raceOf(ShipId id) { return ownerBy("SELECT RaceID FROM Ship WHERE ShipID = ?", id.value()); }
RaceId raceOf(ShipClassId id) { return ownerBy("SELECT RaceID FROM ShipClass WHERE ShipClassID = ?", id.value()); }
RaceId raceOf(ShipDesignId id) { return ownerBy("SELECT RaceID FROM ShipDesign WHERE ShipDesignID = ?", id.value()); }
RaceId raceOf(MessageId id) { return ownerBy("SELECT RaceID FROM Message WHERE MessageID = ?", id.value()); }
RaceId raceOf(ShipyardId id) { return ownerBy("SELECT RaceID FROM Shipyards WHERE ShipyardID = ?", id.value()); }
RaceId raceOf(TaskId id) { return ownerBy("SELECT RaceID FROM ShipyardTask WHERE TaskID = ?", id.value()); }
RaceId raceOf(RaceTechId id) { return ownerBy("SELECT RaceID FROM RaceTech WHERE RaceTechID = ?", id.value()); }
RaceId raceOf(GovtPoolId id) { return ownerBy("SELECT RaceID FROM GovtPool WHERE GovtPoolID = ?", id.value()); }
RaceId raceOf(CFNTaskId id) { return ownerBy("SELECT RaceID FROM CFNTasks WHERE CFNTaskID = ?", id.value()); }
RaceId raceOf(CommanderId id) { return ownerBy("SELECT RaceID FROM Commander WHERE CommanderID = ?", id.value()); }
RaceId raceIfThere(RaceId raceID) { return ownerBy("SELECT RaceID FROM Race WHERE RaceID = ?", raceID.value()); }

}  // namespace vt

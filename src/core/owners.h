#pragma once
// The race that owns a row, for code outside a command's declarations: each reads the row's kind
// (core/declared.h) as `run` reads a command's rows, so the race of a row is read in one place.
// None (0) when the row is gone.
#include "row/ids.h"

namespace vt {

RaceId raceOf(FleetId fleetID);
RaceId raceOf(ShipId shipID);
RaceId raceOf(ShipClassId classID);
RaceId raceOf(ShipDesignId designID);
RaceId raceOf(MessageId messageID);
RaceId raceOf(ShipyardId shipyardID);
RaceId raceOf(TaskId taskID);
RaceId raceOf(RaceTechId raceTechID);
RaceId raceOf(GovtPoolId poolID);
RaceId raceOf(CFNTaskId taskID);
RaceId raceOf(CommanderId commanderID);
// The race itself when its row is there (a race id that is an argument is a row like any other).
RaceId raceIfThere(RaceId raceID);

}  // namespace vt

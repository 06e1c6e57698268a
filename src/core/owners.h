#pragma once
// The race that owns a row, one reader per kind of row. A command's race() reads its rows' race
// through these inside its transaction, so the right is decided by the rows and never by a race
// id a window filled in. None (0) when the row is gone: the command's check() then says so.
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

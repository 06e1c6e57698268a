#pragma once
// The race that owns a row, one reader per kind of row. A command's race() reads its rows' race
// through these inside its transaction, so the right is decided by the rows and never by a race
// id a window filled in. None (0) when the row is gone: the command's check() then says so.
#include <vector>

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

// The one race of rows named together: none when there are none, when one of them is gone, or
// when they belong to more than one race (the command's check() refuses them).
template <class IdT>
RaceId raceOfAll(const std::vector<IdT>& ids) {
    RaceId race;
    for (const IdT& id : ids) {
        const RaceId r = raceOf(id);
        if (!r || (race && r != race)) return RaceId();
        race = r;
    }
    return race;
}

// A row named beside the one a command takes its race from: none asked for (0), or there and of
// `race` (a row that is gone or of another race is refused).
template <class IdT>
bool noneOrOf(IdT id, RaceId race) {
    return !id || raceOf(id) == race;
}

}  // namespace vt

#include "core/owners.h"

#include "core/declared.h"

namespace vt {

// One reader per kind of row: the kinds' table (core/declared) says where each row's race is.
namespace {
template <class IdT>
RaceId ownerRace(IdT id) {
    return ownerOfRow(rowKind(id), id.value()).race;
}
}  // namespace

RaceId raceOf(FleetId id) { return ownerRace(id); }
RaceId raceOf(ShipId id) { return ownerRace(id); }
RaceId raceOf(ShipClassId id) { return ownerRace(id); }
RaceId raceOf(ShipDesignId id) { return ownerRace(id); }
RaceId raceOf(MessageId id) { return ownerRace(id); }
RaceId raceOf(ShipyardId id) { return ownerRace(id); }
RaceId raceOf(TaskId id) { return ownerRace(id); }
RaceId raceOf(RaceTechId id) { return ownerRace(id); }
RaceId raceOf(GovtPoolId id) { return ownerRace(id); }
RaceId raceOf(CFNTaskId id) { return ownerRace(id); }
RaceId raceOf(CommanderId id) { return ownerRace(id); }
RaceId raceIfThere(RaceId raceID) { return ownerRace(raceID); }

}  // namespace vt

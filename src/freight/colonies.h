#pragma once
// New colonies founded by the colonists of a completed freight task: asteroids of a belt and
// empty O1 or O2 worlds of a system. Colonists become population one for one.
#include <cstdint>
#include <optional>
#include <string>

#include "freight/population.h"
#include "row/ids.h"

namespace vt::freight {

// Settles colonists in the belt: empty asteroids and new asteroids at free places (at most 5 to
// a place), PopSize each, then the race's asteroid colonies filled up to 16 PU. TransferPTU
// ends as the colonists that found no room (their loss, or a belt without asteroids, told in
// `told`).
void AddNewAstPops(float& TransferPTU, PlanetId PlanetID, RaceId RaceID, float PopSize, Notes& told);
// Settles colonists on empty O1 (O1Bodies) or O2 worlds of the system, PopSize to a world,
// highest mineral content first, where the race has surveyed the star's non-habitable worlds.
// TransferPTU ends as the colonists that found no world (lost without a word).
void AddNewO2Pops(float& TransferPTU, RaceId RaceID, float PopSize, SystemId SystemID, bool O1Bodies);

// The empty O1 or O2 worlds of a system as the race knows them: the fully surveyed ones by
// mineral content code, the surveyed ones of any other code (which take no colonists) and the
// ones not fully surveyed.
struct EmptyWorlds {
    int byMineral[5] = {};  // codes 1 to 5
    int otherMineral = 0;
    int unsurveyed = 0;
    int settleable() const;
};
EmptyWorlds emptyWorlds(RaceId RaceID, SystemId SystemID, bool O1Bodies);
// Why colonists sent to found new O1 or O2 colonies in the system would find no world to land
// on; none when a world would take them.
std::optional<std::string> newColoniesRefusal(RaceId RaceID, SystemId SystemID, bool O1Bodies);
// What the colonists left over after AddNewO2Pops met there: "found no room there" when every
// world they could land on is taken, otherwise the cause.
std::string newColoniesLoss(RaceId RaceID, SystemId SystemID, bool O1Bodies);

}  // namespace vt::freight

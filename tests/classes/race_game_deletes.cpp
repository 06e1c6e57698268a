// The race and game windows' deletions, for tests whose files also see the design records: the
// two headers name their question texts alike.
#include "games/games.h"
#include "races/race.h"
#include "support/access.h"

namespace vt::test {

bool deleteRaceTitled(const std::string&, int32_t raceID) {
    DeleteRace del{spaceMaster(), RaceId(raceID)};
    return run(del).done;
}
bool deleteGameShown(long gameID) {
    DeleteGame del{spaceMaster(), GameId(gameID)};
    return run(del).done;
}

}  // namespace vt::test

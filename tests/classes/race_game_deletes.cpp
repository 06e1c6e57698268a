// The race and game windows' deletions, for tests whose files also see the design records: the
// two headers name their question texts alike.
#include "games/games.h"
#include "races/race.h"

namespace vt::test {

bool deleteRaceTitled(const std::string& title, int32_t raceID) { return deleteRace(title, RaceId(raceID)) == DeleteOutcome::Deleted; }
bool deleteGameShown(long gameID) { return DeleteGame(gameID, gameID); }

}  // namespace vt::test

#pragma once
// The benchmarks set the game in hand through these, as showing a game would. They are declared
// apart from its readers (core/currentgame.h), which the benchmarks do not include: what a
// benchmark needs of the game afterwards it takes from what these return.
#include "row/ids.h"

namespace vt {
class Database;
}

namespace vt::bench {

struct GameInHand {
    GameId id;
    int month = 0;
};

// Takes the file's first game (its lowest id) as the one in hand; the month and impulse stay as
// they were.
GameId takeFileGame(Database& db);
// Takes `game` of the file (none: its first) as the one in hand with the month its Game row holds,
// `otherwise` when the row holds none.
GameInHand takeFileGameAndMonth(Database& db, GameId game = {}, int otherwise = 0);
// Sets the game in hand outright, for a benchmark that fills its own rows.
void setGameInHand(GameId game, int month);
void setGameInHand(GameId game);
void setImpulseInHand(int impulse);

}  // namespace vt::bench

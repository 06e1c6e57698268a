#include "support/gameinhand.h"

#include "core/db/database.h"
#include "support/currentgame.h"

namespace vt::bench {

namespace {
GameId firstGame(Database& db) { return GameId(static_cast<int32_t>(db.scalar("SELECT MIN(GameID) FROM Game").toLongOr(0))); }
}  // namespace

GameId takeFileGame(Database& db) {
    const GameId game = firstGame(db);
    setCurrentGameId(game);
    return game;
}

GameInHand takeFileGameAndMonth(Database& db, GameId game, int otherwise) {
    if (!game) game = firstGame(db);
    const int month = static_cast<int>(db.scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {game}).toLongOr(otherwise));
    setGameInHand(game, month);
    return {game, month};
}

void setGameInHand(GameId game, int month) {
    setCurrentGameId(game);
    setCurrentGameTurn(month);
}

void setGameInHand(GameId game) { setCurrentGameId(game); }

void setImpulseInHand(int impulse) { setCurrentGameImpulse(impulse); }

}  // namespace vt::bench

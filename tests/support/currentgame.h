#pragma once
// Tests set the game in hand's id, month and impulse through these, as showing a game would,
// without the whole settings' header (core/gamesettings.h), and without its readers'
// (core/currentgame.h): a test that reads the game in hand includes that itself, so a change to
// either rebuilds only the tests that read them.
#include "row/ids.h"

namespace vt {

void setCurrentGameId(GameId game);
void setCurrentGameTurn(int month);
void setCurrentGameImpulse(int impulse);

}  // namespace vt

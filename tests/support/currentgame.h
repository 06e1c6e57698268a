#pragma once
// Tests set the game in hand's id, month and impulse through these, as showing a game would,
// without the whole settings' header (core/gamesettings.h): a change to it then rebuilds only the
// tests that set or read more of it. They are read through core/currentgame.h.
#include "core/currentgame.h"

namespace vt {

void setCurrentGameId(GameId game);
void setCurrentGameTurn(int month);
void setCurrentGameImpulse(int impulse);

}  // namespace vt

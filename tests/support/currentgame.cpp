#include "support/currentgame.h"

#include "core/gamesettings.h"

namespace vt {

void setCurrentGameId(GameId id) { game().nGameID = id; }
void setCurrentGameTurn(int month) { game().nGameTurn = month; }
void setCurrentGameImpulse(int impulse) { game().nGameImpulse = impulse; }

}  // namespace vt

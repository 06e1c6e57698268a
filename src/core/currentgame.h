#pragma once
// The game in hand's id, month and impulse, for the many that read only these. The rest of its
// settings, and their writers, are in core/gamesettings.h, which few include, so that a change
// there rebuilds only them.
#include "row/ids.h"

namespace vt {

GameId currentGameId();    // none = no game loaded
int currentGameTurn();     // the month; 0 during set-up
int currentGameImpulse();  // 1 to 6; 7 once the sixth impulse has run; 0 before a game is loaded

}  // namespace vt

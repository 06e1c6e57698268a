#include "core/currentgame.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/session.h"
#include "core/state.h"

#include "core/access.h"
#include "core/monthwatch.h"

namespace vt {

namespace {
struct AllState {
    LogOnState logon;
    Switches switches;
    WindowValues values;
    GameSettings game;
    WindowFlags windows;
    Habitability habitability;
};
AllState& all() {
    static AllState s;
    return s;
}
}  // namespace

LogOnState& logon() { return all().logon; }
RaceId loggedOnRace() { return all().logon.nDefaultRaceID; }
const std::string& loggedOnRaceTitle() { return all().logon.sDefaultRaceTitle; }
bool spaceMasterMode() { return all().logon.bSM; }
Switches& switches() { return all().switches; }
WindowValues& windowValues() { return all().values; }
GameSettings& game() { return all().game; }
GameId currentGameId() { return all().game.nGameID; }
int currentGameTurn() { return all().game.nGameTurn; }
int currentGameImpulse() { return all().game.nGameImpulse; }
WindowFlags& windowFlags() { return all().windows; }
Habitability& habitability() { return all().habitability; }

void resetStateForStartUp() {
    all() = AllState{};
    endAllAccess();
    forgetMonthRead();  // another file: its month is read anew
}

void resetStateForReopen() {
    auto& h = windowValues();
    h.bInfoFromMenu = false;
    h.nLaunchSystemID = {};
    game().bOrbitalMotion = true;
    windowFlags().bSystemWindowOpen = false;
    windowFlags().bEconomicsOpen = false;
    windowFlags().bFleetsOpen = false;
    logon().bSM = false;
    logon().nDefaultRaceID = {};
    logon().bDefaultRaceUnderSM = false;
    game().nGameID = GameId();
    endAllAccess();
    forgetMonthRead();
}

}  // namespace vt

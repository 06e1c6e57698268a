#pragma once
// The settings of the game in hand (its id, the month, the rules' switches), which most of the
// program reads. Nothing here is stored; the game's Game row holds what lasts.
#include "row/ids.h"

namespace vt {

// The current game's settings, copied in one pass from its Game row whenever the game window
// shows a game (and when a game is created or saved there); readers never write them. Whole
// numbers other than nReplenishPopSize stay within 16 bits: a stored value outside
// that range is refused when loading. The game's Space Master password is logon().MasterPassword.
struct GameSettings {
    GameId nGameID;                 // none = no game loaded
    int nGameTurn = 0;              // month; 0 during set-up
    int nGameImpulse = 0;           // 1 to 6; 7 once the sixth impulse has run; 0 before a game is loaded
    int nNumberOfSystems = 0;       // highest system number the game may use
    int nHighestPlayerTechLevel = 0;
    int nLocalSystemChance = 0;     // percent chance that a new system is numbered near its entry system
    int nLocalSystemSpread = 0;     // largest difference of such a local system's number
    float nHighGrowth = 0;          // growth multipliers, 1 + percent / 100
    float nMediumGrowth = 0;
    float nLowGrowth = 0;
    int nGrowthFreq = 0;            // growth every this many months
    long nReplenishPopSize = 0;     // population a system needs to refill missile magazines
    bool bGrowthOff = false;
    bool bPlayerUpdate = false;     // players may survey without Space Master mode
    bool bFractionalPUOff = false;
    bool bRememberPosition = false;
    bool bOrbitalMotion = true;     // start-up and reopening set it before any game is loaded
    bool bUseGrade = false;
    bool bUseThemes = false;
    bool bNoThemeNexi = false;
    bool bKeepExcessGrowth = false;
    bool bNoFlags = false;
    bool bMSCanRefit = false;
    bool bKZR = false;
    bool bPreKZR = false;
    bool bPDMod = false;
    bool bSupplyRulesActive = false;
    bool bSYSupplyRulesActive = false;
    bool bMissileTracking = false;
};

GameSettings& game();

}  // namespace vt

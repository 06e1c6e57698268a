#pragma once
// The process-wide state of the running program, in a few plain structs: who is logged on, the
// application switches, the values windows share beyond one opening, the selected game's settings
// and which windows are open. Nothing here is stored; the databases hold what lasts.
#include <optional>
#include <string>

#include "row/ids.h"

namespace vt {

// Who is at the keyboard, and the hand-over of the password window.
struct LogOnState {
    RaceId nDefaultRaceID;          // the logged-on race; 0 = none
    std::string sDefaultRaceTitle;  // its RaceTitle
    bool bDefaultRaceUnderSM = false;  // logged on in Space Master mode without its password
    bool bSM = false;               // Space Master mode
    std::string MasterPassword;     // Game.SMPassword of the game in hand, as stored
    // What the password window's entry must match, as stored; nullopt is a Null column.
    std::optional<std::string> RacePassword;
    bool bSMPrompt = false;         // the password window asks for the Space Master password
    bool bCorrectPassword = false;  // the password window's result
};

// The installation's switches, equal to the App columns of the same names without the b.
struct Switches {
    bool bUse1024 = false;
    bool bSoundOn = false;
    bool bMusicOn = false;
    bool bAllSensors = false;
};

// Values that windows share beyond one opening: the system window's launch system and the
// default race's values it and the maps read, and a few modes. What one window hands to the
// window it opens is not here: openers take it as arguments (OpenArgs in core/services.h).
struct WindowValues {
    SystemId nLaunchSystemID;   // the system the system window opens on
    int nRaceTechLevel = 0;     // the default race's TechLevel, set when the system window opens
    long nRaceMaxSystem = 0;
    long nRaceMinSystem = 0;
    int nMapScale = 0;          // old map
    int nShowHighlight = 0;
    bool bXOLoadout = false;          // the loadout window works on external ordnance
    bool bInfoFromMenu = false;       // the information window was opened from the Help menu
    bool bChartShown = false;         // raised by the chart window when it found nothing to chart
    bool bLinkEditorCleared = false;  // this showing of the link editor has had the Space Master password
    // The start and destination of a freight task marked on the galactic map (0 = none); the
    // freight network window preselects them whenever it fills its system lists.
    SystemId nCFNStartSystemID;
    SystemId nCFNDestSystemID;
    // The economics window's race and the money it hands the NPR spending window.
    RaceId nEconomicsRaceID;
    double nNPRSpendFunds = 0;
    // The battle map's viewing race and system, kept for its next opening, and the item display
    // switches it keeps between visits.
    RaceId nTacViewRaceID;
    SystemId nTacSystemID;
    bool bShowMinefields = false, bShowIDEW = false, bShowSensorBuoys = false, bShowCommBuoys = false;
};

// The current game's settings, copied in one pass from its Game row whenever the game window
// shows a game (and when a game is created or saved there); readers never write them. Whole
// numbers other than nGameID and nReplenishPopSize stay within 16 bits: a stored value outside
// that range is refused when loading. The game's Space Master password is logon().MasterPassword.
struct GameSettings {
    long nGameID = 0;               // 0 = no game loaded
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

// Which windows are loaded, for code that must know without looking them up; and the menu
// colour scheme the desktop currently shows (1 main window, 2 galactic map and battle window).
struct WindowFlags {
    bool bSystemWindowOpen = false;
    bool bEconomicsOpen = false;
    bool bFleetsOpen = false;
    bool bGalacticMapOpen = false;
    long nMenuColourScheme = 0;
};

// The habitability values of the race last loaded for the maps: 1 marks a habitability index
// the race lives on; nHIMode 0 = ST worlds, 1 = T worlds, 2 = both, 3 = none loaded.
struct Habitability {
    long RaceHI[12] = {};
    int nHIMode = 0;
};

LogOnState& logon();
Habitability& habitability();
Switches& switches();
WindowValues& windowValues();
GameSettings& game();
WindowFlags& windowFlags();

// Start-up's reset of the state (everything back to its first value).
void resetStateForStartUp();
// The reset after another game database was opened: the log-on state and the game selection
// are cleared; the switches, bSMPrompt and bXOLoadout keep their values.
void resetStateForReopen();

}  // namespace vt

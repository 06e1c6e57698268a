#pragma once
// The process-wide state of the running program that few windows share: the application
// switches, the values windows share beyond one opening, which windows are open and the maps'
// habitability. Who is logged on and the game's settings are in core/session.h. Nothing here is
// stored; the databases hold what lasts.
#include <string>

#include "core/statereset.h"
#include "row/ids.h"

namespace vt {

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

Habitability& habitability();
Switches& switches();
WindowValues& windowValues();
WindowFlags& windowFlags();

}  // namespace vt

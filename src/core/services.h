#pragma once
// The one registry through which the foundation and the shell reach code of the domains that
// build on them (their windows, their runs). Each domain fills its part once before the main
// window is built (src/<domain>/ui/install.cpp); what is not filled stays unavailable (its menu
// entry greyed, its hot key passing the key on). Tests fill what they need and resetServices() empties all of it.
//
// A window that opens another passes what it hands over as OpenArgs, never through a global.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/access.h"
#include "row/ids.h"

class QWidget;

namespace vt {

// What a window is opened on. An opener fills what the window needs; the rest stays 0.
struct OpenArgs {
    FleetId fleetID;       // the fleet the calling window shows
    ShipId shipID;         // the ship
    ShipClassId classID;   // the ship class
    ShipDesignId designID; // the unit design
    CommanderId commanderID;  // the commander
    SystemId systemID;     // the system (a system window opens on it)
    RaceId raceID;         // pickers: the race to work for or to leave out; trees: the race shown
    int techLevel = 0;     // pickers: the tech level to offer
    int treeType = 0;      // the order-of-battle tree window: TreeKind
    AdminCommandId adminCommandID;  // the administrative command
    ShipyardId shipyardID; // the shipyard complex (the shipyard window starts on it)
    RaceAccess access;     // what the opener was granted (a guarded menu entry, the calling window)
    bool newRaceHome = false;  // the system window: make the home system of the new race `raceID`
    bool wizardHome = false;   // ... for the race creation wizard, which the window goes back to
};

// Builds a window (calling formLoad) for `args` and returns it unshown; nullptr when it has
// nothing to show.
using WindowMaker = std::function<QWidget*(const OpenArgs&)>;

// What the fleet window tells its "Modify Map Groups" frame: the fleet, race and location it shows
// and whether its lists show crew grades.
struct MapGroupsHost {
    std::function<long()> fleetID, raceID, locationSystemID;
    std::function<RaceAccess()> access;  // what the fleet window's race was chosen with
    std::function<bool()> withGrade;
};

struct Services {
    // Every window a menu entry or hot key opens, by objectName.
    std::map<std::string, WindowMaker, std::less<>> windows;

    // games: the game window "Game Details", shown modally.
    std::function<void()> showGameWindow;
    // races: the log-on window (modal, shown without waiting).
    std::function<void()> showRacePicker;
    // races -> universe: a new race's home system, made with the referee's access (0 when none
    // could be made); races -> design: a race's design philosophy.
    std::function<int32_t(const RaceAccess& referee, RaceId raceID)> generateHomeSystem;
    // racewizard -> universe: the wizard's custom home system, made in the full-size system window
    // whatever "Use 1024 for System View" says, as only that window gives the race its home world.
    std::function<int32_t(const RaceAccess& referee, RaceId raceID)> generateWizardHomeSystem;
    std::function<std::string(RaceId raceID)> rollDesignPhilosophy;

    // The month and its impulses; the month for the turn the referee saw when he asked.
    std::function<void(int askedTurn)> endTurn;
    std::function<void()> nextImpulse;
    // The system window on `args.systemID` (0: on the remembered launch system) and the galactic map.
    std::function<void(const OpenArgs& args)> launchSystemWindow;
    std::function<void(const OpenArgs& args)> openGalacticMap;
    // Race-wide runs.
    std::function<void(RaceId raceID)> setRaceHIValues;
    // Refreshes of open windows after the end of a month.
    std::function<void()> displayRaceEconomics;
    // The population window shows its race again (the fleet window calls it while it is open).
    std::function<void()> refreshPopulations;
    // The NPR spending window follows the economics window's race and funds while it is open.
    std::function<void()> refreshNPRSpend;
    // Centres the galactic map on a system when the map is open (nothing otherwise).
    std::function<void(SystemId systemID)> centreMap;
    // Centres the system mapping window on a system when it is open (nothing otherwise), and
    // brings it to the front when asked.
    std::function<void(SystemId systemID, bool raise)> centreSystemMap;
    // The system items window follows a system shown in the system or shipyard window, when it is
    // open and set to follow (nothing otherwise).
    std::function<void(SystemId systemID)> followSystemItems;
    // tactical: runs the "Modify Map Groups" frame on the controls of that name inside the fleet
    // window; returns the frame's refill, which the window runs when it shows another fleet.
    std::function<std::function<void()>(QWidget* fleetWindow, MapGroupsHost host)> attachMapGroups;
    // classes: the class name picker for the default race (modal): its race and the chosen
    // themed name, nullopt when cancelled.
    std::function<std::optional<std::pair<long, std::string>>()> pickClassName;
    // ordnance: the unit window's Reload XO, the race's ship's XO racks from its own magazine
    // (false when the ship is not the race's).
    std::function<bool(const RaceAccess& access, ShipId shipID)> reloadXO;
    // fleets -> shipyards: the fleet window's Shipyard command, run as its own action (showing its
    // refusal or summary): the ships (in list order) of the race's fleet go to its first complex
    // in the system.
    std::function<void(const RaceAccess& access, FleetId fleetID, SystemId systemID, const std::vector<ShipId>& shipIDs)> sendShipsToShipyard;
    // ordnance: refills a ship's XO racks from its own magazine up to its class's XO loadout.
    std::function<void(ShipId shipID)> reloadXOFromMagazine;
    // combat: the battle window on the battle map's hand-over (side one the viewing race's ships
    // near the chosen group, side two the hostile ships around it).
    std::function<void(const std::vector<long>& sideOne, const std::vector<long>& sideTwo, RaceId viewRaceID)> showBattleForMap;
    // tactical: whether the battle map is open, and a ship's position on it in its own race's side
    // (nullopt when that side holds no group with the ship).
    std::function<bool()> battleMapOpen;
    std::function<std::optional<std::pair<double, double>>(RaceId raceID, ShipId shipID)> battleMapShipPosition;
    // ships: the unit window on a ship, opened on it or, already open, turned to it.
    std::function<void(ShipId shipID)> showShip;
};

Services& services();
// Empties the registry (installed windows included): what tests call between cases.
void resetServices();

}  // namespace vt

#pragma once
// Repair and bulk-update commands of the main menu. Each command has a plain operation (no
// questions, explicit arguments) and a command form that asks its questions first; the menu runs
// the command form inside one action.
#include <string>

#include "core/command.h"
#include "row/ids.h"

namespace vt {

// Refusal of the commands that work on the default race.
inline const char* kSelectRaceForOption = "Please select a default race before using this option";

inline const char* kAskKzrIcn =
    "This will delete all existing ICN buoys, set any existing ICN status except no ICN to the new KZR standard "
    "and add the necessary number of communication buoys to all systems with an existing ICN. Do you wish to "
    "proceed?";
inline const char* kAskDepotUpdate =
    "This will check the number of supply depots for each race and create additional depots in their home system "
    "if appropriate. This function is performed during every End Turn sequence so is not normally required "
    "mid-turn. Do you wish to proceed?";
inline const char* kAskDepotUpdateTitle = "Proceed with Update?";
inline const char* kAskDepotSetupTurn =
    "Do you want the setup turn for the depot to be the current turn? Selecting No creates a Depot with a setup "
    "turn of 1";
inline const char* kAskDepotSetupTurnTitle = "Setup Turn";
inline const char* kAskSysControl =
    "This will update the system control records so that all systems known by this race which have no race "
    "specified as owner will now be set as under the current race's control. Do you wish to proceed?";
inline const char* kAskResetWindows =
    "This will reset all stored window positions to the top left of the screen. Do you wish to continue?";
inline const char* kAskFleetVisibility =
    "Do you want all of your fleets to be visible to allies?\nYes = All Visible, No = All Invisible, Cancel = Status Quo";
inline const char* kAskFleetVisibilityTitle = "Fleet Visibility to Allies";

// ICN status of the KZR standard, and the buoys it uses.
constexpr int kIcnKzr = 5;
constexpr long kExpendDsbCom = 29;
constexpr long kExpendIcnBuoy = 6;

// Gives every fleet without a main map group one (named after the fleet, in the fleet's system),
// puts every map group standing outside its fleet's system back with its fleet, and puts into the
// fleet's main group each of its ships that is in no map group of its own fleet. A fleet that
// already has its main group keeps it, so running again adds nothing.
struct MapGroupRepair {
    int added = 0, moved = 0;
    // What was done, for the referee: "Created 2 map groups for fleets that had none." or "No
    // fleet was missing its map group.", with the groups moved after it.
    std::string text() const;
};
MapGroupRepair createInitialMapGroups();

// Sets every ICN status above 0 to the KZR standard, removes all ICN buoys and gives each race
// one DSB-com buoy row per system at KZR status, counting the warp points it has charted there.
void updateToKzrIcn();
// Asks first; false when the user said No.
bool updateToKzrIcnCommand();

// Tops up the supply depots of every race of the game with a tech level above 0 and an
// economics row: allowed = PurchasedDepots + Income / McPerDepot + 1 (rounded half to even);
// the missing ones are added in the race's home system with `placementTurn`. Returns the number
// of depots added.
int CheckRaceDepotNumbers(GameId gameID, long placementTurn);
// Asks whether to proceed and which setup turn to use (the game's turn or 1).
bool updateDepotNumbersCommand(GameId gameID, long gameTurn);

// Every system the race knows with no controlling race comes under the race's control.
void updateSysControl(RaceId raceID);
// "Update Sys Control" for a race: its player's. No race (or one that is gone) is refused.
struct UpdateSysControl {
    static constexpr const char* command = "core.updateSysControl";
    static inline const char* const noRace = kSelectRaceForOption;
    RaceAccess access;
    RaceId raceID;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply() { updateSysControl(raceID); }
};

// Puts every stored window position of the game at the top left.
void resetWindowPositions(GameId gameID);
bool resetWindowPositionsCommand(GameId gameID);

// Makes every fleet of the race visible (true) or invisible (false) to its allies.
void setFleetsVisibleToAllies(RaceId raceID, bool visible);
// "Make Fleets Visible To Allies" for a race: its player's. No race (or one that is gone) is refused.
struct MakeFleetsVisible {
    static constexpr const char* command = "core.makeFleetsVisible";
    static inline const char* const noRace = kSelectRaceForOption;
    RaceAccess access;
    RaceId raceID;
    bool visible = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply() { setFleetsVisibleToAllies(raceID, visible); }
};

}  // namespace vt

#pragma once
// The preconditions of the main menu's entries and hot keys, without any window code: the
// default-race guard, the Space Master guard (password prompt) and the systems check, each with
// its exact refusal, plus the plain parts of the menu commands that prepare what a window opens on.
#include <optional>
#include <string_view>
#include <vector>

#include "core/maintenance.h"
#include "core/services.h"

namespace vt {

enum class GuardKind {
    None,
    DefaultRace,        // refuses while no default race is set
    SpaceMaster,        // asks the Space Master password unless in Space Master mode
    SpaceMasterAlways,  // asks the Space Master password even in Space Master mode
};

struct Guard {
    GuardKind kind = GuardKind::None;
    const char* refusal = nullptr;
    bool needsSystems = false;  // then CheckForSystems, refusing with kNoSystems
};

// One guarded menu entry (by its objectName).
struct MenuGuard {
    const char* entry;
    Guard guard;
};

inline const char* kNoSystems = "No systems have been created for this game";
// A guarded entry with no game open: there is no password or race to check against.
inline const char* kNoGameOpen =
    "No game is open, so there is no Space Master password or race to check. Select or create a game first; a "
    "damaged game refused at start is put back with the vtdb restore line its message names.";
inline const char* kNoSMPermission = "You must have Spacemaster permission to view this information - Sorry";
inline const char* kNoWarpLinkChange = "You are not allowed to modify warp links";
inline const char* kNoValidSMPassword = "No valid Space Master password entered";
inline const char* kRaceForMenuOption = "Please select a default race before choosing this menu option";
inline const char* kRaceForOrderOfBattle = "Please select a default race before viewing order of battle";
inline const char* kRaceForCommandStructure = "Please select a default race before viewing command structure";
inline const char* kRaceForClassDeployments = "Please select a default race before viewing class deployments";
inline const char* kRaceForDistanceTree = "Please select a default race before viewing system distance tree";
inline const char* kRaceForMap = "Please select a default race before viewing map";
inline const char* kRaceForTacticalMap = "Please select a default race before using the Tactical Map";
inline const char* kRaceForDesign = "Please select a default race before designing units";
inline const char* kRaceForRelations = "Please select a default race before viewing political relations";
inline const char* kRaceForHistoryNotes = "Please select a default race before making historical notes";

// Every guarded entry of the main menu; entries not listed have no guard.
const std::vector<MenuGuard>& menuGuards();
// The guard of one entry (kind None when it has none).
Guard menuGuard(std::string_view entry);

// What a guard decides: the access it lets through (the Space Master's for the Space Master
// guards, otherwise the user's access now, core/access.h), or its one refusal. With no game open
// there is no password or race to check. A right Space Master password lets this one action
// through and leaves Space Master mode as it was. Windows run guards through core/ui/guards.h,
// which shows the refusal.
struct GuardOutcome {
    std::optional<RaceAccess> access;
    const char* refusal = nullptr;  // when access is empty
};
GuardOutcome decideGuard(const Guard& g);

// "Next Turn"'s questions; true when the user wants the month ended.
inline const char* kAskEndTurn = "Are you sure you want to end the turn?";
inline const char* kAskEndTurnImpulses = "There are movement impulses remaining. Are you sure you want to end the turn?";
inline const char* kAskEndTurnReally =
    "There are still movement impulses remaining. Are you REALLY sure you want to end the turn?";
bool confirmEndTurn();

// Tree kinds of the order-of-battle tree window.
enum TreeKind { kTreeFleets = 1, kTreeClassDeployments = 2, kTreeSystemDistances = 3, kTreeCommand = 4 };
// What the tree window opens on: the default race and the tree kind.
OpenArgs treeArgs(int kind);

// The old map's values (windowValues()) from the default race's row: tech level, map scale, highlight option,
// and its home system as start system when it has one (otherwise nLaunchSystemID is kept).
// Returns the home SystemID read (0 when none).
long prepareOldMap();

}  // namespace vt

#pragma once
// The Space Master's edits of the warp network: adding, changing and deleting warp points,
// linking and breaking links, hiding a link from a race, and what a race knows of a system
// (chart, explore, teach, forget). Each asks its questions before the first write; each is
// meant to run as one action.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "row/ids.h"

namespace vt {

// The box a refused entry points at.
enum class WPField { None, Type, Distance, Radian };

struct WPEntry {
    std::string type, distance, radian;  // as typed
};

struct LinkResult {
    bool done = false;  // something was written
    WPField focus = WPField::None;
};

// ---- What the editor lists
struct EditorChoice {
    int32_t id = 0;
    std::string text;
};
// The game's systems ("System <number>", by number) and its races but the default one (by title).
std::vector<EditorChoice> editorSystems(long gameID);
std::vector<EditorChoice> editorRaces(long gameID);
// The race's name for the system; "Unknown System" when it has none.
std::string raceSystemName(RaceId RaceID, SystemId SystemID);
// One warp point of the editor's grid, nearest first: its far end ("No Existing Link" or
// "System <number>"; empty for a link that leads nowhere in the game, after the error message) and
// what the race knows of it.
struct EditorWarpPoint {
    int32_t WarpPointID = 0;
    int number = 0;  // 1 for the nearest
    double type = 0, distance = 0, radian = 0;
    std::optional<double> capacity;
    std::string destination, raceStatus;
};
// Shows "No warp point records for this system" when there is none.
std::vector<EditorWarpPoint> editorWarpPoints(long gameID, int32_t SystemID, RaceId RaceID);
// The system's unlinked warp points ("Type t, Dist d, Rad r"), which a link may end at.
std::vector<EditorChoice> freeWarpPoints(SystemId SystemID);

// What the race knows of a warp point, as the editor's grid shows it: "No Race Selected",
// "Unknown System", "Uncharted", "Unexplored", "Explored" or "Explored (H)".
std::string RaceWPStatus(RaceId RaceID, int32_t WarpPointID);

// "Save WP": a new warp point of the system, with an uncharted record for every race that knows
// the system. Whole numbers only: type 1-15, radian 1-12, distance 1-30; not on the position of
// another warp point of the system. Returns the new WarpPointID in `newID`.
LinkResult AddWarpPoint(SystemId SystemID, const WPEntry& e, int32_t* newID = nullptr);
// "Save": new type, distance and radian of the warp point (same ranges, same position rule).
LinkResult ChangeWarpPoint(int32_t WarpPointID, const WPEntry& e);
// "Delete WP": asks, unlinks and unexplores the far end, deletes the point and its survey rows.
LinkResult DeleteWarpPoint(int32_t WarpPointID);
// "Link": both ends must exist, be different and be free; both are written or neither.
LinkResult LinkWarpPoints(int32_t EntryID, int32_t ExitID);
// "Break Link": clears both ends and every race's explored mark of them.
LinkResult BreakWarpLink(int32_t EntryID);
// "Hide Link": the race's hide mark of both ends, flipped together to the same value.
LinkResult HideWarpLink(RaceId RaceID, const std::string& RaceTitle, int32_t EntryID);

// The race learns a system: its record under `Name` and a record of each of its warp points.
// False (with a message) when it already knows the system.
bool TeachSystem(RaceId RaceID, SystemId SystemID, const std::string& Name);
// "Chart", "Explore" and "Sys Info" for the race and the starting system (named `StartName`).
// `WPNumber` is the grid row number the messages name.
LinkResult ChartWarpPoint(RaceId RaceID, const std::string& RaceTitle, int32_t StartSystemID,
                          const std::string& StartName, int32_t WarpPointID, const std::string& WPNumber);
LinkResult ExploreWarpPoint(RaceId RaceID, const std::string& RaceTitle, int32_t StartSystemID,
                            const std::string& StartName, int32_t WarpPointID, const std::string& WPNumber);
LinkResult TeachStartSystem(RaceId RaceID, const std::string& RaceTitle, int32_t StartSystemID,
                            const std::string& StartName);
// "Remove Sys": the race forgets the system, its warp points and where links into it lead.
LinkResult RemoveSystemKnowledge(RaceId RaceID, const std::string& RaceTitle, SystemId SystemID);

}  // namespace vt

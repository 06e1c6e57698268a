#pragma once
// A fleet's map groups as the fleet window's "Modify Map Groups" frame keeps them: its primary
// group and additional groups, the ships in each, moving ships between them with the question
// that lowers the receiving group's speed, and a group's position, destination and status texts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"
#include "row/ids.h"

namespace vt::tactical {

// Every function below that names a fleet or a group refuses unless `access` covers the race that
// owns it.

inline constexpr const char* kCreateMapGroupFirst = "Please create a Map Group before assigning ships";
inline constexpr const char* kSelectGroupToRename = "Please select a group to rename";
inline constexpr const char* kMapGroupNameTitle = "Select Group Name";
inline constexpr const char* kNewMapGroupPrompt = "Please enter a name for the new group";
inline constexpr const char* kRenameMapGroupPrompt = "Please enter a new name for the group";
inline constexpr const char* kEmptyMapGroupName = "Please enter a name for the group";
inline constexpr const char* kDuplicateMapGroupName = "The fleet already has a map group of that name";
inline constexpr const char* kDeleteGroupTitle = "Delete Group";
inline constexpr const char* kSpeedForDestination = "Please select a speed when selecting a destination";
inline constexpr const char* kPlottingNotAvailable = "Plotting functionality not yet available";
inline constexpr const char* kNoPrimaryGroup = "This fleet has no primary map group yet: save the fleet first";

struct FleetGroupEntry {
    int32_t MapGroupID = 0;
    std::string Name;
};
struct FleetGroupList {
    int32_t mainGroupID = 0;  // 0 when the fleet has none
    std::string mainName;
    std::vector<FleetGroupEntry> additional;
};
FleetGroupList fleetMapGroups(const RaceAccess& access, FleetId fleetID);

struct ShipLine {
    int32_t ShipID = 0;
    std::string text;  // "Name  (Class class) " or, with the crew grade, "Name  (Class class) - Green"
};
// The fleet's ships in its primary group, and in one of its groups.
std::vector<ShipLine> primaryGroupShips(const RaceAccess& access, FleetId fleetID, bool withGrade);
std::vector<ShipLine> groupShips(const RaceAccess& access, FleetId fleetID, MapGroupId groupID, bool withGrade);

// The group's system; -1 without the row.
int32_t mapGroupSystem(MapGroupId groupID);
// The group's stored speed (0 without the row), and the best its ships allow: the slowest ship's
// speed, at most 20, 0 for a group without ships.
int32_t GetCurrentGroupSpeed(MapGroupId groupID);
int32_t GetBestGroupSpeed(MapGroupId groupID);

// Adds an additional group of the fleet at its location, after asking its name (Cancel, an empty
// name or one the fleet's groups already have add nothing). The new MapGroupID, or 0.
int32_t newMapGroup(const RaceAccess& access, FleetId fleetID, SystemId locationSystemID);
// Asks a new name for an additional group of the fleet; the same refusals. The name, or "".
std::string renameMapGroup(const RaceAccess& access, FleetId fleetID, MapGroupId groupID);
// Stores the primary group's name.
void nameMainGroup(const RaceAccess& access, FleetId fleetID, const std::string& name);
// Asks, then moves the group's ships to the fleet's primary group and deletes the group. A fleet
// without a primary group keeps its groups (said so). True when deleted.
bool deleteMapGroup(const RaceAccess& access, FleetId fleetID, MapGroupId groupID, const std::string& name);
// Moves the fleet's ships given (in list order) into its group `receiving`, named `name` in the
// question: a ship slower than the group's speed so far moves only after Yes to lowering the
// group's speed to it. Every question is asked before anything is written, so a move that fails
// changes nothing. The ships moved.
int32_t moveShipsToGroup(const RaceAccess& access, FleetId fleetID, MapGroupId receiving, const std::string& name, const std::vector<int32_t>& shipIDs);

// The three status texts of a group: from its system's primary, from the nearest of the bodies of
// `bodiesSystemID` as the race knows them, and its destination ("None set" without one).
struct MapGroupStatus {
    std::string fromPrimary, fromNearest, destination;
};
MapGroupStatus mapGroupStatus(const RaceAccess& access, MapGroupId groupID, RaceId raceID, SystemId bodiesSystemID);
// Whether the group has a destination: not 0, 0 and not its position.
bool hasDestination(int32_t x, int32_t y, int32_t destX, int32_t destY);

// The clock position box when it loses the focus: below 1 (or no number) reads "1", above 12 "12".
std::string clampRadianText(const std::string& text);
// The set speed box when it loses the focus: above the maximum it takes the maximum's text.
std::string clampSetSpeedText(const std::string& text, int32_t maxSpeed);
// Saves a group of the fleet at a clock position (1 to 12) and distance (tactical hexes, 0 or
// more) from a body's point: with `position` its system and place (and the same destination, so
// it has none), else its destination and the speed typed (above 0). False when nothing was written.
bool saveMapGroupPlace(const RaceAccess& access, FleetId fleetID, MapGroupId groupID, bool position, SystemId systemID, int32_t bodyX, int32_t bodyY,
                       const std::string& radian, const std::string& distance, const std::string& speed);
// Clears the destination of a group of the fleet.
void deleteMapGroupPlot(const RaceAccess& access, FleetId fleetID, MapGroupId groupID);

}  // namespace vt::tactical

#pragma once
// The order of battle window without the window: its four trees as plain nodes (fleets with
// their ships, the command structure, class deployments, system distances), the node tags, the
// view-1 display settings and the travel time table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>
#include "core/command.h"
#include "core/typednumber.h"
#include "core/owners.h"
#include "core/numberbox.h"
#include "core/access.h"

namespace vt::command {

// One node of a tree. Nodes are numbered from 1 in the order they are added; `parent` is the
// number of the parent node, 0 at the top level. `key` is unique in the tree or empty.
struct TreeNode {
    int parent = 0;
    std::string key{}, text{}, tag{};
    bool expanded = false;
};

struct Tree {
    std::vector<TreeNode> nodes{};
    // Adds a node as the last child of `parent` and returns its number. A key already in use
    // is dropped: the node is shown without one, carrying its own tag.
    int add(int parent, std::string key, std::string text, std::string tag, bool expanded = false);
    const TreeNode& at(int number) const { return nodes.at(number - 1); }
    TreeNode& at(int number) { return nodes.at(number - 1); }
    std::vector<int> children(int number) const;  // 0: the top level
    int size() const { return static_cast<int>(nodes.size()); }
    std::unordered_set<std::string> keys{};  // the keys in use
};

// A tag names the record a node stands for: "F" fleet, "C" class, "S" ship, "A" command.
struct Tag {
    char kind = 0;  // 0: the tag names no record
    int32_t id = 0;
};
Tag parseTag(const std::string& tag);
// The leading digits of a tag as a system (the distance tree's tags); 0 when it has none.
int32_t tagSystem(const std::string& tag);

// The system a fleet lies in; none when the fleet is gone (the window says kFleetNotFound).
inline const char* kFleetNotFound = "Fleet not found";
std::optional<SystemId> fleetSystem(FleetId fleetID);

// ---- View 1: fleets ------------------------------------------------------------------------

// The display settings: the minimum importance and the crew grade switch.
struct OobSettings {
    bool found = false;  // the race has a row
    int32_t minImportance = 0;
    bool displayGrade = false;
};
// The race whose row keeps the settings: the logged-on race, else the race shown.
RaceId settingsRace(RaceId defaultRaceID, RaceId treeRaceID);
OobSettings loadOobSettings(const RaceAccess& access, RaceId raceID);
// "Save and Display": the importance box as typed (read through kImportanceField) and the switch;
// the race's row stores the filter, rounded half to even by importanceFilter.
inline constexpr NumberField kImportanceField{"Minimum importance", -32768, 32767, false};
int32_t importanceFilter(double typed);
struct SaveOobSettings {
    static constexpr const char* command = "command.saveOobSettings";
    static constexpr const char* noRace = "Please choose a Race";
    RaceAccess access{};
    RaceId raceID{};
    Typed<kImportanceField> minImportance = 0;
    bool displayGrade = false;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(minImportance); }
    // The filter the row keeps and the tree shows.
    int32_t filter() const { return importanceFilter(minImportance); }
    void apply();
};

// The fleets of the race whose importance is at most `minImportance`, with their ships grouped
// by class, small craft and cargo.
Tree fleetOrderOfBattle(const RaceAccess& access, RaceId raceID, int32_t minImportance, bool displayGrade);

// ---- View 4: command structure ------------------------------------------------------------

// The race's commands (six levels) with their fleets (six levels), then its free fleets.
Tree commandStructure(const RaceAccess& access, RaceId raceID, bool withCommanders);
// "   - " and the leading commander of a command (`commandType` 1) or fleet (any other), or
// "   - No commander assigned".
std::string commanderSuffix(int32_t id, int commandType);

// ---- View 2: class deployments ------------------------------------------------------------

Tree classDeployments(const RaceAccess& access, RaceId raceID);

// ---- View 3: system distances --------------------------------------------------------------

// The distance inside one system between two of its warp points; nullopt for a radian
// difference above 11.
std::optional<double> CalculateDistance(int Dist1, int Rad1, int Dist2, int Rad2);

// One system node of the distance tree with the route state its children need.
struct DistanceNode {
    int32_t systemID = 0;
    std::string name{}, text{}, key{};
    int jump = 0;           // 0: a start system
    int64_t soFar = 0;      // distance from the start system's primary to this system's departure
    int64_t shown = 0;      // the distance in the text
    int32_t arrivalDist = 0, arrivalRad = 0;  // the warp point the route entered by
    int32_t cameFrom = 0;   // the system left out of the next jump
};
inline constexpr int kMaxJumps = 6;
inline const char* kDistanceCaption = "System Tree View     Distances are in System Hexes from Primary Star to Primary Star";
inline const char* kDistanceRoot = "Known Systems";
// The start systems: every system the race knows, or only `launchSystemID` when above 0.
std::vector<DistanceNode> distanceStarts(const RaceAccess& access, RaceId raceID, SystemId launchSystemID);
// The systems one explored jump beyond `from`; none at the sixth jump.
std::vector<DistanceNode> distanceNeighbours(const RaceAccess& access, RaceId raceID, const DistanceNode& from);
// The whole tree, every route built (what the window fills on demand).
Tree systemDistanceTree(const RaceAccess& access, RaceId raceID, SystemId launchSystemID);

// ---- Travel times ---------------------------------------------------------------------------

enum class SpeedScale { Standard = 1, Linear = 2, Rulebook = 3 };
// "41:16:00": days, hours and minutes of a number of minutes.
std::string CalculateTime(int64_t minutes);
// The distance in the parentheses that end a node's text; 0 without.
int64_t nodeDistance(const std::string& nodeText);
struct TravelTimes {
    std::string light{};
    std::array<std::string, 12> speeds{};  // speed 1 to 12
};
TravelTimes travelTimes(int64_t distance, SpeedScale scale);

}  // namespace vt::command

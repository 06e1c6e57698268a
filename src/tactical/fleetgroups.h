#pragma once
// A fleet's map groups as the fleet window's "Modify Map Groups" frame keeps them: its primary
// group and additional groups, the ships in each, moving ships between them with the question
// that lowers the receiving group's speed, and a group's position, destination and status texts.
#include <cstdint>
#include <string>
#include <vector>

#include <optional>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/numberbox.h"
#include "row/ids.h"
#include "tactical/geometry.h"

namespace vt::tactical {

// Every function and command below that names a fleet or a group refuses unless `access` covers
// the race that owns it.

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
    MapGroupId MapGroupID;
    std::string Name;
};
struct FleetGroupList {
    MapGroupId mainGroupID;  // none when the fleet has none
    std::string mainName;
    std::vector<FleetGroupEntry> additional;
};
FleetGroupList fleetMapGroups(const RaceAccess& access, FleetId fleetID);

struct ShipLine {
    ShipId ShipID;
    std::string text;  // "Name  (Class class) " or, with the crew grade, "Name  (Class class) - Green"
};
// The fleet's ships in its primary group, and in one of its groups.
std::vector<ShipLine> primaryGroupShips(const RaceAccess& access, FleetId fleetID, bool withGrade);
std::vector<ShipLine> groupShips(const RaceAccess& access, FleetId fleetID, MapGroupId groupID, bool withGrade);

// The group's system; none without the row.
std::optional<SystemId> mapGroupSystem(MapGroupId groupID);
// The group's stored speed (0 without the row), and the best its ships allow: the slowest ship's
// speed, at most 20, 0 for a group without ships.
int32_t GetCurrentGroupSpeed(MapGroupId groupID);
int32_t GetBestGroupSpeed(MapGroupId groupID);

// A command on a fleet's groups names the fleet, maybe one of its groups and some of its ships;
// each must be there and the fleet's, or the command is refused with one of these.
inline constexpr const char* kGroupsFleetGone = "This fleet is no longer in the game: refresh the map";
inline constexpr const char* kNotTheFleetsGroup = "This group is not one of the fleet's: refresh the map";
inline constexpr const char* kNotTheFleetsShip = "A ship chosen is not in this fleet: refresh the map";

// Adds an additional group of the fleet at its location under the name the window asked
// (kNewMapGroupPrompt; Cancel adds nothing). Refuses an empty name or one the fleet's groups
// already have. `name` is none while the window has not asked yet (mayRun checks the rights).
struct NewMapGroup {
    static constexpr const char* command = "tactical.newMapGroup";
    RaceAccess access;
    FleetId fleetID;
    SystemId locationSystemID;
    std::optional<std::string> name;
    MapGroupId made;  // out
    NamedRows rows() const;  // the location: where the fleet stands is the race's to name
    CommandRefusal check() const;
    void apply();
};
// Renames an additional group of the fleet (asked: kRenameMapGroupPrompt); the same refusals.
struct RenameMapGroup {
    static constexpr const char* command = "tactical.renameMapGroup";
    RaceAccess access;
    FleetId fleetID;
    MapGroupId groupID;
    std::optional<std::string> name;
    bool renamed = false;  // out
    NamedRows rows() const { return NamedRows().subject(fleetID).own(groupID); }
    CommandRefusal check() const;
    void apply();
};
// Stores the primary group's name.
struct NameMainGroup {
    static constexpr const char* command = "tactical.nameMainGroup";
    RaceAccess access;
    FleetId fleetID;
    std::string name;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    CommandRefusal check() const;
    void apply();
};
// Moves the group's ships to the fleet's primary group and deletes the group, asked first
// (deleteMapGroupQuestion, titled kDeleteGroupTitle). A fleet without a primary group keeps its
// groups (refused: kNoPrimaryGroup). `deleted` is set when it was one of the fleet's additional groups.
std::string deleteMapGroupQuestion(const std::string& name);
struct DeleteMapGroup {
    static constexpr const char* command = "tactical.deleteMapGroup";
    RaceAccess access;
    FleetId fleetID;
    MapGroupId groupID;
    bool deleted = false;  // out
    NamedRows rows() const { return NamedRows().subject(fleetID).own(groupID); }
    CommandRefusal check() const;
    void apply();
};

// Moving the fleet's ships given (in list order) into its group `receiving`: the ships that may
// move (the fleet's, not in the group already) with their speeds, and the group's speed so far.
struct MoveCandidate {
    ShipId ship;
    std::string name;
    int32_t speed = 0;
};
struct MovePlan {
    int32_t groupSpeed = 0;
    std::vector<MoveCandidate> candidates;
};
MovePlan planMove(const RaceAccess& access, FleetId fleetID, MapGroupId receiving, const std::vector<ShipId>& shipIDs);
// The question asked before a ship slower than the group's speed so far (`speedSoFar`, lowered by
// each Yes to that ship's speed) moves; none when it is not slower. A No leaves the ship out.
std::optional<std::string> lowerSpeedQuestion(const MoveCandidate& c, int32_t speedSoFar, const std::string& groupName);
// The move once every answer is in: the ships that may join (those a No left out are not
// listed) into the group as one, the group's speed lowered to the slowest of them.
struct MoveShipsToGroup {
    static constexpr const char* command = "tactical.moveShipsToGroup";
    RaceAccess access;
    FleetId fleetID;
    MapGroupId receiving;
    std::vector<ShipId> ships;
    int32_t moved = 0;  // out
    NamedRows rows() const { return NamedRows().subject(fleetID).own(receiving).own(ships); }
    CommandRefusal check() const;
    void apply();
};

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
// The boxes of a group's place.
inline constexpr NumberField kGroupRadian{"Radian", 1, 12, false};
// A negative distance places the group on the far side of the body, and a negative speed leaves
// it at rest; only what the later steps cannot hold is refused.
inline constexpr NumberField kGroupDistance{"Distance", -1e6, 1e6, false, nullptr, "the place is worked out in 32-bit map points"};
inline constexpr NumberField kGroupSpeed{"Set speed", -51130563, 51130563, true, nullptr,
                                     "a battle's movement takes 42 map units a step for each, in 32 bits"};  // 42: kUnitsPerSpeed

// A group's ships sail with their fleet, so a group stands in its fleet's system.
inline constexpr const char* kGroupInFleetSystem =
    "A map group stands in its fleet's system: save the fleet at its new location first";
// Saves a group of the fleet at a clock position (1 to 12) and distance (tactical hexes) from a
// body's point: with `position` its place in the fleet's system (any other is refused:
// kGroupInFleetSystem) and the same destination, so it has none; else its destination and the
// speed typed (refused at 0: kSpeedForDestination). `saved` is false when the
// group is not the fleet's.
struct SaveMapGroupPlace {
    static constexpr const char* command = "tactical.saveMapGroupPlace";
    RaceAccess access;
    FleetId fleetID;
    MapGroupId groupID;
    bool position = true;
    SystemId systemID;
    Typed<kSystemPointField, int32_t> bodyX = 0, bodyY = 0;
    Typed<kGroupRadian> radian = 1;
    Typed<kGroupDistance> distance = 0;
    std::optional<Typed<kGroupSpeed, int32_t>> speed;  // as read from its box (none: not a number of its field)
    bool saved = false;  // out
    NamedRows rows() const;
    // The speed only where it is the speed that is saved, and its box read (check() says an empty one).
    auto typedNumbers() const { return typedMembers(bodyX, bodyY, radian, distance, when(!position && speed, speed)); }
    CommandRefusal check() const;
    void apply();
};
// Clears the destination of a group of the fleet.
struct DeleteMapGroupPlot {
    static constexpr const char* command = "tactical.deleteMapGroupPlot";
    RaceAccess access;
    FleetId fleetID;
    MapGroupId groupID;
    NamedRows rows() const { return NamedRows().subject(fleetID).own(groupID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::tactical

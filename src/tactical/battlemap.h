#pragma once
// The battle map's model: every race of the game as one battle side holding its map groups (task
// groups) with their ships; the groups' orders, movement impulse by impulse, sensor status as the
// viewing race sees them and the races' sensor contacts. Windows hold one `BattleMap` while open.
// Defined by part: mapgroup.cpp, battleside.cpp, grouporders.cpp, contactlist.cpp, battlemap.cpp.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "tactical/accessquestion.h"
#include "tactical/bodies.h"
#include "tactical/geometry.h"
#include "tactical/contacts.h"
#include "tactical/items.h"
#include "tactical/keyed.h"
#include "tactical/painter.h"
#include "tactical/ship.h"
#include "tactical/universe.h"

namespace vt::tactical {

struct BattleMap;
class MapGroup;
class MapGroupCollection;

// The key of a side, group or ship in its list: its id as decimal text.
inline std::string idKey(int32_t id) { return std::to_string(id); }
template <class Tag>
std::string idKey(Id<Tag> id) { return idKey(id.value()); }

// Map units one impulse carries a group per point of speed.
inline constexpr int32_t kUnitsPerSpeed = 42;
inline constexpr int32_t kMovingDetector = 7;

class MapGroup : public Keyed<Ship> {
public:
    MapGroupId MapGroupID;
    std::string GroupName;
    SystemId GroupSystemID;
    FleetId FleetID;
    bool MainGroup = false;
    RaceId ParentRaceID;
    int32_t Xcor = 0, Ycor = 0;
    int32_t Course = 0, NewCourse = 0, Speed = 0, SetTurnRate = 0;
    int32_t DestX = 0, DestY = 0;
    int32_t SensorStatus = 0;
    int32_t BestSensorNoShips = 0;
    bool AutoVisibleToViewRace = false;
    std::string Designation;
    // What the last reading of its ships that changed its speed said (empty when none).
    std::string LoadingNote;
    // The order its ships transit a warp point in, as last set (tactical/transit.h).
    std::vector<ShipId> TransitShips;

    // Reads the group's ships with their lists. A stored speed above the slowest ship's is
    // lowered to it; the message is returned (empty when none) so the caller can tell it.
    std::string LoadAllShips(const std::string& raceName, MapGroupId mgid = {});
    Ship& Add(Ship ship);
    bool CheckForShip(ShipId shipID) const;
    bool RemoveShip(ShipId shipID);
    bool UpdateComponents(ShipId shipID, const std::string& controlSheet);
    // "Name (DD Class)" per ship, item data the ShipID.
    std::vector<Line> ListShips() const;
    int32_t GetBestSpeed() const;
    int32_t GetWorstSpeed() const;
    int32_t GetBestROT() const;
    int32_t GetWorstROT() const;
    int32_t GetMaxGroupRange() const;
    int32_t GetBestSensorType() const;
    bool CheckForSetMaxSpeed(int32_t speed) const;
    bool CheckForSpecifiedTurnRate(int32_t rate) const;
    // Datalinked partners of a ship: "Ship (DD Class) - Group[ - 2.50 LS]".
    void PopulateDGMembers(DatagroupId dg, std::vector<Line>& out, ShipId exShipID, int32_t X, int32_t Y) const;
    std::string SortClassData(bool csv) const;
    std::string SortEngineStrengths(bool csv) const;
    // What the viewing race's sensors tell of a detected group (empty for a status outside 1 to 4).
    std::string contactInformation() const;
    // The icon, its range displays and its label, `labelLine` lines above the first (groups at one
    // point stack their labels). Whether a label was drawn.
    bool DisplayIcon(MapPainter& p, const MapView& v, const struct RangeDisplays& r, int32_t iconColour,
                     bool selected, bool groupNames, bool courseSpeed, int labelLine = 0) const;
};

// The height of a group label's line on the map, in twips.
constexpr int32_t kLabelLine = 240;

// The "Ranges" panel: each display on, and whether for all groups or the selected one only.
struct RangeDisplays {
    bool sensor = false, sensorAll = true;
    bool blindSpot = false, blindSpotAll = true;
    bool weapon = false, weaponAll = true;
    bool green = false, greenAll = true;
    bool yellow = false, yellowAll = true;
    bool cyan = false, cyanAll = true;
    double greenValue = 1, yellowValue = 1, cyanValue = 1;
};

class MapGroupCollection : public Keyed<MapGroup> {
public:
    RaceId SideRaceID;
    std::string SideName;
    int32_t IconColour = 0;
    bool AlliedToViewingRace = false;
    RaceContacts CurrentContacts, OldContacts;
    // Each MapGroup row as this window last read or wrote it: a save writes only the groups that
    // changed and deletes only rows this window knew, so other windows' rows and edits stay.
    struct StoredRow {
        SystemId SystemID;
        FleetId FleetID;
        int32_t Course = 0, Speed = 0, NewCourse = 0, Xcor = 0, Ycor = 0, DestX = 0, DestY = 0;
        std::string Name;
        bool MainGroup = false;
        bool operator==(const StoredRow&) const = default;
    };
    std::map<MapGroupId, StoredRow> stored;

    // The race's groups from their MapGroup rows (ships are loaded per system).
    void LoadAllGroups(BattleMap& m);
    // A group read from its row (its id set).
    MapGroup& Add(BattleMap& m, MapGroup g);
    // A new group: its MapGroup row is made at once and the group takes its id. Inside a command.
    MapGroup& AddNew(BattleMap& m, MapGroup g);
    // Writes every group and deletes the rows of the side's groups that are gone.
    void SaveAllGroups();
    void LoadSystemShips(SystemId systemID, std::vector<std::string>* messages = nullptr);
    bool CheckForGroup(MapGroupId groupID) const;
    // On-screen distance (twips) to the nearest group; `groupID` is set to it when there is one.
    int32_t CheckNearestGroup(const MapView& v, double x, double y, MapGroupId& groupID) const;
    bool FindShipCoordinates(ShipId shipID, double& X, double& Y) const;
    void PopulateDataGroupMembers(DatagroupId dg, std::vector<Line>& out, ShipId exShipID, int32_t X, int32_t Y) const;
    // Moves every group through the impulses.
    void MoveShips(BattleMap& m, int32_t impulses);
    void UpdateSenStatus(BattleMap& m);
    int32_t CheckSenStatus(const BattleMap& m, int32_t X, int32_t Y) const;
    void CheckAllSysSenStatus(BattleMap& m, int32_t X, int32_t Y, SystemId systemID, MapGroupId groupID, RaceId groupRace);
    void SetAlliedStatus(RaceId viewRace);
    void SetBestGroupSensors();
    bool DelShip(ShipId shipID);
    bool UpdateShipDamage(ShipId shipID, const std::string& controlSheet);
};

// A list entry of a group: its text and MapGroupID.
struct GroupEntry {
    std::string text;
    MapGroupId MapGroupID;
};

struct BattleMap {
    Keyed<MapGroupCollection> sides;
    SystemBodies bodies;
    SystemItems items;
    std::unique_ptr<TacUniverse> universe;
    GameId game;  // whose races LoadAllRaces loaded
    bool allSensors = false;
    RaceId viewRaceID;
    SystemId systemID;
    MapGroupId groupID;       // the selected group
    std::string groupSide;    // its side's key
    int32_t contactNumber = 1;
    bool newContact = false;
    MapGroupId lastMapGroupID;
    // The selected group's course after a move turned it (for the heading label).
    std::optional<int32_t> selectedHeading;

    // One side per race of the game in hand, by title, with its groups; it becomes the map's game.
    void LoadAllRaces(const std::function<void(const std::string&)>& progress = {});
    MapGroupCollection* side(RaceId raceID);
    MapGroupCollection* sideOfGroup(MapGroupId groupID);
    MapGroup* group(MapGroupId groupID);
    MapGroup* selected();
    ContactLists contactLists();
    // The ships of every side's groups in the system; the messages of the viewing race's groups
    // slowed on loading, each once while the map is open.
    std::vector<std::string> LoadSystemGroupShips(SystemId systemID);
    std::set<std::string> toldOnLoading;
    void UpdateSensorStatus();
    int32_t CheckSensorStatus(int32_t X, int32_t Y) const;
    void CheckAllSystemsSensorStatus(RaceId groupRace, SystemId systemID, int32_t X, int32_t Y, MapGroupId groupID);
    void SetAllGroupBestSensors();
    // The groups of the system as the viewing race sees them: its own first, then those of other
    // sides it always sees (by name) or has detected (by designation).
    std::vector<GroupEntry> DisplayAllSysGroups(SystemId systemID) const;
    std::vector<GroupEntry> allGroups() const;
    // The sides `access` may move and save: every side for the Space Master, a player's own.
    std::vector<MapGroupCollection*> sidesOf(const RaceAccess& access);
    // Time: moves the sides of `access` and runs the sensor pass. Nothing is stored.
    void advance(int32_t impulses, const RaceAccess& access);
    bool DamageShip(ShipId shipID, const std::string& controlSheet);
    bool DeleteShip(ShipId shipID);
    // Ships of the map whose rows changed elsewhere (a volley's damage, a deleted ship): one that
    // is gone leaves its group, any other takes its stored control sheet. True when a ship of the
    // map changed.
    bool FollowShipChanges(const std::vector<ShipId>& shipIDs);
    // Groups whose rows another window moved to another system (their fleet's move): they take
    // the stored system, their place and orders on the map kept. All groups when `groupIDs` is
    // empty. True when one changed system.
    bool FollowGroupSystems(const std::vector<MapGroupId>& groupIDs);
    void draw(MapPainter& p, const MapView& v, const RangeDisplays& r, bool groupNames, bool courseSpeed) const;
};

// The battle window's two sides around the selected group ("Combat"): the viewing race's ships in
// its groups of the shown system less than 2,200 map units away on both axes, and the ships of the
// shown system's groups of every side not friendly to it less than 15,200 away. Empty without a
// group.
struct CombatSides {
    std::vector<ShipId> one, two;
};
CombatSides combatSides(BattleMap& m);
// What the viewing race sees of a ship of another race on the map, as its contacts show it: the
// group's sensor status (0 undetected, 1 a drive field, 2 the count, 3 the drive fields, 4 the
// classes), the group's designation ("Sierra #2 (3 units)"), the ship's drive field from status 3
// and its class at 4. Ships of no group on the map are left out.
struct SeenShip {
    ShipId shipID;
    MapGroupId groupID;
    int32_t quality = 0;
    std::string designation, driveField, className;
};
std::vector<SeenShip> seenShips(BattleMap& m, const std::vector<ShipId>& shipIDs);
// The sensor status and designation of a group in the shown system as the viewing race sees it.
void rateGroup(BattleMap& m, const MapGroupCollection& side, MapGroup& g, bool ownSide);
// "Please select one of your own groups as the primary firing group" when the selected group is
// another race's (the hand-over goes on around it).
inline constexpr const char* kOwnGroupFirst = "Please select one of your own groups as the primary firing group";

// ---- Orders on a group (the selected group of the viewing race) ----------------------------------

inline constexpr const char* kNotOwnGroup = "Orders can only be given to your own groups";
inline constexpr const char* kNoFasterShip = "No ship in this group can increase speed further";
inline constexpr const char* kNoTurnRate = "No ship in this group can match the specified rate of turn";
inline constexpr const char* kSplitTitle = "Group Split";

// Whether the viewer may order the group: its own race's group.
bool mayOrder(const BattleMap& m, const MapGroup& g);
// What an order on a group asks before anything is written: its refusal (shown; the order does
// nothing), the question of a split (titled kSplitTitle; No ends the order) and, in order, the
// prompts for the names of the groups split off (titled kSplitNameTitle; Cancel names one "").
inline constexpr const char* kSplitNameTitle = "Task Group Name";
struct OrderQuestions {
    std::string refusal;
    std::string question;
    std::vector<std::string> namePrompts;
};
// Speed orders: 1 faster, -1 slower, 0 the fastest ship's speed.
OrderQuestions speedOrderQuestions(const MapGroup& g, int32_t speedType);
OrderQuestions courseOrderQuestions(const MapGroup& g, int32_t rateOfTurn);
// The orders once answered: `names` for the prompts, in their order. False when refused.
bool UpdateGroupSpeed(BattleMap& m, MapGroup& g, int32_t speedType, const std::vector<std::string>& names);
bool UpdateGroupCourse(BattleMap& m, MapGroup& g, int32_t rateOfTurn, int32_t newCourse, const std::vector<std::string>& names);
// The question before a ship moves into a faster group, which slows the group to it; none when the
// ship keeps up.
std::optional<std::string> transferQuestion(MapGroupCollection& side, MapGroupId sendID, MapGroupId receiveID, ShipId shipID);
// Moves a ship between two groups of a side (asked first: transferQuestion), slowing the receiver
// for a slower ship. All or nothing: a failure leaves both groups and the receiver's speed.
// Inside a command.
bool TransferShip(MapGroupCollection& side, MapGroupId sendID, MapGroupId receiveID, ShipId shipID);

// ---- The map's writes ----------------------------------------------------------------------------
// Each names the map the window holds and the groups and ships it acts on; its race is read from
// the rows of those groups and ships, and a group whose row is of another race than the map says
// is refused.

inline constexpr const char* kNotAuthorisedMapSave = "You are not authorised to save the task groups of this race";
inline constexpr const char* kGroupGone = "This task group is no longer on the map: refresh the map";
inline constexpr const char* kShipGone = "This ship is no longer in the task group: refresh the map";
// The race whose fleet holds the group (none without the rows), and the race of a ship.

// A speed order once its questions are answered (speedOrderQuestions): 1 faster, -1 slower, 0 the
// fastest ship's speed; the ships that cannot follow split off into groups named `names`.
inline constexpr NumberField kSpeedOrderField{"Speed order", -1, 1, true};
struct OrderGroupSpeed {
    static constexpr const char* command = "tactical.orderGroupSpeed";
    RaceAccess access;
    BattleMap* map = nullptr;
    MapGroupId groupID;
    Typed<kSpeedOrderField, int32_t> speedType = 0;
    std::vector<std::string> names;
    NamedRows rows() const { return NamedRows().subject(groupID); }
    auto typedNumbers() const { return typedMembers(speedType); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
// A course order once its questions are answered (courseOrderQuestions).
// A course order: the rate of turn (check() holds it to the group's turning) and the heading, in
// degrees as the box's tip gives them (0 before one is chosen).
inline constexpr NumberField kRateOfTurnField{"Rate of Turn", 0, 2147483647.0, true, nullptr,
                                          "below 0 the movement would turn the group away from its new heading"};
inline constexpr NumberField kCourseField{"Course", 0, 360, true};
struct OrderGroupCourse {
    static constexpr const char* command = "tactical.orderGroupCourse";
    RaceAccess access;
    BattleMap* map = nullptr;
    MapGroupId groupID;
    Typed<kRateOfTurnField, int32_t> rateOfTurn = 0;
    Typed<kCourseField, int32_t> newCourse = 0;
    std::vector<std::string> names;
    NamedRows rows() const { return NamedRows().subject(groupID); }
    auto typedNumbers() const { return typedMembers(rateOfTurn, newCourse); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
// Save Positions for one side: writes its groups that changed and deletes the rows of its groups
// that left the map. The window runs one per side of sidesOf(access).
struct SaveSideGroups {
    static constexpr const char* command = "tactical.saveSideGroups";
    static constexpr const char* notCovered = kNotAuthorisedMapSave;
    RaceAccess access;
    MapGroupCollection* side = nullptr;
    // What the save writes, as the side holds it when the command is made (of()): the side's
    // race, its groups and their fleets, and the rows of groups that left it, which it deletes.
    RaceId sideRaceID;
    std::vector<MapGroupId> groupIDs;
    std::vector<FleetId> fleetIDs;
    std::vector<MapGroupId> leavingIDs;
    static SaveSideGroups of(const RaceAccess& access, MapGroupCollection* side);
    NamedRows rows() const { return NamedRows().subject(sideRaceID).subject(groupIDs).subject(fleetIDs).subject(leavingIDs); }
    CommandRefusal check() const;
    void apply();
};
// The task-group editor's New: a group of the template's fleet at its place and speed.
struct NewTaskGroup {
    static constexpr const char* command = "tactical.newTaskGroup";
    RaceAccess access;
    BattleMap* map = nullptr;
    MapGroupId templateID;
    std::string name;
    MapGroupId made;  // out
    NamedRows rows() const { return NamedRows().subject(templateID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
// The task-group editor's moves: a ship from one group of a side to another (asked first:
// transferQuestion).
struct TransferGroupShip {
    static constexpr const char* command = "tactical.transferShip";
    RaceAccess access;
    BattleMap* map = nullptr;
    MapGroupId fromID, toID;
    ShipId shipID;
    NamedRows rows() const { return NamedRows().subject(shipID).own(fromID).own(toID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// ---- The clock -----------------------------------------------------------------------------------

struct TacClock {
    int32_t turn = 1;
    int32_t impulse = 0;
    // Advances by the step of a time button (0 to 5); returns the impulses that passed.
    int32_t increment(int32_t button);
    std::string caption() const;
    void reset() { turn = 1, impulse = 0; }
};

// ---- Contact list --------------------------------------------------------------------------------

// One line per detected group, its best contact, marked new or changed against the side's old
// contacts, which then take a copy of the current ones.
std::vector<Line> ListContacts(BattleMap& m, RaceId listRaceID);
int32_t ReturnBestContact(const RaceContacts& contacts, MapGroupId groupID);

// ---- View memory and lists of the window ---------------------------------------------------------

struct SystemEntry {
    SystemId SystemID;
    std::string Name;
};
std::vector<SystemEntry> viewRaceSystems(const RaceAccess& access, RaceId raceID);
struct RaceEntry {
    RaceId RaceID;
    std::string RaceTitle;
};
std::vector<RaceEntry> battleRaces();
// The access choosing the race's map gives: none for a missing race (refusal kNoRaceRecord); the
// default race and the Space Master at once; another race after its password (refused:
// kNotAuthorisedMap). Refused, it covers nothing; the window tells the refusal.
struct MapRaceChoice {
    RaceAccess access;
    std::string refusal;
};
// `ask` is the window's question for the race's password.
MapRaceChoice chooseMapRace(RaceId raceID, const AccessQuestion& ask);
inline constexpr const char* kNotAuthorisedMap = "You are not authorised to view the tactical map of this race";
inline constexpr const char* kNoRaceRecord = "No Record of Race in cboRace_Click";
// The view of the race's map of a system, kept in its survey row for the next opening; refused
// without the row. The zoom keys multiply or divide by 1.5 without a stop of their own: a view
// zoomed beyond kViewZoomField (where a scroll step of 2000 x zoom would leave 32 bits) is not
// kept: the row keeps the view it had.
inline constexpr const char* kNoSurveyForView = "The race has no survey of this system";
inline constexpr NumberField kViewZoomField{"Zoom", 1e-6, 1e5, false, nullptr,
                                        "the map divides its points by it, and a scroll step of 2000 x zoom stays in 32 bits"};
struct StoredView {
    Typed<kViewZoomField> zoom = 1;
    Typed<kSystemPointField, int32_t> x = 0, y = 0;
    auto typedNumbers() const { return typedMembers(zoom, x, y); }
};
std::optional<StoredView> SetLastRacialView(RaceId raceID, SystemId systemID);
struct RecordLastRacialView {
    static constexpr const char* command = "tactical.recordView";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    StoredView view;
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    auto typedNumbers() const { return typedMembers(view); }
    CommandRefusal check() const;
    void apply();
};
// "Scale = 1.00 LS"
std::string scaleText(double zoom);

}  // namespace vt::tactical

namespace vt::tactical {

inline constexpr const char* kSelectTaskGroups = "Please select a task group before assigning ships";
inline constexpr const char* kGroupHasShips =
    "Cannot delete a group containing ships. Please reassign ships before deleting group";
inline constexpr const char* kPrimaryGroup = "Cannot delete primary group";

}  // namespace vt::tactical

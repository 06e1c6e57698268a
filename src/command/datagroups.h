#pragma once
// A fleet's datagroups without the window: the lists, names, making, emptying and deleting
// datagroups, moving ships, the datalink tests, the automatic assignment and the datagroup
// commander.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/admin.h"
#include "command/oob.h"  // kFleetNotFound
#include "core/command.h"

namespace vt::command {

inline const char* kNoCommanderAssigned = "No Commander Assigned";

std::vector<Entry> datagroupFleets(const RaceAccess& access, RaceId raceID);
// The fleet's datagroups by long name, in the order they were made.
std::vector<Entry> fleetDatagroups(const RaceAccess& access, FleetId fleetID);
std::string datagroupShortName(const RaceAccess& access, DatagroupId datagroupID);
// The fleet's ships in no datagroup, by item text; the datagroup's ships. Destroyed ships are
// left out. "Vigil  (Warden class) " or, with grades, "Vigil  (Warden class) - Green".
std::vector<Entry> unassignedShips(const RaceAccess& access, FleetId fleetID, bool withGrade);
std::vector<Entry> datagroupShips(const RaceAccess& access, DatagroupId datagroupID, bool withGrade);
// The datagroup's commander: "1st Captain Rhee (Veteran)" and his id, or nullopt.
std::optional<Entry> datagroupCommander(const RaceAccess& access, DatagroupId datagroupID);
int32_t fleetDatagroupCount(FleetId fleetID);

// "Datagroup 03" / "DG 03" for n = 3, "Datagroup 10" / "DG 10" for n = 10.
std::string numberedLongName(int n);
std::string numberedShortName(int n);
// Makes a datagroup numbered on from the fleet's count (raised by one); `name` empty gives the
// numbered long name. Runs inside the caller's action. The new DatagroupID.
int32_t addDatagroup(FleetId fleetID, const std::string& name, int32_t hullSize);
// "&New Datagroup": the name the window asked unless auto-naming (Cancel makes nothing; an empty
// name takes the numbered one).
inline const char* kDatagroupNamePrompt = "Please select a name for the new datagroup";
inline const char* kDatagroupNameTitle = "Datagroup Name";
struct NewDatagroup {
    static constexpr const char* command = "command.newDatagroup";
    static inline const char* const noRace = kFleetNotFound;
    RaceAccess access{};
    FleetId fleetID{};
    std::string name{};
    DatagroupId added{};  // set by apply
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    void apply();
};
inline constexpr const char* kChooseDatagroup = "Please choose a datagroup";
// "Name": the long name as typed in the box, the short one cut to 12 characters.
struct SaveDatagroupNames {
    static constexpr const char* command = "command.saveDatagroupNames";
    static inline const char* const noRace = kChooseDatagroup;
    RaceAccess access{};
    DatagroupId datagroupID{};
    std::string longName{}, shortName{};
    NamedRows rows() const { return NamedRows().subject(datagroupID); }
    void apply();
};
// Relieves every commander of the datagroup (they leave the fleet too), frees its ships and
// deletes it. The fleet's count is left alone: the next datagroup is numbered on from it.
struct DeleteDatagroup {
    static constexpr const char* command = "command.deleteDatagroup";
    static inline const char* const noRace = kChooseDatagroup;
    RaceAccess access{};
    DatagroupId datagroupID{};
    NamedRows rows() const { return NamedRows().subject(datagroupID); }
    void apply();
};
// Every datagroup of the fleet, as DeleteDatagroup does one; numbering starts again.
struct DeleteAllDatagroups {
    static constexpr const char* command = "command.deleteAllDatagroups";
    static inline const char* const noRace = kFleetNotFound;
    RaceAccess access{};
    FleetId fleetID{};
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    void apply();
};
// Takes every ship of the fleet's datagroups out of them; the datagroups stay.
struct EmptyDatagroups {
    static constexpr const char* command = "command.emptyDatagroups";
    static inline const char* const noRace = kFleetNotFound;
    RaceAccess access{};
    FleetId fleetID{};
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    void apply();
};

// Ships into the datagroup (none: out of their datagroup), one race's ships into its own datagroup.
struct SetShipsDatagroup {
    static constexpr const char* command = "command.setShipsDatagroup";
    RaceAccess access{};
    std::vector<ShipId> shipIDs{};
    DatagroupId datagroupID{};
    NamedRows rows() const { return NamedRows().subject(shipIDs).own(datagroupID); }
    CommandRefusal check() const;
    void apply();
};

// Whether one ship carries working datalink and command datalink.
struct Datalink {
    bool datalink = false;
    bool commandDatalink = false;
    int32_t weaponCount = 0;
};
Datalink CheckForIndividualDatalink(ShipId shipID);
struct GroupSpace {
    int32_t ships = 0;
    bool allDatalink = true, allCommandDatalink = true;
};
GroupSpace CheckDGForSpace(DatagroupId datagroupID);

// "Auto Assign" rebuilds every datagroup of the fleet (asked first when it has any:
// autoAssignQuestion). `last`: the datagroup made last, none when it made none.
std::optional<std::string> autoAssignQuestion(const RaceAccess& access, FleetId fleetID);
struct AutoAssignDatagroups {
    static constexpr const char* command = "command.autoAssign";
    static inline const char* const noRace = kFleetNotFound;
    RaceAccess access{};
    FleetId fleetID{};
    DatagroupId last{};  // set by apply
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    void apply();
};

// The race's officers without fleet or command, most senior first; with none the window says
// kNoUnassignedCommanders.
inline const char* kNoUnassignedCommanders = "No unassigned commanders. Please create a new commander on the Commander Window (F3)";
std::vector<Entry> availableCommanders(const RaceAccess& access, RaceId raceID);
// "Select Cmdr" / "Save": the officer becomes the datagroup's only commander (none chosen: the
// datagroup is left without one). The names go into the officer's notes as the window shows them.
struct SelectDatagroupCommander {
    static constexpr const char* command = "command.selectDatagroupCommander";
    static inline const char* const noRace = kChooseDatagroup;
    RaceAccess access{};
    FleetId fleetID{};
    DatagroupId datagroupID{};
    CommanderId commanderID{};
    std::string datagroupName{}, fleetName{};
    NamedRows rows() const { return NamedRows().subject(datagroupID).own(fleetID).own(commanderID); }
    CommandRefusal check() const;
    void apply();
};
// "Relieve Cmdr": the datagroup's commander leaves the fleet and the datagroup.
struct RelieveDatagroupCommander {
    static constexpr const char* command = "command.relieveDatagroupCommander";
    static inline const char* const noRace = kChooseDatagroup;
    RaceAccess access{};
    DatagroupId datagroupID{};
    NamedRows rows() const { return NamedRows().subject(datagroupID); }
    void apply();
};

}  // namespace vt::command

#pragma once
// Administrative commands and sectors without the windows: the lists of the administrative
// command window, showing one command, New AC, Save AC and Delete AC, and the sector assignment
// window's lists, moves, isolated flag and colour.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/numberbox.h"
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/owners.h"

namespace vt::command {

inline constexpr const char* kChooseSector = "Please choose a sector";

// One entry of a list or combo: its text and the id it carries.
struct Entry {
    std::string text{};
    int32_t id = 0;
    bool operator==(const Entry&) const = default;
};

// The races of the current game; `listedOnly` keeps those whose Default is 0. By title.
std::vector<Entry> gameRaces(bool listedOnly);
// The race's title, "" without a row.
std::string raceTitleOf(RaceId raceID);
// Every action below that reads or writes a race's commands takes the access the window asked
// for (core/access.h) and refuses, writing nothing, unless it covers the race whose rows it touches.

// ---- Administrative commands -----------------------------------------------------------------

inline const char* kPlaceholderName = "Enter Admin Command Name";
inline const char* kPlaceholderOrders = "Enter Admininstrative Command Orders";
inline const char* kNoHigherCommand = "No higher level command";
// A refusal unless `access` covers the race that owns the row, read as `run` reads a command's
// rows (a datagroup through its fleet). A row that is not there is left to the action's own check.
void requireOwner(const RaceAccess& access, const RowKind& kind, int32_t id);
template <class IdT>
void requireOwner(const RaceAccess& access, IdT id) { requireOwner(access, rowKind(id), id.value()); }
void requireRace(const RaceAccess& access, RaceId raceID);
inline constexpr const char* kAdminRefused = "You are not authorised to view the administrative commands of this race";
inline constexpr int kMaxAdminName = 50;

// The systems of the current game the race knows, by its names for them.
std::vector<Entry> knownSystems(const RaceAccess& access, RaceId raceID);
// The race's commands by name.
std::vector<Entry> adminCommands(const RaceAccess& access, RaceId raceID);

struct AdminCommandView {
    AdminCommandId id{};
    std::string orders{};
    bool sector = false;
    SystemId systemID{};
    AdminCommandId higherID{};
    std::string commander{};  // " 1st Admiral Vance", or "No commander assigned"
    CommanderId commanderID{};  // none without
};
// The command of the race; none when it is not there (the window says kNoAdminCommandRecord).
inline const char* kNoAdminCommandRecord = "No Record of Admin Command in cboAdminCommand_Click";
std::optional<AdminCommandView> showAdminCommand(const RaceAccess& access, RaceId raceID, AdminCommandId commandID);

// New AC: a command under the placeholder name at the location chosen (none: refused).
struct NewAdminCommand {
    static constexpr const char* command = "command.newAdminCommand";
    static constexpr const char* noRace = "Please choose a Race";
    static constexpr const char* notCovered = kAdminRefused;
    RaceAccess access{};
    RaceId raceID{};
    std::optional<SystemId> systemID{};
    AdminCommandId added{};  // set by apply
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID.value_or(SystemId())); }
    CommandRefusal check() const;
    void apply();
};

struct AdminCommandEdit {
    std::string name{};  // cut to kMaxAdminName by the window
    std::optional<SystemId> systemID{};  // nullopt: typed, not chosen (the column keeps its value)
    std::optional<AdminCommandId> higherID{};
    std::string orders{};
    bool sector = false;
};
// Save AC: a name unique within the race, and no higher command that reports to this one; the
// higher command is one of the race's own.
struct SaveAdminCommand {
    static constexpr const char* command = "command.saveAdminCommand";
    static constexpr const char* notCovered = kAdminRefused;
    RaceAccess access{};
    AdminCommandId commandID{};
    AdminCommandEdit edit{};
    NamedRows rows() const {
        return NamedRows().subject(commandID).known(edit.systemID.value_or(SystemId())).own(edit.higherID.value_or(AdminCommandId()));
    }
    CommandRefusal check() const;
    void apply();
};

// Delete AC (asked first: kDeleteAdminQuestion): frees subordinates, fleets, systems and
// commanders and removes the row.
inline const char* kDeleteAdminQuestion = "Are you sure you want to delete this Administrative Command";
struct DeleteAdminCommand {
    static constexpr const char* command = "command.deleteAdminCommand";
    static constexpr const char* noRace = "No Administrative Command selected";
    static constexpr const char* notCovered = kAdminRefused;
    RaceAccess access{};
    AdminCommandId commandID{};
    NamedRows rows() const { return NamedRows().subject(commandID); }
    void apply();
};

// ---- Sectors ---------------------------------------------------------------------------------

inline constexpr const char* kSectorRefused = "You are not authorised to view the sector information for this race";
inline const char* kGotoDefaultOnly = "This function will only work if the selected race is the current default race";

struct SectorView {
    int32_t red = 0, green = 0, blue = 0;
    bool isolated = false;
};
// The race's sectors in the order the rows were made.
std::vector<Entry> sectorsOf(const RaceAccess& access, RaceId raceID);
std::optional<SectorView> sectorView(const RaceAccess& access, AdminCommandId sectorID);
std::vector<Entry> sectorSystems(const RaceAccess& access, RaceId raceID, AdminCommandId sectorID);
std::vector<Entry> unassignedSystems(const RaceAccess& access, RaceId raceID);

// The arrows: the systems of the sector's race still in no sector join the sector / those still
// in it leave it (a system that has moved since the list was filled is passed over).
struct MoveIntoSector {
    static constexpr const char* command = "command.moveIntoSector";
    static constexpr const char* notCovered = kSectorRefused;
    RaceAccess access{};
    AdminCommandId sectorID{};
    std::vector<SystemId> systemIDs{};
    NamedRows rows() const { return NamedRows().subject(sectorID).known(systemIDs); }
    CommandRefusal check() const;
    void apply(RaceId race);
};
struct MoveOutOfSector {
    static constexpr const char* command = "command.moveOutOfSector";
    static constexpr const char* notCovered = kSectorRefused;
    RaceAccess access{};
    AdminCommandId sectorID{};
    std::vector<SystemId> systemIDs{};
    NamedRows rows() const { return NamedRows().subject(sectorID).known(systemIDs); }
    CommandRefusal check() const;
    void apply(RaceId race);
};
// A double click: the race's system goes into the sector (or into none) wherever it lies now;
// the race's record of the system and the sector are both the race's.
struct SetSystemSector {
    static constexpr const char* command = "command.setSystemSector";
    static constexpr const char* noRace = "Please choose a Race";
    static constexpr const char* notCovered = kSectorRefused;
    RaceAccess access{};
    RaceId raceID{};
    SystemId systemID{};
    AdminCommandId sectorID{};  // none: out of every sector
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID).own(sectorID); }
    CommandRefusal check() const;
    void apply();
};
struct SetSectorIsolated {
    static constexpr const char* command = "command.setSectorIsolated";
    static inline const char* const noRace = kChooseSector;
    static constexpr const char* notCovered = kSectorRefused;
    RaceAccess access{};
    AdminCommandId sectorID{};
    bool isolated = false;
    NamedRows rows() const { return NamedRows().subject(sectorID); }
    void apply();
};

// The preview value of a colour box: its leading number rounded, 0 to 255.
int colourPreview(const std::string& text);
// "Random": red, blue and green drawn in that order, each 0 to 255.
struct Colour {
    int red = 0, green = 0, blue = 0;
};
Colour randomColour();
// "Save": the three boxes through the number box (whole, 0 to 255) into the sector's colour.
inline constexpr NumberField kColourFields[3] = {{"Red", 0, 255, true}, {"Green", 0, 255, true}, {"Blue", 0, 255, true}};
// "Save": the three boxes, read by the window through kColourFields, into the sector's colour.
struct SaveSectorColour {
    static constexpr const char* command = "command.saveSectorColour";
    static inline const char* const noRace = kChooseSector;
    static constexpr const char* notCovered = kSectorRefused;
    RaceAccess access{};
    AdminCommandId sectorID{};
    Typed<kColourFields[0], int> red = 0;
    Typed<kColourFields[1], int> green = 0;
    Typed<kColourFields[2], int> blue = 0;
    NamedRows rows() const { return NamedRows().subject(sectorID); }
    auto typedNumbers() const { return typedMembers(red, green, blue); }
    void apply();
};

}  // namespace vt::command

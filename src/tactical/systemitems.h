#pragma once
// The system items window's lists and moves: the races and the systems they know, the item types a
// race may hold, its totals in a system, the items no group holds, a group's contents, and the
// moving of items between the unassigned items and a group. Each takes the access the race was
// chosen with and requires the race whose items it reads or moves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <optional>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "tactical/accessquestion.h"
#include "tactical/itemgroups.h"

namespace vt::tactical {

inline constexpr const char* kNotAuthorisedItems = "You are not authorised to view the system expendables of this race";

// One entry of a list: the text shown and the record it stands for.
struct SIEntry {
    int32_t id = 0;
    std::string text;
};
// One item type with a count (a total, an unassigned count or a group's amount).
struct SICount {
    ExpendId ExpendID;
    std::string Name;
    int32_t count = 0;
};

// The races of the current game (Default 0) by title.
std::vector<SIEntry> siRaces();
// The access choosing a race gives: the default race and Space Master mode at once, any other race
// after its password. Says why when it covers nothing (a race without its row: kNoRaceRecord of
// tactical/battlemap.h, and `known` false).
struct SIRaceChoice {
    bool known = false;
    RaceAccess access;
    std::string refusal;  // what the window tells: kNoRaceRecord, kNotAuthorisedItems, or ""
};
// `ask` is the window's question for the race's password.
SIRaceChoice siRaceAccess(RaceId raceID, const AccessQuestion& ask);
// The systems of the current game the race knows, under its own names, by name.
std::vector<SIEntry> siSystems(const RaceAccess& access, RaceId raceID);
// The item types the race may hold totals of: expendables of tech systems it has a record of (those
// of note 20 only up to its tech level), neither hangar craft (type 2) nor type 6; by tech level,
// then name.
std::vector<SIEntry> siItemTypes(const RaceAccess& access, RaceId raceID);
// The race's totals in the system.
std::vector<SICount> siTotals(const RaceAccess& access, RaceId raceID, SystemId systemID);
// What no group holds: each total less its groups' amounts and less the buoys a sensor net of the
// race there takes; a count of 0 is left out, a negative one listed.
std::vector<SICount> siUnassigned(const RaceAccess& access, RaceId raceID, SystemId systemID);
// The race's item groups in the system.
std::vector<SIEntry> siItemGroups(const RaceAccess& access, RaceId raceID, SystemId systemID);
// The group's contents.
std::vector<SICount> siGroupContents(const RaceAccess& access, ItemGroupId groupID);
// A list line: the count written at once before "x " and the name ("12x DSB-Xr").
std::string siLine(const SICount& c);

// A body of the system as the race knows it, with its position.
struct SIBody {
    std::string BodyName;
    double Xcor = 0, Ycor = 0;
};
std::vector<SIBody> siBodies(SystemId systemID, RaceId raceID);

// How many one click moves out of `available` with the step chosen (1, 5, 10, 100 or 1000): the
// step, cut to what is there; nothing when nothing is there.
int32_t siMoveCount(int32_t step, int32_t available);
struct SIMove {
    int32_t moved = 0;      // items moved
    int32_t available = 0;  // what the source held before
};
inline constexpr NumberField kItemStepField{"Step", 1, 1000, true};
// Moves up to `step` of the item type: `intoGroup` from the race's unassigned items in the system
// into the group (never more than are unassigned, so no count goes negative; a group of another
// race or system takes none), else out of the group (a row left at 0 goes). `result` says how many.
struct MoveGroupItems {
    static constexpr const char* command = "tactical.moveGroupItems";
    static constexpr const char* notCovered = kNotAuthorisedItems;
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    ItemGroupId groupID;
    ExpendId expendID;
    Typed<kItemStepField, int32_t> step = 1;
    bool intoGroup = true;
    SIMove result;  // out
    NamedRows rows() const { return NamedRows().subject(raceID).own(groupID).known(systemID).named(expendID); }
    auto typedNumbers() const { return typedMembers(step); }
    CommandRefusal check() const;  // the group is there, the race's and in the system
    void apply();
};
// Deletes the group with its contents (asked first: question()).
struct DeleteItemGroup {
    static constexpr const char* command = "tactical.deleteItemGroup";
    static inline const char* const noRace = kItemGroupGone;
    static constexpr const char* notCovered = kNotAuthorisedItems;
    RaceAccess access;
    ItemGroupId groupID;
    bool deleted = false;  // out
    NamedRows rows() const { return NamedRows().subject(groupID); }
    void apply();
    // "Are you sure you want to delete the item group <name>? Its items become unassigned."; none
    // without the group.
    std::optional<std::string> question() const;
};

}  // namespace vt::tactical

#pragma once
// The system items window's item groups and totals: a race's named groups of items placed in a
// system, and its stock of each item type there.
#include <cstdint>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/owners.h"
#include "core/numberbox.h"
#include "row/ids.h"
#include "tactical/geometry.h"

namespace vt::tactical {

inline constexpr const char* kNewGroupPrompt = "Please enter a name for the new group";
inline constexpr const char* kNewGroupTitle = "Select Group Name";
inline constexpr const char* kRenamePrompt = "Please selecte a new name for the group";
inline constexpr const char* kEmptyGroupName = "Please enter a name for the group";
inline constexpr const char* kDuplicateGroupName = "There is already an item group of that name in this system";
inline constexpr const char* kSelectItemType = "Please select item type";
inline constexpr const char* kSelectSystem = "Please select system";
inline constexpr const char* kSelectNumber = "Select number of items to add";
inline constexpr const char* kItemGroupGone = "This item group is no longer there: refresh the window";

// Adds a group of the race in the system under the name the window asked (kNewGroupPrompt);
// refuses an empty name or one the race already uses in the system. `name` is none until asked
// (mayRun checks the rights).
struct NewItemGroup {
    static constexpr const char* command = "tactical.newItemGroup";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    std::optional<std::string> name;
    ItemGroupId made;  // out
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};
// Renames the group (asked: kRenamePrompt); the same refusals.
struct RenameItemGroup {
    static constexpr const char* command = "tactical.renameItemGroup";
    static inline const char* const noRace = kItemGroupGone;
    RaceAccess access;
    ItemGroupId groupID;
    std::optional<std::string> name;
    bool renamed = false;  // out
    NamedRows rows() const { return NamedRows().subject(groupID); }
    CommandRefusal check() const;
    void apply();
};

// The boxes of a group's place: the clock position (any number; outside 1 to 12 the group is
// on the body, and the bound only keeps its rounding to a 32-bit whole number sound) and the
// distance in quarter light-seconds (a negative one places the group on the far side of the
// body), whose 250 map units each must stay a 32-bit whole number.
inline constexpr NumberField kClockPosition{"Clock position", -1e9, 1e9, false, nullptr, "it is rounded to a 32-bit whole number"};
inline constexpr NumberField kQuarterLS{"Distance", -8e6, 8e6, false, nullptr, "its 250 map units each are rounded to a 32-bit whole number"};
// Places the group at a clock position (1 to 12; any other puts it on the body) and distance (in
// quarter light-seconds, 0 or more) from a body's point, under the body's name.
struct SaveGroupPosition {
    static constexpr const char* command = "tactical.saveGroupPosition";
    static inline const char* const noRace = kItemGroupGone;
    RaceAccess access;
    ItemGroupId groupID;
    Typed<kSystemPointField, int32_t> bodyX = 0, bodyY = 0;
    Typed<kClockPosition> radian = 0;
    Typed<kQuarterLS> distance = 0;
    std::string bodyName;
    NamedRows rows() const { return NamedRows().subject(groupID); }
    auto typedNumbers() const { return typedMembers(bodyX, bodyY, radian, distance); }
    void apply();
};
// The group's place from the primary star and from the nearest body of the system as the race
// knows it.
struct GroupStatus {
    std::string fromPrimary, fromNearest;
};
GroupStatus groupStatus(const RaceAccess& access, ItemGroupId groupID, RaceId raceID);

// The total box: a whole number from 0, as far as the stock's 32-bit count goes.
inline constexpr NumberField kItemNumber{"Number", 0, 2147483647.0, true, nullptr, "a system holds no fewer than none of an item"};
// Sets the race's total of the item type in the system to the number typed: a positive number
// replaces it (adding the row when there is none), 0 deletes a held total after the window asked
// (question()). Refused in this order: a number outside the box's range (run), no type, no
// system, 0 without a held total (kSelectNumber).
struct SaveItemTotal {
    static constexpr const char* command = "tactical.saveItemTotal";
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    ExpendId expendID;
    std::string typeName;
    Typed<kItemNumber, int32_t> number = 0;  // the window read it from its box
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID).named(expendID); }
    auto typedNumbers() const { return typedMembers(number); }
    CommandRefusal check() const;
    void apply();
    // The question before a total of 0 deletes the held one; none when nothing is deleted.
    std::optional<std::string> question() const;
};

}  // namespace vt::tactical

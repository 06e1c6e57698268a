#pragma once
// The system items window's item groups and totals: a race's named groups of items placed in a
// system, and its stock of each item type there.
#include <cstdint>
#include <optional>
#include <string>

#include "core/access.h"
#include "row/ids.h"

namespace vt::tactical {

inline constexpr const char* kNewGroupPrompt = "Please enter a name for the new group";
inline constexpr const char* kNewGroupTitle = "Select Group Name";
inline constexpr const char* kRenamePrompt = "Please selecte a new name for the group";
inline constexpr const char* kEmptyGroupName = "Please enter a name for the group";
inline constexpr const char* kDuplicateGroupName = "There is already an item group of that name in this system";
inline constexpr const char* kSelectItemType = "Please select item type";
inline constexpr const char* kSelectSystem = "Please select system";
inline constexpr const char* kSelectNumber = "Select number of items to add";

// Asks the new group's name and adds the group; Cancel, an empty name or a name the race already
// uses in the system add nothing. The new ItemGroupID, or nullopt.
std::optional<int32_t> newItemGroup(const RaceAccess& access, RaceId raceID, SystemId systemID);
// Asks a new name for the group: Cancel or the same refusals leave it. True when renamed.
bool renameItemGroup(ItemGroupId groupID);
// Places the group at a clock position (1 to 12; any other puts it on the body) and distance (in
// quarter light-seconds, 0 or more) from a body's point, under the body's name.
void saveGroupPosition(ItemGroupId groupID, int32_t bodyX, int32_t bodyY, double radian, double distance,
                       const std::string& bodyName);
// The group's place from the primary star and from the nearest body of the system as the race
// knows it.
struct GroupStatus {
    std::string fromPrimary, fromNearest;
};
GroupStatus groupStatus(const RaceAccess& access, ItemGroupId groupID, RaceId raceID);
// Sets the race's total of the item type in the system: a positive number replaces it (adding the
// row when there is none), 0 asks before deleting a held total; a negative number is refused.
// False when nothing was written.
bool saveItemTotal(RaceId raceID, SystemId systemID, int32_t expendID, const std::string& typeName, double number);

// The window's boxes: the total typed (a whole number from 0), the clock position (0 to 12) and
// the distance in quarter light-seconds (0 or more) as typed. A box that does not read says its
// range and writes nothing; false when nothing was written.
// `access` must cover the race.
bool saveTypedItemTotal(const RaceAccess& access, RaceId raceID, SystemId systemID, int32_t expendID, const std::string& typeName,
                        const std::string& number);
bool saveTypedGroupPosition(ItemGroupId groupID, int32_t bodyX, int32_t bodyY, const std::string& radian,
                            const std::string& distance, const std::string& bodyName);

}  // namespace vt::tactical

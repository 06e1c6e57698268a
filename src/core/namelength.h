#pragma once
// The length a name box keeps. A longer name is cut to the limit after the message
// "Maximum length of <thing> name is  <limit> characters" (two blanks: the limit is written with
// the place of its sign), and the save goes on with the cut name.
#include <optional>
#include <string>

namespace vt {

std::string nameLengthMessage(const std::string& thing, int limit);
// Cuts `name` (characters, not bytes) and shows the message when it is longer; true when cut.
bool keepNameLength(std::string& name, int limit, const std::string& thing);

// The limits of the names the windows edit.
inline constexpr int kMaxClassName = 40;
inline constexpr int kMaxDesignName = 40;
inline constexpr int kMaxBodyName = 40;    // planets and moons
inline constexpr int kMaxShipName = 40;    // a ship, and the unit a shipyard task makes
inline constexpr int kMaxSystemName = 40;
inline constexpr int kMaxSectorName = 50;  // a sector is an administrative command
inline constexpr int kMaxBattleName = 50;
inline constexpr int kMaxGroupName = 50;      // map groups, task groups and item groups
inline constexpr int kMaxDatagroupName = 50;
inline constexpr int kMaxPassword = 24;  // what the password windows take

}  // namespace vt

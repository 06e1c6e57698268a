#pragma once
// The warp point chance modifiers of the star types and system types, as the "Modify WP Chance"
// window shows and stores them. They are shared by every game of the database, so storing them
// needs Space Master rights.
#include <cstdint>
#include <map>
#include <string>

#include "core/access.h"

namespace vt {

// The text of each box, by the row's identifier: star types 1..8 (txtST(id - 1)) and system
// types 2..4 (txtSys(id)). The black hole type (1) has no box.
struct WPChanceBoxes {
    std::map<int32_t, std::string> star;
    std::map<int32_t, std::string> system;
};

// The boxes filled from WPModifier, or from DefaultWPM for "Default". Rows without a box are left out.
WPChanceBoxes loadWPModifiers(bool defaults);

inline const char* kWPChanceNotAllowed =
    "You must have Spacemaster permission to change the warp point chance modifiers - Sorry";

// "Save": any access but the Space Master's is refused first with kWPChanceNotAllowed, nothing
// written. Every box must be a whole number from -100 to 100: the first that is not is refused
// with its message (returned for the window to show) and nothing is written; otherwise all are
// written in one go.
struct WPChanceSave {
    std::string refusal;  // empty: saved
    explicit operator bool() const { return refusal.empty(); }
};
WPChanceSave saveWPModifiers(const RaceAccess& access, const WPChanceBoxes& boxes);

}  // namespace vt

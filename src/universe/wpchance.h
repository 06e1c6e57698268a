#pragma once
// The warp point chance modifiers of the star types and system types, as the "Modify WP Chance"
// window shows and stores them. They are shared by every game of the database, so storing them
// needs Space Master rights.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/numberbox.h"

namespace vt {

// The text of each box, by the row's identifier: star types 1..8 (txtST(id - 1)) and system
// types 2..4 (txtSys(id)). The black hole type (1) has no box.
struct WPChanceBoxes {
    std::map<int32_t, std::string> star;
    std::map<int32_t, std::string> system;
};

// The boxes filled from WPModifier, or from DefaultWPM for "Default". Rows without a box are left out.
WPChanceBoxes loadWPModifiers(bool defaults);

inline constexpr const char* kWPChanceNotAllowed =
    "You must have Spacemaster permission to change the warp point chance modifiers - Sorry";

// The boxes as numbers, by the same identifiers.
// The modifier is added to a d100 roll, any number (a fraction is kept as typed) as long as the
// system's and the star's together, made a whole number, still fit the roll's whole number.
inline constexpr NumberField kWPModifierField{"A warp point chance modifier", -1e9, 1e9, false, nullptr,
                                          "the system's and the star's are added to the d100 roll as one whole number"};
struct WPModifierValues {
    std::map<int32_t, Typed<kWPModifierField>> star;
    std::map<int32_t, Typed<kWPModifierField>> system;
    auto typedNumbers() const { return typedMembers(each(star), each(system)); }
};
// Every box must be a kWPModifierField: the values, or nullopt with the first refused box's
// message in `refusal`. Rows without a box are left out.
std::optional<WPModifierValues> readWPModifiers(const WPChanceBoxes& boxes, std::string* refusal);

// "Save": the referee's (the window asks mayRun before it reads the boxes, so a player is refused
// with kWPChanceNotAllowed first); every value is written in one go.
struct SaveWPModifiers {
    static constexpr const char* command = "universe.saveWPModifiers";
    static constexpr const char* refereeOnly = kWPChanceNotAllowed;
    RaceAccess access;
    WPModifierValues modifiers{};
    NamedRows rows() const { return NamedRows(); }  // the rules of the game: no row of a race
    auto typedNumbers() const { return typedMembers(modifiers); }
    CommandRefusal check() const { return std::nullopt; }
    void apply();
};

}  // namespace vt

#pragma once
// The cost rules of special ship options: the one `TechSystemModifiers` row of the game
// database, shared by every game.
#include <array>
#include <optional>
#include <string>

#include "core/access.h"

namespace vt::research {

// The nine values the Space Master edits, in the window's order: the three advanced manoeuvring
// factors, atmospheric capability, the XO rack cost, engine tuner two's space factor and the
// costs per hull space of engine tuners two to four.
using ModifierTexts = std::array<std::string, 9>;

// The values as plain numbers; nullopt when the table has no row.
std::optional<ModifierTexts> loadModifiers();

// Writes the nine values into the row (none is created): the Space Master's only, any other access
// is refused first. Every box must be a number in its range, else nothing is written and the
// refused box's index is returned after its message. -1 when the save went through (or there is
// no row).
int saveModifiers(const RaceAccess& access, const ModifierTexts& texts);

}  // namespace vt::research

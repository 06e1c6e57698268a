#pragma once
// The cost rules of special ship options: the one `TechSystemModifiers` row of the game
// database, shared by every game.
#include <array>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "row/TechSystemModifiers.h"

namespace vt::research {

// The nine values the Space Master edits, in the window's order: the three advanced manoeuvring
// factors, atmospheric capability, the XO rack cost, engine tuner two's space factor and the
// costs per hull space of engine tuners two to four.
using ModifierTexts = std::array<std::string, 9>;

// The values as plain numbers; nullopt when the table has no row.
std::optional<ModifierTexts> loadModifiers();

// The nine boxes read, each through its field: the values, or the first refused box's index with
// its message.
using ModifierValues = std::array<double, 9>;
struct ModifiersRead {
    std::optional<ModifierValues> values;
    int box = -1;
    std::string message;
};
ModifiersRead readModifiers(const ModifierTexts& texts);

// The prices at one end of what Save Modifiers may store: each of the nine values at its box's
// lowest (highest), or as stored where the stored value lies beyond; the other three as stored.
// A class keeps the cost of the prices it was made by, so its figures lie between the two ends.
row::TechSystemModifiers modifierPricesAtEnd(const row::TechSystemModifiers& stored, bool highest);

// Writes the nine values into the row (none is created): the referee's. Each is declared with the
// range of its box. The classes already made keep their figures; a design saved again takes the
// new prices.
struct SaveModifiers {
    static constexpr const char* command = "research.saveModifiers";
    RaceAccess access;
    ModifierValues figures{};
    NamedRows rows() const { return NamedRows(); }
    Values values() const;
    void apply();
};

}  // namespace vt::research

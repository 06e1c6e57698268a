#pragma once
// The cost rules of special ship options: the one `TechSystemModifiers` row of the game
// database, shared by every game.
#include <array>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/typednumber.h"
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

// The nine boxes' fields, in the window's order; the whole-MCr columns take whole numbers. Each
// takes what its column holds (a single, a 16-bit whole number) from 0 up, for the harm it names.
inline constexpr const char* kNegativePriceWhy = "below 0 the option would make its class cheaper and pay its race for fitting it";
inline constexpr const char* kNegativeTunerWhy = "below 0 a refit fitting an engine tuner would pay its race";
inline constexpr NumberField kAMCostField{"Advanced maneuvering cost multiplier", 0, kLargestSingleFigure, false, nullptr,
                                          kNegativePriceWhy};
inline constexpr NumberField kAM2CostField{"Advanced maneuvering two cost multiplier", 0, kLargestSingleFigure, false, nullptr,
                                           kNegativePriceWhy};
inline constexpr NumberField kAM3CostField{"Advanced maneuvering three cost multiplier", 0, kLargestSingleFigure, false, nullptr,
                                           kNegativePriceWhy};
inline constexpr NumberField kACCostField{"Atmospheric capability cost multiplier", 0, kLargestSingleFigure, false, nullptr,
                                          kNegativePriceWhy};
inline constexpr NumberField kXORackCostField{"External ordnance rack cost", 0, 32767, true, nullptr, kNegativePriceWhy};
inline constexpr NumberField kIT2FactorField{"Engine tuner space requirements", 0, kLargestSingleFigure, false, nullptr,
                                             kNegativeTunerWhy};
inline constexpr NumberField kIT2CostField{"Engine tuner two cost per hull space", 0, 32767, true, nullptr, kNegativePriceWhy};
inline constexpr NumberField kIT3CostField{"Engine tuner three cost per hull space", 0, 32767, true, nullptr, kNegativePriceWhy};
inline constexpr NumberField kIT4CostField{"Engine tuner four cost per hull space", 0, 32767, true, nullptr, kNegativePriceWhy};

// The nine figures as the command carries them, each through its box's field.
struct ModifierFigures {
    Typed<kAMCostField> amCost = 0;
    Typed<kAM2CostField> am2Cost = 0;
    Typed<kAM3CostField> am3Cost = 0;
    Typed<kACCostField> acCost = 0;
    Typed<kXORackCostField, int32_t> xoRackCost = 0;
    Typed<kIT2FactorField> it2Factor = 0;
    Typed<kIT2CostField, int32_t> it2Cost = 0;
    Typed<kIT3CostField, int32_t> it3Cost = 0;
    Typed<kIT4CostField, int32_t> it4Cost = 0;
    auto typedNumbers() const {
        return typedMembers(amCost, am2Cost, am3Cost, acCost, xoRackCost, it2Factor, it2Cost, it3Cost, it4Cost);
    }
};
// The figures of the boxes read (a whole box's value is whole).
ModifierFigures modifierFigures(const ModifierValues& values);

// Writes the nine values into the row (none is created): the referee's. The classes already made
// keep their figures; a design saved again takes the new prices.
struct SaveModifiers {
    static constexpr const char* command = "research.saveModifiers";
    RaceAccess access;
    ModifierFigures figures{};
    NamedRows rows() const { return NamedRows(); }
    auto typedNumbers() const { return typedMembers(figures); }
    void apply();
};

}  // namespace vt::research

#pragma once
// The government types editor: the types listed with their eleven modifiers, a type's modifiers
// changed, user-defined types added and deleted. Government types serve every game of the
// database, so every change is the Space Master's: a writer refuses any other access first. Each
// action runs inside the caller's action; a refused one writes nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "row/ids.h"

namespace vt {

inline const char* kNoGovernmentRecords = "ERROR: No government records";
inline const char* kOnlyUserDefinedDeleted = "You can only delete user defined government types";
inline const char* kGovTypeNamePrompt = "Please enter a goverment type name (max 30 chars)";
constexpr int kMaxGovTypeName = 30;
constexpr int kGovModifiers = 11;
// Where three of the modifiers stand among them.
constexpr int kResearchRate = 0, kInitialContact = 8, kMaintenance = 10;

// One type as the editor shows it: the modifiers in the order of the grid (research rate, research
// cost, growth rate, IM, medium IM, large IM, very large IM, PTU size, initial contact number,
// construction modifier, maintenance modifier).
struct GovTypeLine {
    int32_t GovTypeID = 0;
    std::string GovName;
    bool UserDefined = false;
    std::array<double, kGovModifiers> modifiers{};
};

// The modifiers' names, as the boxes' labels read.
inline constexpr std::array<const char*, kGovModifiers> kGovModifierNames = {
    "Research Rate",         "Research Cost",           "Growth Rate", "Income Modifier", "Medium Income Modifier",
    "Large Income Modifier", "V Large Income Modifier", "PTU Size",    "Initial Contact", "Construction Modifier",
    "Maintenance Modifier"};
const std::array<const char*, kGovModifiers>& govModifierNames();

// Every government type, by GovTypeID.
std::vector<GovTypeLine> govTypeLines();
// A modifier as a box and the grid show it: plain, without trailing zeros.
std::string govModifierText(double v);

// The eleven boxes read through the number box, each a figure of its field; nullopt after the
// first refused box, whose message goes to `message` and whose index goes to `badBox`.
std::optional<std::array<double, kGovModifiers>> readGovModifiers(const std::array<std::string, kGovModifiers>& boxes,
                                                                  int* badBox = nullptr, std::string* message = nullptr);

// The boxes' fields, in the grid's order, typed by the Space Master: any figure, negative ones too,
// within what its readers hold (single precision; the initial contact number 32 bits).
const std::array<NumberField, kGovModifiers>& govModifierFields();
// Any figure, negative too, that the steps reading it can hold: most modifiers are read in single
// precision, the maintenance modifier's upkeep is kept in it, an initial contact number above 1 is
// a 32-bit whole number, and the research rate is read as it is. The ends are round, so the figure
// a message names can be typed back.
inline constexpr double kSingleMax = 3.4e38;
inline constexpr double kDoubleMax = 1e308;
inline constexpr const char* kReadAsSingle = "it is read in single precision";
inline constexpr const char* kUpkeepAsSingle = "the upkeep it multiplies is kept in single precision";
inline constexpr const char* kReadAsLong = "a figure above 1 is taken as a 32-bit whole number";
inline constexpr std::array<NumberField, kGovModifiers> kGovModifierFields = [] {
    std::array<NumberField, kGovModifiers> out;
    for (int i = 0; i < kGovModifiers; ++i) out[i] = NumberField{kGovModifierNames[i], -kSingleMax, kSingleMax, false, nullptr, kReadAsSingle};
    out[kResearchRate] = NumberField{kGovModifierNames[kResearchRate], -kDoubleMax, kDoubleMax, false};
    out[kMaintenance] = NumberField{kGovModifierNames[kMaintenance], -kSingleMax, kSingleMax, false, nullptr, kUpkeepAsSingle};
    out[kInitialContact] = NumberField{kGovModifierNames[kInitialContact], -2147483648.0, 2147483647.0, false, nullptr, kReadAsLong};
    return out;
}();
// The eleven figures, each typed by its field.
using GovModifiers = TypedTable<kGovModifierFields>;

// Save: the type's modifiers as read from the boxes (name and kind unchanged); `saved` after apply
// (a type gone meanwhile is not saved).
struct SaveGovType {
    static constexpr const char* command = "races.saveGovType";
    RaceAccess access{};
    GovTypeId govTypeID{};
    GovModifiers modifiers{};
    bool saved = false;
    NamedRows rows() const { return NamedRows().named(govTypeID); }
    auto typedNumbers() const { return typedMembers(modifiers); }
    void apply();
};

// Add New: a user-defined type ("UD") with the boxes' modifiers, named as the window asked
// (kGovTypeNamePrompt; a longer name cut to kMaxGovTypeName). `added` after apply.
struct AddGovType {
    static constexpr const char* command = "races.addGovType";
    RaceAccess access{};
    GovModifiers modifiers{};
    std::string name{};
    GovTypeId added{};
    NamedRows rows() const { return NamedRows(); }
    auto typedNumbers() const { return typedMembers(modifiers); }
    CommandRefusal check() const;
    void apply();
};

// Delete: a built-in type is refused with kOnlyUserDefinedDeleted; otherwise the races of every
// game that have the type get type 1 and the type goes (`deleted` after apply).
struct DeleteGovType {
    static constexpr const char* command = "races.deleteGovType";
    RaceAccess access{};
    GovTypeId govTypeID{};
    bool deleted = false;
    NamedRows rows() const { return NamedRows().named(govTypeID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt

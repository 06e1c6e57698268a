#pragma once
// The colonisation calculator (holds, quarters, cost and turns of moving colonists to a world of
// one environment) and the chances of native populations that planet and moon generation rolls.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"

namespace vt::economy {

// ---- Colonisation cost ----------------------------------------------------------------------

struct Environment {
    int32_t id = 0;
    std::string name;
};
// The destination environments (CFNCost rows).
std::vector<Environment> colonisationEnvironments();

struct ColonisationCost {
    std::string holds, quarters, cost, turns;
    // Holds or quarters beyond a 32-bit whole number, turns beyond a 16-bit one, or a total cost
    // beyond any decimal figure: each such figure is 0, and the window reports the overflow with
    // the standard error box.
    bool overflow = false;
};
struct ColonisationRead {
    std::optional<ColonisationCost> cost;
    std::string refusal;  // the range message of a refused box, for the window to show
};
// P PTU moved d StMP to a world of the CFNCost row `cfnCostID`: one turn for every four StMP (a
// part counting whole), 0.5 per hold and 1 per quarter each turn on top of the row's Cost per
// PTU; exactly 1 StMP needs half the holds and quarters, 0 StMP none. The two typed numbers are
// read with their ranges; a refusal gives no cost and its message, an unknown environment neither.
ColonisationRead colonisationCost(CFNCostId cfnCostID, const std::string& ptuText, const std::string& distanceText);
// The same from numbers already read.
ColonisationCost colonisationCost(double cost, double numH, double numQ, double ptu, double distance);

// ---- Chances of native populations ----------------------------------------------------------

inline constexpr const char* kPopChanceOnlySpaceMaster = "Only the Space Master can change the chance of population";
inline const char* kChanceOrder = "Maximum chance may not be less then minimum";

// The upper bounds of the first four levels (no, pre-industrial, early-industrial and late
// industrial population) and their defaults; the fifth level always ends at 100.
struct PopChances {
    std::array<int32_t, 4> maxChance{}, defaultChance{};
};
// nullopt when the table is empty; the window then shows noCivilisationRecords().
std::optional<PopChances> readPopChances();
std::string noCivilisationRecords();
// The next level's minimum shown beside a typed maximum: the number it begins with plus 1.
std::string followingMinimum(const std::string& maxText);
// The four typed maxima, each a whole number from 0 to 100; a refusal names the level (0 to 3)
// whose box to correct and its message.
struct MaxChancesRead {
    std::optional<std::array<int32_t, 4>> maxima;
    int focusLevel = -1;
    std::string refusal;
};
MaxChancesRead readMaxChances(const std::array<std::string, 4>& maxTexts);
// The four maxima's boxes.
inline constexpr std::array<NumberField, 4> kMaxChanceFields{NumberField{"No Population maximum", 0, 100, true},
                                                  NumberField{"Pre-Industrial Population maximum", 0, 100, true},
                                                  NumberField{"Early-Industrial Population maximum", 0, 100, true},
                                                  NumberField{"Late Industrial Population maximum", 0, 100, true}};
// Stores the maxima (the referee's) once each level's maximum is at least its minimum (the
// previous maximum + 1; the fifth level ends at 100).
struct SavePopChances {
    static constexpr const char* command = "economy.savePopChances";
    static constexpr const char* refereeOnly = kPopChanceOnlySpaceMaster;
    RaceAccess access;
    TypedTable<kMaxChanceFields, int32_t> maxima{};
    NamedRows rows() const { return NamedRows(); }
    auto typedNumbers() const { return typedMembers(maxima); }
    CommandRefusal check() const;
    void apply();
    // The level (0 to 3) whose box the order refusal asks to correct; -1 for none.
    int focusLevel() const;
};

}  // namespace vt::economy

#pragma once
// Government type and exploration policy of a non-player race, chosen by chance and weighted by
// its racial characteristics. Used by the race window's New and by the race creation wizard;
// both only read the rules tables, storing is the caller's job.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vt {

// One racial characteristic being ranked.
struct StatRank {
    std::string Letter;  // "M", "C" or "D"; empty when it failed its threshold
    int16_t Value = 0;   // the characteristic; 0 when it failed
    int16_t Excess = 0;  // threshold roll minus characteristic (negative when passed); 0 when failed
};

// Ranks Militancy, Chauvanism and Determination against the thresholds tM, tC, tD and returns
// the letters of those that passed, narrowest pass first ("X" when none passed). Entries 0-2 of
// `ranks` hold the sorted result; entry 3 is the exchange slot of the sort.
std::string RankCharacteristics(int16_t Militancy, int16_t Chauvanism, int16_t Determination, int tM, int tC,
                                int tD, std::array<StatRank, 4>* ranks = nullptr);

struct GovChoice {
    int32_t GovTypeID = 0;
    int32_t BaseGradeID = 0;
    std::string Letters;  // the group it was chosen from
};

// Rolls the three thresholds (25 + d50 each, for M, C, D), ranks, rolls a d100 and takes the
// first GovType row of the letters' group (by GovTypeID, letters matched exactly, from the rules
// catalogue) whose MaxChance reaches the roll.
// nullopt when the group has no such row.
std::optional<GovChoice> SelectGovType(int16_t Militancy, int16_t Chauvanism, int16_t Determination);

// How the exploration percentage is made whole: the race window takes the whole part, the race
// creation wizard the nearest whole number with halves to the even neighbour.
enum class PercentRounding { WholePart, HalfEven };

// Rolls a d100, takes it as a percentage of Chauvanism and looks it up in NPRExploration
// (first row by PercentRC that reaches it). 0 when no row reaches it, and for a Chauvanism of 0
// or less, which gives no percentage at all.
int32_t SelectNPRExploration(int16_t Chauvanism, PercentRounding rounding);
// The percentage alone, for a given roll.
int32_t NPRExplorationPercent(int roll, int16_t Chauvanism, PercentRounding rounding);

}  // namespace vt

#pragma once
// The Space Master's rolls for a non-player race (war check, colonisation check) and the switch
// that makes all of a race's fleets visible or invisible to its allies.
#include <cstdint>
#include <optional>
#include <string>

#include "core/access.h"

namespace vt {

// The value of a typed number by the leading-number rule: blanks are ignored, the longest
// leading decimal number counts, a text that does not begin with one reads as 0.

// Score S of the war check: own tech level T, offending tech level O (at least -2), chauvinism C
// and militancy M. Success when a d100 roll is at most S.
int16_t WarCheckScore(double T, double O, double C, double M);

enum class WarCheckOutcome { NoOffendingLevel, BelowMinimum, Failed, Succeeded };

struct WarCheckResult {
    WarCheckOutcome outcome = WarCheckOutcome::NoOffendingLevel;
    bool focusOffending = false;      // put the focus on txtOTL
    bool setOffendingToZero = false;  // replace the text of txtOTL by "0"
    int16_t score = 0;
    int roll = 0;
};

inline const char* kWarCheckSuccess =
    "War check successful. Look up the kind of war on the War Type table (page 62 of the rules).";

// The War Check from the texts of txtLvl, txtCha, txtMil and txtOTL; shows its message.
WarCheckResult WarCheck(const std::string& techLevelText, const std::string& chauvinismText,
                        const std::string& militancyText, const std::string& offendingText);

// The colonisation check: chauvinism text, the chosen mineral content's NPRColonizeMod (nullopt:
// none chosen, which is refused with its message), the Hostile box and the race title shown;
// shows its message and returns whether the race colonises.
bool ColonizeCheck(const std::string& chauvinismText, std::optional<int32_t> colonizeMod, bool hostile,
                   const std::string& raceTitle);

// "Fleet Visibility": asks Yes (all visible) / No (all invisible) / Cancel and writes Fleet.Visible
// of every fleet of the race; `access` must cover it. No race (0) is refused with its message.
// Returns the number of fleets written, -1 when nothing was done.
int SetFleetVisibility(const RaceAccess& access, RaceId RaceID);

}  // namespace vt

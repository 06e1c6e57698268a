#pragma once
// The Space Master's rolls for a non-player race (war check, colonisation check) and the switch
// that makes all of a race's fleets visible or invisible to its allies.
#include <cstdint>
#include <optional>
#include <string>

#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"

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
    std::string message;  // what the window says
};

inline const char* kWarCheckSuccess =
    "War check successful. Look up the kind of war on the War Type table (page 62 of the rules).";

// The War Check from the texts of txtLvl, txtCha, txtMil and txtOTL, with its message.
WarCheckResult WarCheck(const std::string& techLevelText, const std::string& chauvinismText,
                        const std::string& militancyText, const std::string& offendingText);

// The colonisation check: chauvinism text, the chosen mineral content's NPRColonizeMod (nullopt:
// none chosen, which is refused with its message), the Hostile box and the race title shown:
// whether the race colonises, and the message the window shows.
struct ColonizeResult {
    bool colonises = false;
    std::string message;
};
ColonizeResult ColonizeCheck(const std::string& chauvinismText, std::optional<int32_t> colonizeMod, bool hostile,
                             const std::string& raceTitle);

// "Fleet Visibility": the window asks fleetVisibilityQuestion (Yes: all visible, No: all
// invisible, Cancel: nothing) and the command writes Fleet.Visible of every fleet of the race; the
// race's player's. No race (0) is refused with its message. `written` after apply: the fleets written.
inline const char* kFleetVisibilityQuestion =
    "Do you want all of your fleets to be visible to allies?\nYes = All Visible, No = All Invisible, Cancel = Status Quo";
inline const char* kFleetVisibilityTitle = "Fleet Visibility to Allies";
struct SetFleetVisibility {
    static constexpr const char* command = "races.setFleetVisibility";
    RaceAccess access{};
    RaceId raceID{};
    bool visible = false;
    int written = 0;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt

#include "races/npr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/variant.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "races/logon.h"

namespace vt {

int16_t WarCheckScore(double T, double O, double C, double M) {
    double divisor = O > 0 ? roundHalfEven(O) : 1.0;
    // A tech level above 0 but at most 0.5 rounds to nothing; it divides as the least level does.
    if (divisor == 0) divisor = 1.0;
    double s = std::floor(T / divisor * ((C + M) / 2.0) + 0.99);
    constexpr double lo = std::numeric_limits<int16_t>::min();
    constexpr double hi = std::numeric_limits<int16_t>::max();
    if (std::isnan(s)) return 0;
    return static_cast<int16_t>(std::clamp(s, lo, hi));
}

WarCheckResult WarCheck(const std::string& techLevelText, const std::string& chauvinismText,
                        const std::string& militancyText, const std::string& offendingText) {
    return trap("cmdWarCheck_Click", [&] {
        WarCheckResult r;
        if (offendingText.empty()) {
            dialogs().message("Please enter an offending tech level");
            r.outcome = WarCheckOutcome::NoOffendingLevel;
            r.focusOffending = true;
            return r;
        }
        double O = LeadingNumber(offendingText);
        if (O < -2) {
            dialogs().message("Minimum tech level is -2 (Pre-Industrial)");
            r.outcome = WarCheckOutcome::BelowMinimum;
            r.focusOffending = true;
            return r;
        }
        r.setOffendingToZero = (O == 0);
        r.score = WarCheckScore(LeadingNumber(techLevelText), O, LeadingNumber(chauvinismText),
                                LeadingNumber(militancyText));
        r.roll = RollDice(100);
        if (r.roll > r.score) {
            r.outcome = WarCheckOutcome::Failed;
            dialogs().message("War check failed");
        } else {
            r.outcome = WarCheckOutcome::Succeeded;
            dialogs().message(kWarCheckSuccess);
        }
        return r;
    });
}

bool ColonizeCheck(const std::string& chauvinismText, std::optional<int32_t> colonizeMod, bool hostile,
                   const std::string& raceTitle) {
    return trap("cmdColonize_Click", [&] {
        if (!colonizeMod) {
            dialogs().message("Please select the mineral content of the planet");
            return false;
        }
        double b = roundHalfEven(LeadingNumber(chauvinismText) + *colonizeMod);
        if (hostile) b += 25;
        int roll = RollDice(100);
        bool colonises = roll >= b;
        if (colonises)
            dialogs().message("The " + raceTitle + " will place colonists on this planet as soon as possible");
        else
            dialogs().message("The " + raceTitle + " will not colonize this planet");
        return colonises;
    });
}

int SetFleetVisibility(const RaceAccess& access, RaceId RaceID) {
    return trap("cmdVisibleToAllies_Click", [&] {
        if (!RaceID) {
            dialogs().message("Please select a race");
            return -1;
        }
        access.require(RaceID);
        Answer a = dialogs().yesNoCancel(
            "Do you want all of your fleets to be visible to allies?\nYes = All Visible, No = All Invisible, "
            "Cancel = Status Quo",
            "Fleet Visibility to Allies");
        if (a == Answer::Cancel) return -1;
        Database& db = dbVeltrane();
        db.execute("update Fleet set Visible = ? where RaceID = ?",
                   {Variant(a == Answer::Yes ? 1 : 0), Variant(RaceID)});
        return db.changes();
    });
}

}  // namespace vt

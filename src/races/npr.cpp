#include "races/npr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "races/race.h"
#include "core/action.h"
#include "core/databases.h"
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
            r.message = "Please enter an offending tech level";
            r.outcome = WarCheckOutcome::NoOffendingLevel;
            r.focusOffending = true;
            return r;
        }
        double O = LeadingNumber(offendingText);
        if (O < -2) {
            r.message = "Minimum tech level is -2 (Pre-Industrial)";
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
            r.message = "War check failed";
        } else {
            r.outcome = WarCheckOutcome::Succeeded;
            r.message = kWarCheckSuccess;
        }
        return r;
    });
}

ColonizeResult ColonizeCheck(const std::string& chauvinismText, std::optional<int32_t> colonizeMod, bool hostile,
                             const std::string& raceTitle) {
    return trap("cmdColonize_Click", [&] {
        ColonizeResult out;
        if (!colonizeMod) {
            out.message = "Please select the mineral content of the planet";
            return out;
        }
        double b = roundHalfEven(LeadingNumber(chauvinismText) + *colonizeMod);
        if (hostile) b += 25;
        int roll = RollDice(100);
        out.colonises = roll >= b;
        out.message = out.colonises ? "The " + raceTitle + " will place colonists on this planet as soon as possible"
                                    : "The " + raceTitle + " will not colonize this planet";
        return out;
    });
}

CommandRefusal SetFleetVisibility::check() const {
    if (!raceOfTheGame(raceID)) return "Please select a race";
    return std::nullopt;
}

void SetFleetVisibility::apply() {
    Database& db = dbVeltrane();
    db.execute("update Fleet set Visible = ? where RaceID = ?", {Variant(visible ? 1 : 0), Variant(raceID)});
    written = static_cast<int>(db.changes());
}

}  // namespace vt

#include "economy/colonisation.h"

#include <cmath>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "economy/racechoice.h"
#include "row/CFNCost.h"
#include "row/Civilization.h"

namespace vt::economy {

namespace {

const NumberField kPTUField{"Number of PTUs", 0, 1e7, false};
const NumberField kDistanceField{"Distance in StMP", 0, 1e5, false};
const std::array<NumberField, 4> kMaxChanceFields{NumberField{"No Population maximum", 0, 100, true},
                                                  NumberField{"Pre-Industrial Population maximum", 0, 100, true},
                                                  NumberField{"Early-Industrial Population maximum", 0, 100, true},
                                                  NumberField{"Late Industrial Population maximum", 0, 100, true}};

}  // namespace

std::vector<Environment> colonisationEnvironments() {
    std::vector<Environment> out;
    for (const auto& r : *rules<row::CFNCost>()) out.push_back({r.CFNCostID.value(), r.Description});
    return out;
}

ColonisationCost colonisationCost(double cost, double numH, double numQ, double ptu, double distance) {
    // Holds and quarters round halves to the even neighbour.
    const auto H = static_cast<int32_t>(std::nearbyint(ptu * numH));
    const auto Q = static_cast<int32_t>(std::nearbyint(ptu * numQ));
    if (distance == 0) return {"0", "0", NumberText(ptu * cost), "1"};
    if (distance == 1)
        return {FixedText(H / 2.0, 1), FixedText(Q / 2.0, 1), FixedText(ptu * cost + 0.5 * (H / 2.0) + 1 * (Q / 2.0), 1), "1"};
    const auto T = static_cast<int16_t>(std::floor((distance - 1) / 4) + 1);
    return {std::to_string(H), std::to_string(Q), FixedText(ptu * cost + (0.5 * H + 1.0 * Q) * T, 1), std::to_string(T)};
}

std::optional<ColonisationCost> colonisationCost(int32_t cfnCostID, const std::string& ptuText, const std::string& distanceText) {
    const row::CFNCost* env = rules<row::CFNCost>()->find(CFNCostId(cfnCostID));
    if (!env) return std::nullopt;
    std::string refusal;
    auto ptu = readNumberBox(ptuText, kPTUField, &refusal);
    auto distance = ptu ? readNumberBox(distanceText, kDistanceField, &refusal) : std::nullopt;
    if (!ptu || !distance) {
        dialogs().message(refusal);
        return std::nullopt;
    }
    return colonisationCost(env->Cost, env->NumH, env->NumQ, *ptu, *distance);
}

std::optional<PopChances> readPopChances() {
    auto table = rules<row::Civilization>();
    if (table->size() == 0) {
        dialogs().message("No Civilisation records. Please report to " + ctx().settings.contactAddress);
        return std::nullopt;
    }
    PopChances out;
    for (size_t i = 0; i < 4 && i < table->size(); ++i) {
        out.maxChance[i] = table->rows()[i].MaxChance;
        out.defaultChance[i] = table->rows()[i].DefaultChance;
    }
    return out;
}

std::string followingMinimum(const std::string& maxText) { return NumberText(LeadingNumber(maxText) + 1); }

bool savePopChances(const RaceAccess& access, const std::array<std::string, 4>& maxTexts, int* focusLevel) {
    if (focusLevel) *focusLevel = -1;
    access.requireSpaceMaster(kPopChanceOnlySpaceMaster);
    std::array<int32_t, 4> maxima{};
    for (int i = 0; i < 4; ++i) {
        std::string refusal;
        auto v = readNumberBox(maxTexts[i], kMaxChanceFields[i], &refusal);
        if (!v) {
            dialogs().message(refusal);
            if (focusLevel) *focusLevel = i;
            return false;
        }
        maxima[i] = static_cast<int32_t>(*v);
    }
    // Each level runs from the previous maximum + 1 (0 for the first) to its own maximum; the
    // fifth ends at 100.
    int32_t minimum = 0;
    for (int level = 0; level < 5; ++level) {
        const int32_t maximum = level < 4 ? maxima[level] : 100;
        if (maximum < minimum) {
            dialogs().message(kChanceOrder);
            if (focusLevel && level < 4) *focusLevel = level;
            return false;
        }
        minimum = maximum + 1;
    }
    auto table = rules<row::Civilization>();
    for (size_t i = 0; i < 4 && i < table->size(); ++i)
        shorthand::db().execute("UPDATE Civilization SET MaxChance = ? WHERE CivilizationID = ?",
                                {Variant(maxima[i]), Variant(table->rows()[i].CivilizationID.value())});
    reloadRules();
    return true;
}

}  // namespace vt::economy

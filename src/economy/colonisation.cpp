#include "economy/colonisation.h"

#include <cmath>
#include <limits>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "economy/racechoice.h"
#include "row/CFNCost.h"
#include "row/Civilization.h"

namespace vt::economy {

namespace {

// Any figure: negative, fractional and huge ones go through the same rules, and a result too
// large for its box is reported and taken as 0.
constexpr NumberField kPTUField{"Number of PTUs", -kLargestShownFigure, kLargestShownFigure, false};
constexpr NumberField kDistanceField{"Distance in StMP", -kLargestShownFigure, kLargestShownFigure, false};

// The whole number `v` rounds to, halves to even, when `T` holds it; 0 (and `overflow` set) otherwise.
template <class T>
T heldOrZero(double v, bool& overflow) {
    if (std::isfinite(v) && v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) return static_cast<T>(v);
    overflow = true;
    return 0;
}
}  // namespace



std::vector<Environment> colonisationEnvironments() {
    std::vector<Environment> out;
    for (const auto& r : *rules<row::CFNCost>()) out.push_back({r.CFNCostID.value(), r.Description});
    return out;
}

ColonisationCost colonisationCost(double cost, double numH, double numQ, double ptu, double distance) {
    // Holds and quarters round halves to the even neighbour.
    bool overflow = false;
    const auto H = heldOrZero<int32_t>(std::nearbyint(ptu * numH), overflow);
    const auto Q = heldOrZero<int32_t>(std::nearbyint(ptu * numQ), overflow);
    // A total beyond any decimal figure is an overflow too.
    const auto total = [&](double v) {
        if (std::isfinite(v)) return v;
        overflow = true;
        return 0.0;
    };
    ColonisationCost out;
    if (distance == 0) out = {"0", "0", NumberText(total(ptu * cost)), "1"};
    else if (distance == 1)
        out = {FixedText(H / 2.0, 1), FixedText(Q / 2.0, 1), FixedText(total(ptu * cost + 0.5 * (H / 2.0) + 1 * (Q / 2.0)), 1), "1"};
    else {
        const auto T = heldOrZero<int16_t>(std::floor((distance - 1) / 4) + 1, overflow);
        out = {std::to_string(H), std::to_string(Q), FixedText(total(ptu * cost + (0.5 * H + 1.0 * Q) * T), 1), std::to_string(T)};
    }
    out.overflow = overflow;
    return out;
}

ColonisationRead colonisationCost(CFNCostId cfnCostID, const std::string& ptuText, const std::string& distanceText) {
    ColonisationRead out;
    const row::CFNCost* env = rules<row::CFNCost>()->find(cfnCostID);
    if (!env) return out;
    auto ptu = readNumberBox(ptuText, kPTUField, &out.refusal);
    auto distance = ptu ? readNumberBox(distanceText, kDistanceField, &out.refusal) : std::nullopt;
    if (!ptu || !distance) return out;
    out.refusal.clear();
    out.cost = colonisationCost(env->Cost, env->NumH, env->NumQ, *ptu, *distance);
    return out;
}

std::optional<PopChances> readPopChances() {
    auto table = rules<row::Civilization>();
    if (table->size() == 0) return std::nullopt;
    PopChances out;
    for (size_t i = 0; i < 4 && i < table->size(); ++i) {
        out.maxChance[i] = table->rows()[i].MaxChance;
        out.defaultChance[i] = table->rows()[i].DefaultChance;
    }
    return out;
}

std::string noCivilisationRecords() { return "No Civilisation records. Please report to " + ctx().settings.contactAddress; }

std::string followingMinimum(const std::string& maxText) { return NumberText(LeadingNumber(maxText) + 1); }

MaxChancesRead readMaxChances(const std::array<std::string, 4>& maxTexts) {
    MaxChancesRead out;
    std::array<int32_t, 4> maxima{};
    for (int i = 0; i < 4; ++i) {
        auto v = readNumberBox(maxTexts[i], kMaxChanceFields[i], &out.refusal);
        if (!v) {
            out.focusLevel = i;
            return out;
        }
        maxima[i] = static_cast<int32_t>(*v);
    }
    out.refusal.clear();
    out.maxima = maxima;
    return out;
}

namespace {

// The first level whose maximum is below its minimum (the previous maximum + 1, 0 for the first;
// the fifth ends at 100); -1 when all are in order.
int outOfOrder(const std::array<int32_t, 4>& maxima) {
    int32_t minimum = 0;
    for (int level = 0; level < 5; ++level) {
        const int32_t maximum = level < 4 ? maxima[static_cast<size_t>(level)] : 100;
        if (maximum < minimum) return level;
        minimum = maximum + 1;
    }
    return -1;
}

}  // namespace

CommandRefusal SavePopChances::check() const {
    if (outOfOrder(maxima) >= 0) return std::string(kChanceOrder);
    return std::nullopt;
}

int SavePopChances::focusLevel() const {
    const int level = outOfOrder(maxima);
    return level < 4 ? level : -1;
}

void SavePopChances::apply() {
    auto table = rules<row::Civilization>();
    for (size_t i = 0; i < 4 && i < table->size(); ++i)
        shorthand::db().execute("UPDATE Civilization SET MaxChance = ? WHERE CivilizationID = ?",
                                {Variant(maxima[i]), Variant(table->rows()[i].CivilizationID.value())});
    reloadRules();
}

}  // namespace vt::economy

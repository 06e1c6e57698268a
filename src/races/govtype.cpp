#include "races/govtype.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/variant.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/rules/catalogue.h"
#include "row/GovType.h"
#include "row/NPRExploration.h"

namespace vt {

std::string RankCharacteristics(int16_t Militancy, int16_t Chauvanism, int16_t Determination, int tM, int tC,
                                int tD, std::array<StatRank, 4>* out) {
    std::array<StatRank, 4> r;
    r[0] = {"M", Militancy, 0};
    r[1] = {"C", Chauvanism, 0};
    r[2] = {"D", Determination, 0};
    const int thresholds[3] = {tM, tC, tD};
    for (int i = 0; i < 3; ++i) {
        if (r[i].Value > thresholds[i]) {
            r[i].Excess = static_cast<int16_t>(thresholds[i] - r[i].Value);
        } else {
            r[i] = StatRank{};
        }
    }
    // Two passes of neighbour exchanges: greater Excess first, then greater Value; equal entries
    // keep their M, C, D order.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 2; ++i) {
            const StatRank& a = r[i];
            const StatRank& b = r[i + 1];
            if (b.Excess > a.Excess || (b.Excess == a.Excess && b.Value > a.Value)) {
                r[3] = r[i];
                r[i] = r[i + 1];
                r[i + 1] = r[3];
            }
        }
    }
    if (out) *out = r;
    std::string letters = r[0].Letter + r[1].Letter + r[2].Letter;
    return letters.empty() ? "X" : letters;
}

std::optional<GovChoice> SelectGovType(int16_t Militancy, int16_t Chauvanism, int16_t Determination) {
    return trap("SelectGovType", [&]() -> std::optional<GovChoice> {
        int tM = 25 + RollDice(50);
        int tC = 25 + RollDice(50);
        int tD = 25 + RollDice(50);
        std::string letters = RankCharacteristics(Militancy, Chauvanism, Determination, tM, tC, tD);
        int d = RollDice(100);
        // The letters are matched exactly: "MC" and "CM" are different groups.
        for (const row::GovType& g : *rules<row::GovType>())
            if (g.SuccessStats == letters && g.MaxChance >= d)
                return GovChoice{g.GovTypeID.value(), g.BaseGradeID, letters};
        return std::nullopt;
    });
}

int32_t NPRExplorationPercent(int roll, int16_t Chauvanism, PercentRounding rounding) {
    if (Chauvanism <= 0) return 0;
    double p = static_cast<double>(roll) / Chauvanism * 100.0;
    if (rounding == PercentRounding::WholePart) return static_cast<int32_t>(std::trunc(static_cast<float>(p)));
    return static_cast<int32_t>(roundHalfEven(p));
}

int32_t SelectNPRExploration(int16_t Chauvanism, PercentRounding rounding) {
    return trap("SelectNPRExploration", [&]() -> int32_t {
        int r = RollDice(100);
        if (Chauvanism <= 0) return 0;
        int32_t p = NPRExplorationPercent(r, Chauvanism, rounding);
        // The band with the lowest bound the percentage reaches; an empty table is an error, as a
        // band is expected for every percentage.
        auto bands = rules<row::NPRExploration>();
        if (bands->size() == 0) throw VtError(err::NoCurrentRecord, kDatabaseSource, "No current record.");
        std::vector<const row::NPRExploration*> byBound;
        for (const row::NPRExploration& b : *bands) byBound.push_back(&b);
        std::stable_sort(byBound.begin(), byBound.end(),
                         [](const auto* a, const auto* b) { return a->PercentRC < b->PercentRC; });
        for (const row::NPRExploration* b : byBound)
            if (p <= b->PercentRC) return b->NPRexpID.value();
        return 0;
    });
}

}  // namespace vt

// The population a slot may hold: every figure the month works from it stays a number, and the
// next figure up would not.
#include <gtest/gtest.h>

#include <cmath>

#include "core/heldfigures.h"
#include "economy/figurebounds.h"
#include "economy/income.h"

namespace vt::economy {
namespace {

TEST(PopulationBound, LargestKeepsProductionAndGrowthFiniteAndTheNextDoesNot) {
    const struct {
        Body body;
        Industry race;
        double factor;
    } cases[] = {
        {{100, 2, 2, false}, {5, true, 1.2, 1.5, 2, 3}, 1.1},   // production bounds it
        {{100, 2, 2, true}, {5, true, 1.2, 1.5, 2, 3}, 1.1},    // a moon at the plain multiplier
        {{10, 1, 0, false}, {-2, true, 1, 1, 1, 1}, 1e6},       // the growth factor bounds it
        {{100, 1, 0, false}, {0, false, 0, 0, 0, 0}, 1},        // no government: production as worked
        {{100, 1, 9, false}, {40, true, 1e30, 1e30, 1e30, 1e30}, 1},  // rules that leave a small bound
    };
    for (const auto& c : cases) {
        const double largest = largestPopulation(c.body, c.race, c.factor);
        const Band band = c.body.moon ? Band::IMOnly : Band::BySize;
        // The month works each figure without holding it at a column's end, or it is no number.
        const auto works = [&](double pu) {
            const std::size_t before = held::count();
            const float value = slotValue(c.body, pu, pu / 2, c.race, false, band);
            return held::count() == before && std::isfinite(value) && std::isfinite(static_cast<float>(pu * c.factor));
        };
        EXPECT_TRUE(works(largest)) << largest;
        double back = 0;
        EXPECT_TRUE(parseNumber(NumberText(largest), back) && back == largest) << largest;
        // A thousandth more and the month must hold its production or growth, or it is no number.
        const double above = largest * 1.001;
        EXPECT_FALSE(works(above)) << largest;
    }
}

TEST(PopulationBound, GrowthFactorIsTheLargestScaledRate) {
    EXPECT_DOUBLE_EQ(growthFactor(1.1, 1.05, 1.02, 1), 1.1);
    EXPECT_DOUBLE_EQ(growthFactor(1.1, 1.05, 1.02, 2), 1.2);
    EXPECT_DOUBLE_EQ(growthFactor(1.1, 1.05, 1.02, 0), 1);
    EXPECT_DOUBLE_EQ(growthFactor(1e6, 1, 1, 1), 1e6);
}

TEST(LedgerBound, TwoDozenLinesAtTheBoundStillAddUp) {
    EXPECT_TRUE(ledgerLineHolds(kLargestLedgerLine));
    EXPECT_TRUE(ledgerLineHolds(-kLargestLedgerLine));
    EXPECT_FALSE(ledgerLineHolds(kLargestLedgerLine * 1.01));
    EXPECT_FALSE(ledgerLineHolds(INFINITY));
    EXPECT_FALSE(ledgerLineHolds(NAN));
    // A dozen lines a side at the bound, opposite signs: the balance is still a number.
    double income = 0, expenditure = 0;
    for (int i = 0; i < 12; ++i) income += kLargestLedgerLine, expenditure -= kLargestLedgerLine;
    EXPECT_TRUE(std::isfinite(income - expenditure));
}

}  // namespace
}  // namespace vt::economy

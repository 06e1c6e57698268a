// The population a slot may hold: every figure the month works from it stays a number, and the
// next figure up would not.
#include <gtest/gtest.h>

#include <cmath>

#include "core/rounding.h"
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
        EXPECT_TRUE(std::isfinite(slotValue(c.body, largest, largest / 2, c.race, false, band))) << largest;
        EXPECT_TRUE(std::isfinite(static_cast<float>(largest * c.factor))) << largest;
        // The growth month rounds the grown population to a tenth in a 32-bit whole number.
        EXPECT_TRUE(Round(static_cast<float>(largest * c.factor), 1) > 0) << largest;
        // A thousandth more and the month's production or growth is no number, or its tenths
        // no longer fit.
        const double above = largest * 1.001;
        EXPECT_FALSE(std::isfinite(slotValue(c.body, above, above / 2, c.race, false, band)) &&
                     std::isfinite(static_cast<float>(above * c.factor)) &&
                     static_cast<double>(static_cast<float>(above * c.factor)) * 10 < 2147483647.0)
            << largest;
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

// Dice, to-hit rolls, chance-table lookups and the rounding family.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "core/dice.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/bands.h"
#include "row/WarpPointType.h"
#include "support/fixture.h"

using namespace vt;

namespace {

struct ToHitCase {
    int target;
    std::initializer_list<int> faces;
    bool hit;
};

TEST(DiceTest, ToHitRuleWithScriptedDice) {
    const ToHitCase cases[] = {
        {5, {5}, true},       {5, {6}, false},     {9, {10}, false},     // no second die below 10
        {1, {1}, true},       {10, {9}, true},     {10, {10, 5}, true},  // 10 re-rolls, needs <= 5
        {10, {10, 6}, false}, {15, {10, 10}, true}, {0, {2}, false},     // 0: only a 1 goes on
        {0, {1, 5}, true},    {0, {1, 6}, false},  {-4, {1, 1}, true},
        {-4, {1, 2}, false},  {-5, {1, 1}, false},
    };
    for (const auto& c : cases) {
        dice::clearScript();
        dice::script(c.faces);
        EXPECT_EQ(RollToHit(c.target), c.hit) << "target " << c.target;
        EXPECT_EQ(dice::scriptedLeft(), 0u) << "target " << c.target << " used the wrong number of dice";
    }
    dice::clearScript();
}

// The chance of a hit is the rule's, counted over every pair of faces the two dice can show.
TEST(DiceTest, ToHitChanceIsTheRulesOverEveryPairOfFaces) {
    for (int32_t target = -7; target <= 17; ++target) {
        int hits = 0;
        for (int first = 1; first <= 10; ++first)
            for (int second = 1; second <= 10; ++second) {
                dice::script({first, second});
                hits += RollToHit(target) ? 1 : 0;
                dice::clearScript();
            }
        EXPECT_DOUBLE_EQ(ToHitChance(target), hits / 100.0) << "target " << target;
    }
}

TEST(DiceTest, RollHitsCountsEachShotAndZeroShotsRollNothing) {
    dice::clearScript();
    dice::script({1, 7, 3, 10, 4});
    EXPECT_EQ(RollHits(4, 4), 2);  // 1 and 3 hit; 7 and 10 miss (no re-roll below target 10)
    EXPECT_EQ(dice::scriptedLeft(), 1u);
    EXPECT_EQ(RollHits(4, 0), 0);
    EXPECT_EQ(dice::scriptedLeft(), 1u);
    dice::clearScript();
}

TEST(DiceTest, RollDiceStaysInRangeAndVaries) {
    dice::clearScript();
    std::set<int> faces;
    for (int i = 0; i < 1000; ++i) {
        int r = RollDice(10);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 10);
        faces.insert(r);
    }
    EXPECT_EQ(faces.size(), 10u);
    EXPECT_EQ(RollDice(0), 1);
}

// A throw counted at once takes the same faces as rolling its dice one by one, scripted faces
// first, and leaves the generator where they leave it: the month's failure rolls stay the same.
TEST(DiceTest, RollsAtMostCountsAsDieByDieAndLeavesTheSameGenerator) {
    struct Case {
        int64_t n;
        int sides;
        double threshold;
        std::initializer_list<int> scripted;
    };
    const Case cases[] = {
        {500, 1000, 250.5, {}},  {37, 1000, 0.0, {}},     {64, 1000, 1000.0, {}},    {20, 6, 3.0, {6, 1, 3}},
        {2, 1000, 5.0, {5, 6, 1}}, {9, 1, 1.0, {}},       {9, 0, 0.5, {}},           {0, 1000, 999.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " dice of " << c.sides << " at most " << c.threshold);
        dice::clearScript();
        dice::seed(77);
        dice::script(c.scripted);
        int64_t oneByOne = 0;
        for (int64_t i = 0; i < c.n; ++i)
            if (RollDice(c.sides) <= c.threshold) ++oneByOne;
        const size_t leftOneByOne = dice::scriptedLeft();
        const int nextOneByOne = RollDice(1000);
        dice::clearScript();
        dice::seed(77);
        dice::script(c.scripted);
        EXPECT_EQ(RollsAtMost(c.n, c.sides, c.threshold), oneByOne);
        EXPECT_EQ(dice::scriptedLeft(), leftOneByOne);
        EXPECT_EQ(RollDice(1000), nextOneByOne);
    }
    dice::clearScript();
}

// Bands are taken in order of bound, not of key; a roll on a bound falls in that band.
TEST(BandTest, ChooseBandEdges) {
    auto type = [](int32_t id, int32_t bound) {
        row::WarpPointType t;
        t.WarpPointType_ = id;
        t.MaxChance = bound;
        return t;
    };
    const RulesTable<row::WarpPointType> table({type(1, 70), type(2, 30), type(3, 100)});
    struct { int roll; int32_t want; } cases[] = {{-5, 2}, {30, 2}, {31, 1}, {70, 1}, {100, 3}, {101, 0}};
    for (auto c : cases) {
        const row::WarpPointType* t = chooseBand(table, &row::WarpPointType::MaxChance, c.roll);
        EXPECT_EQ(t ? t->WarpPointType_ : 0, c.want) << c.roll;
    }
    const RulesTable<row::WarpPointType> empty({});
    EXPECT_THROW(chooseBand(empty, &row::WarpPointType::MaxChance, 5), VtError);
}

TEST(RoundingTest, TheGamesRoundingCases) {
    struct { float v; int16_t places; double want; } round[] = {
        {2.5f, 0, 2}, {2.51f, 0, 3}, {7.5f, 0, 7}, {-2.5f, 0, -3}, {-2.4f, 0, -2}, {1.25f, 1, 1.2},
        {1.26f, 1, 1.3}, {2.675f, 2, 2.67}, {3.45f, 1, 3.5}, {12.345f, 2, 12.35}, {0.15f, 1, 0.2}, {0.05f, 1, 0}};
    for (auto c : round) EXPECT_DOUBLE_EQ(Round(c.v, c.places), c.want) << c.v << " to " << c.places;
    EXPECT_DOUBLE_EQ(RoundDown(3.999f, 2), 3.99);
    EXPECT_DOUBLE_EQ(RoundDown(2.79f, 1), 2.7);
    EXPECT_DOUBLE_EQ(RoundDown(-2.71f, 1), -2.8);
    EXPECT_FLOAT_EQ(FRU(2.1f), 3);
    EXPECT_FLOAT_EQ(FRU(2.0f), 2);
    EXPECT_FLOAT_EQ(FRU(-2.1f), -2);
    EXPECT_FLOAT_EQ(FRU(-2.0f), -2);
    struct { float v; int want; } rfu[] = {{0.5f, 1}, {1.5f, 2}, {0.0000004f, 0}, {0.0000006f, 1}, {2.3f, 3},
                                           {-2.3f, -2}, {-2.7f, -3}, {-2.5f, -2}, {2.0000004f, 2}};
    for (auto c : rfu) EXPECT_EQ(RFU(c.v), c.want) << c.v;
    struct { double v, want; } up[] = {{3, 3}, {3.00005, 3}, {3.0002, 4}, {2.5, 3}, {0, 0}, {0.0001, 1},
                                       {-2.5, -2}, {0.00005, 0}};
    for (auto c : up) EXPECT_DOUBLE_EQ(RoundUp(c.v), c.want) << c.v;
    EXPECT_THROW(Round(1.0f, 10), VtError);
    EXPECT_THROW(Round(3e9f, 0), VtError);
}

// A held single stops at the largest single (an overflowed product too); its rounding is Round's
// wherever Round works, and the figure itself from 2^23 up, where Round overflows at last.
TEST(RoundingTest, HeldSinglesAndTheirRounding) {
    const float largest = static_cast<float>(kLargestSingleFigure);
    const double inf = std::numeric_limits<double>::infinity();
    struct { double v; float want; } held[] = {{1e39, largest}, {-1e39, -largest}, {inf, largest}, {-inf, -largest},
                                                {kLargestSingleFigure, largest}, {0.1, 0.1f}, {-2.5, -2.5f}};
    for (auto c : held) EXPECT_EQ(singleHeld(c.v), c.want) << c.v;
    struct { double v; int16_t places; } below[] = {{2.5, 0}, {-2.5, 0}, {1.25, 1}, {2.675, 2}, {8388607.5, 0},
                                                    {-8388607.5, 0}, {123456.7, 1}};
    for (auto c : below) EXPECT_EQ(roundSingleHeld(c.v, c.places), Round(static_cast<float>(c.v), c.places)) << c.v;
    // From 2^23 up a single is whole: Round gives it back while it can, then refuses.
    EXPECT_EQ(roundSingleHeld(8388608.0, 1), Round(8388608.0f, 1));
    EXPECT_EQ(roundSingleHeld(2e8, 1), Round(2e8f, 1));
    EXPECT_THROW(Round(3e8f, 1), VtError);
    struct { double v; double want; } above[] = {{3e8, 3e8}, {-3e9, -3e9}, {1e39, largest}, {-inf, -largest}};
    for (auto c : above) EXPECT_EQ(roundSingleHeld(c.v, 1), c.want) << c.v;
}

}  // namespace

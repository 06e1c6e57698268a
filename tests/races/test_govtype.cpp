// Government type and exploration policy of a non-player race, with scripted rolls.
#include <gtest/gtest.h>

#include "core/dice.h"
#include "core/rules/catalogue.h"
#include "races/govtype.h"
#include "support/fixture.h"

using namespace vt;

namespace {

TEST(RankCharacteristics, LettersFollowTheNarrowestPassFirst) {
    struct Case {
        int m, c, d, tM, tC, tD;
        const char* letters;
    } cases[] = {
        {60, 80, 30, 50, 40, 45, "MC"},   // M passes by 10, C by 40, D fails
        {60, 70, 10, 50, 60, 45, "CM"},   // equal margins: the greater value first
        {60, 60, 10, 50, 50, 45, "MC"},   // equal in both: M, C, D order stays
        {26, 26, 26, 26, 26, 26, "X"},    // equal to the threshold fails
        {76, 76, 76, 75, 75, 75, "MCD"},  // all pass by 1: equal, order stays
        {90, 50, 80, 30, 40, 70, "DCM"},  // margins 60, 10, 10: D (80) before C (50), M last
        {10, 10, 99, 75, 75, 26, "D"},
    };
    for (const auto& c : cases) {
        std::array<StatRank, 4> r;
        EXPECT_EQ(RankCharacteristics(c.m, c.c, c.d, c.tM, c.tC, c.tD, &r), c.letters)
            << c.m << " " << c.c << " " << c.d << " vs " << c.tM << " " << c.tC << " " << c.tD;
    }
}

TEST(RankCharacteristics, FailedEntriesCarryNoValue) {
    std::array<StatRank, 4> r;
    RankCharacteristics(60, 80, 30, 50, 40, 45, &r);
    EXPECT_EQ(r[0].Letter, "");
    EXPECT_EQ(r[0].Value, 0);
    EXPECT_EQ(r[0].Excess, 0);
    EXPECT_EQ(r[1].Letter, "M");
    EXPECT_EQ(r[1].Excess, -10);
    EXPECT_EQ(r[2].Letter, "C");
    EXPECT_EQ(r[2].Excess, -40);
}

class GovTypeTest : public test::DbTest {};

TEST_F(GovTypeTest, RollsPickTheGroupRowWhoseBandReachesTheDie) {
    // The thresholds are 25 + d50: faces 25, 15, 20 give 50, 40, 45.
    struct Case {
        int m, c, d;
        std::initializer_list<int> faces;  // tM, tC, tD, d100
        std::optional<int> govTypeID;
    } cases[] = {
        {60, 80, 30, {25, 15, 20, 60}, 9},    // "MC": first band up to 60
        {60, 80, 30, {25, 15, 20, 61}, 27},   // "MC": second band up to 100
        {60, 70, 10, {25, 35, 20, 100}, 10},  // "CM" is a group of its own
        {20, 20, 20, {1, 1, 1, 55}, 1},       // "X": nothing passed
        {20, 20, 20, {1, 1, 1, 56}, 2},
        {20, 20, 20, {1, 1, 1, 91}, 23},
        {99, 10, 10, {50, 50, 50, 50}, 3},    // "M": 99 passes 75
    };
    for (const auto& c : cases) {
        dice::script(c.faces);
        auto g = SelectGovType(c.m, c.c, c.d);
        ASSERT_EQ(g.has_value(), c.govTypeID.has_value());
        if (g) {
            EXPECT_EQ(g->GovTypeID, *c.govTypeID) << g->Letters;
        }
        EXPECT_EQ(dice::scriptedLeft(), 0u);
    }
}

TEST_F(GovTypeTest, GroupWithoutABandForTheRollFindsNothing) {
    db().execute("update GovType set MaxChance = 60 where SuccessStats = 'MC' COLLATE BINARY");
    dice::script({25, 15, 20, 61});
    EXPECT_FALSE(SelectGovType(60, 80, 30).has_value());
    dice::script({25, 15, 20, 60});
    auto g = SelectGovType(60, 80, 30);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GovTypeID, 9);
    EXPECT_EQ(g->BaseGradeID, db().scalar("select BaseGradeID from GovType where GovTypeID = 9").toLong());
}

TEST(NPRExplorationPercent, WholePartForTheWindowHalfEvenForTheWizard) {
    struct Case {
        int roll, cha, window, wizard;
    } cases[] = {{37, 60, 61, 62}, {3, 40, 7, 8}, {1, 40, 2, 2}, {90, 20, 450, 450}, {100, 1, 10000, 10000}};
    for (const auto& c : cases) {
        EXPECT_EQ(NPRExplorationPercent(c.roll, c.cha, PercentRounding::WholePart), c.window) << c.roll << "/" << c.cha;
        EXPECT_EQ(NPRExplorationPercent(c.roll, c.cha, PercentRounding::HalfEven), c.wizard) << c.roll << "/" << c.cha;
    }
}

TEST_F(GovTypeTest, ExplorationPolicyIsTheFirstRowReachingThePercentage) {
    auto idFor = [&](int pct) {
        return db().scalar("select NPRexpID from NPRExploration where PercentRC >= ? order by PercentRC limit 1",
                           {Variant(pct)})
            .toLongOr(0);
    };
    dice::script({37});
    EXPECT_EQ(SelectNPRExploration(60, PercentRounding::WholePart), idFor(61));
    dice::script({90});
    EXPECT_EQ(SelectNPRExploration(20, PercentRounding::WholePart), idFor(450));
    // Beyond the last band nothing is found.
    db().execute("delete from NPRExploration where PercentRC >= 600");
    reloadRules();  // as a rules edit does
    dice::script({90});
    EXPECT_EQ(SelectNPRExploration(10, PercentRounding::WholePart), 0);
    // No chauvinism, no percentage: the roll is still taken.
    dice::script({50});
    EXPECT_EQ(SelectNPRExploration(0, PercentRounding::HalfEven), 0);
    EXPECT_EQ(dice::scriptedLeft(), 0u);
}

}  // namespace

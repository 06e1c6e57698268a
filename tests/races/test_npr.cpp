// The non-player race rolls (war check, colonisation check) and fleet visibility to allies.
#include "core/dice.h"
#include "core/statereset.h"
#include "core/numbers.h"
#include "races/npr.h"
#include "core/command.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/access.h"
#include "core/action.h"

namespace vt::test {
namespace {

TEST(NprNumbers, LeadingNumberRule) {
    struct Case { const char* text; double value; };
    const Case cases[] = {{"12", 12},     {" 1 2 ", 12},  {"-3.5xyz", -3.5}, {"abc", 0},   {"", 0},
                          {"+.5", 0.5},   {"2e2", 200},   {"2e", 2},         {"1.2.3", 1.2}, {"-", 0},
                          {"7.", 7},      {"\t4", 4}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NprNumbers, WarCheckScore) {
    struct Case { double T, O, C, M; int S; };
    const Case cases[] = {
        {10, 5, 60, 40, 100}, {3, 4, 30, 50, 30}, {6, 4, 20, 30, 38}, {-1, 1, 50, 50, -50},
        {4, -2, 10, 10, 40},  {4, 0, 10, 10, 40}, {4, 2.5, 10, 10, 20},  // 2.5 divides by 2
        {4, 3.5, 10, 10, 10},                                               // 3.5 divides by 4
        {1000, 1, 100, 100, 32767},                                         // held as a 16-bit number
    };
    for (const auto& c : cases) EXPECT_EQ(WarCheckScore(c.T, c.O, c.C, c.M), c.S) << c.T << " " << c.O;
}

class NprTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        gameID = build::game(db()).name("N").insert();
        setCurrentGameId(GameId(gameID));
        race = build::race(db(), gameID).title("Kethri").hashedPassword("k").insert();
        other = build::race(db(), gameID).title("Others").insert();
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    long long gameID = 0, race = 0, other = 0;
};

TEST_F(NprTest, WarCheckRefusesMissingOrTooLowOffendingLevel) {
    auto r = WarCheck("5", "50", "50", "");
    EXPECT_EQ(r.outcome, WarCheckOutcome::NoOffendingLevel);
    EXPECT_TRUE(r.focusOffending);
    EXPECT_EQ(r.message, "Please enter an offending tech level");
    r = WarCheck("5", "50", "50", "-3");
    EXPECT_EQ(r.outcome, WarCheckOutcome::BelowMinimum);
    EXPECT_TRUE(r.focusOffending);
    EXPECT_EQ(r.message, "Minimum tech level is -2 (Pre-Industrial)");
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(dice::scriptedLeft(), 0u);
}

TEST_F(NprTest, WarCheckRollsAgainstTheScore) {
    struct Case { const char *T, *C, *M, *O; int roll; WarCheckOutcome out; bool zero; };
    const Case cases[] = {
        {"3", "30", "50", "4", 30, WarCheckOutcome::Succeeded, false},
        {"3", "30", "50", "4", 31, WarCheckOutcome::Failed, false},
        {"10", "60", "40", "5", 100, WarCheckOutcome::Succeeded, false},
        {"-1", "50", "50", "1", 1, WarCheckOutcome::Failed, false},
        {"1", "20", "20", "abc", 20, WarCheckOutcome::Succeeded, true},  // letters read as 0: divisor 1
        {"1", "20", "20", "  ", 21, WarCheckOutcome::Failed, true},      // blanks are not empty
        {"2", "20", "20", "-2", 40, WarCheckOutcome::Succeeded, false},
    };
    for (const auto& c : cases) {
        dlg.clear();
        dice::script({c.roll});
        auto r = WarCheck(c.T, c.C, c.M, c.O);
        EXPECT_EQ(r.outcome, c.out) << c.O << " roll " << c.roll;
        EXPECT_EQ(r.setOffendingToZero, c.zero) << c.O;
        EXPECT_FALSE(r.focusOffending);
        EXPECT_EQ(r.message, c.out == WarCheckOutcome::Failed ? "War check failed" : kWarCheckSuccess);
    }
}

TEST_F(NprTest, ColonisationCheck) {
    struct Case { const char* C; int mod; bool hostile; int roll; bool colonises; };
    const Case cases[] = {
        {"40", 10, false, 50, true}, {"40", 10, false, 49, false}, {"40", 10, true, 74, false},
        {"40", 10, true, 75, true},  {"-30", 0, false, 1, true},   {"90", 20, false, 100, false},
        {"40.5", 0, false, 40, true},  // 40.5 rounds to 40
    };
    for (const auto& c : cases) {
        dlg.clear();
        dice::script({c.roll});
        const ColonizeResult r = ColonizeCheck(c.C, c.mod, c.hostile, "Kethri");
        EXPECT_EQ(r.colonises, c.colonises) << c.C << " roll " << c.roll;
        EXPECT_EQ(r.message, c.colonises ? "The Kethri will place colonists on this planet as soon as possible"
                                         : "The Kethri will not colonize this planet");
    }
}

TEST_F(NprTest, FleetVisibilitySetsEveryFleetOfTheRace) {
    long long f1 = insert("Fleet", {{"RaceID", race}, {"Visible", 0}});
    long long f2 = insert("Fleet", {{"RaceID", race}, {"Visible", 1}});
    long long theirs = insert("Fleet", {{"RaceID", other}, {"Visible", 0}});
    auto visible = [&](long long f) {
        return db().scalar("select Visible from Fleet where FleetID = ?", {Variant(f)}).toLong();
    };
    auto set = [&](const RaceAccess& x, long long r, bool on) {
        SetFleetVisibility cmd{x, RaceId(static_cast<int32_t>(r)), on};
        const CommandResult out = run(cmd);
        return out.done ? cmd.written : -1;
    };
    EXPECT_EQ(set(playerOf(race), race, true), 2);
    EXPECT_EQ(visible(f1) + visible(f2), 2);
    EXPECT_EQ(set(playerOf(race), race, false), 2);
    EXPECT_EQ(visible(f1) + visible(f2), 0);
    EXPECT_EQ(visible(theirs), 0);
    EXPECT_EQ(set(playerOf(other), other, true), 1);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(NprTest, FleetVisibilityChecksAccessOnTheAction) {
    long long f = insert("Fleet", {{"RaceID", race}, {"Visible", 0}});
    SetFleetVisibility theirs{playerOf(other), RaceId(static_cast<int32_t>(race)), true};
    EXPECT_EQ(run(theirs).refusal, kRaceNotCovered);
    EXPECT_EQ(db().scalar("select Visible from Fleet where FleetID = ?", {Variant(f)}).toLong(), 0);
    SetFleetVisibility referee{spaceMaster(), RaceId(static_cast<int32_t>(race)), true};
    EXPECT_TRUE(run(referee).done);
    EXPECT_EQ(referee.written, 1);
}

TEST_F(NprTest, ChecksWithoutTheirChoiceAreRefusedWithTheirMessage) {
    dice::script({1});
    const ColonizeResult r = ColonizeCheck("50", std::nullopt, false, "Kethri");
    EXPECT_FALSE(r.colonises);
    EXPECT_EQ(r.message, "Please select the mineral content of the planet");
    EXPECT_EQ(dice::scriptedLeft(), 1u);
    SetFleetVisibility none{spaceMaster(), RaceId()};
    EXPECT_EQ(run(none).refusal, "Please select a race");
}

}  // namespace
}  // namespace vt::test

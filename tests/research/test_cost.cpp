// The month's research cost of a race: tech systems under research less what was paid, the
// economic level's start-up or monthly cost, and the extra start-up cost of a dearer type.
#include "research/cost.h"

#include "core/action.h"
#include "support.h"

namespace vt::test {
namespace {

class ResearchCostTest : public ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        insert("TechResearchType", {{"ResearchTypeID", 9}, {"Description", "Double"}, {"CostMod", 2.0}, {"Modifier", 1.0}});
        insert("ELResearchType", {{"ELResearchTypeID", 9}, {"Description", "Pressed"}, {"CostMod", 1.5}, {"Modifier", 1.2}});
        db().execute("update EconomicLevel set Startup = 250, Monthly = 80 where EconomicLevel = 3");
        reloadRules();
        tech(9001, "Alpha Drive", 2, 100);
        tech(9002, "Beta Shield", 2, 40);
    }
    void levelResearch(int status, double income, double newMod, double paidMod) {
        db().execute("update Race set ResearchStatus = ?, ResearchType = 9, NewStartupMod = ?, StartupModPaid = ? where RaceID = ?",
                     {Variant(status), Variant(newMod), Variant(paidMod), Variant(race)});
        insert("EconomicTurns", {{"RaceID", race}, {"Income", income}, {"Research", 999.0}});
    }
    double stored() { return db().scalar("select Research from EconomicTurns where RaceID = ?", {Variant(race)}).toDouble(); }
};

TEST_F(ResearchCostTest, TheWorkedExampleWrites462AndAHalf) {
    raceTech(9001, 3);                                  // full cost 125, nothing paid
    raceTech(9002, 1, {{"Type", 9}, {"Paid", 100.0}});  // full cost 100, paid in full
    levelResearch(2, 1000, 1.5, 1.0);                   // 187.5 monthly, 150 extra start-up
    ASSERT_TRUE(runAction("test", [&] { EXPECT_TRUE(research::UpdateRaceResearchCost(raceId()).empty()); }));
    EXPECT_DOUBLE_EQ(stored(), 462.5);
}

struct LevelCase {
    int status;
    double income;
    double newMod, paidMod;
    double expected;
};

TEST_F(ResearchCostTest, TheEconomicLevelTermFollowsTheStateAndTheIncome) {
    const LevelCase cases[] = {
        {1, 1000, 1.5, 1.0, 562.5},   // start-up month: max(250, 300) x 1.5 x 1.25, no extra term
        {1, 500, 1.5, 1.0, 468.75},   // 250 stands above 30% of the income
        {2, 1000, 1.5, 1.5, 187.5},   // monthly max(80, 100); factors paid: no extra
        {2, 500, 1.0, 1.5, 150},      // monthly 80; a cheaper type owes nothing back
        {3, 1000, 1.5, 1.0, 0},       // level reached
        {0, 1000, 1.5, 1.0, 0},
    };
    for (const LevelCase& c : cases) {
        db().execute("delete from EconomicTurns");
        levelResearch(c.status, c.income, c.newMod, c.paidMod);
        ASSERT_TRUE(runAction("test", [&] { (void)research::UpdateRaceResearchCost(raceId()); }));
        EXPECT_DOUBLE_EQ(stored(), c.expected) << "state " << c.status << ", income " << c.income;
    }
}

TEST_F(ResearchCostTest, OrderedAndRunningRowsCountAlikeKnownAndCompletedNot) {
    raceTech(9001, 3);
    raceTech(9001, 1);
    raceTech(9002, 0);
    raceTech(9002, 2);
    EXPECT_FLOAT_EQ(research::raceResearchCost(raceId()), 250.f);
}

TEST_F(ResearchCostTest, AMissingSystemIsToldOnceAndTheRestStillCountsIntoANewLedgerRow) {
    raceTech(9001, 3);
    raceTech(424242, 3);
    std::vector<std::string> told;
    ASSERT_TRUE(runAction("test", [&] { told = research::UpdateRaceResearchCost(raceId()); }));
    EXPECT_EQ(told, std::vector<std::string>{research::kSystemOrTypeMissing});
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_DOUBLE_EQ(stored(), 125);
}

}  // namespace
}  // namespace vt::test

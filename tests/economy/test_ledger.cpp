// The ledger of the month as the economics window shows it.
#include <cmath>
#include <iterator>
#include <vector>

#include "core/command.h"
#include "economy/ledger.h"
#include "core/numberbox.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class LedgerTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).turn(5).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(5);
        race = build::race(db(), gameID).title("Terrans").insert();
        insert("EconomicTurns", {{"RaceID", race}, {"StartingBalance", 100.0}, {"Income", 150.0}, {"Trade", 50.0}, {"Maintenance", 50.0},
                                 {"Research", 20.0}, {"Industry", -12.5}, {"OldMFBalance", 100.0}, {"OldFFBalance", 50.0}});
        db().execute("UPDATE Race SET MissileFund = 30, FighterFund = 20 WHERE RaceID = ?", {race});
    }
    long long gameID = 0, race = 0;
};

TEST_F(LedgerTest, FundAndIndustryLinesTotalsAndTheMaintenanceShare) {
    Ledger l = readLedger(RaceId(static_cast<int32_t>(race)));
    ASSERT_TRUE(l.found);
    EXPECT_DOUBLE_EQ(l.scrapMissiles, 30);  // the funds fell by 100
    EXPECT_DOUBLE_EQ(l.increaseFunds, 0);
    EXPECT_DOUBLE_EQ(l.sellIU, 12.5);
    EXPECT_DOUBLE_EQ(l.industrialExpansion, 0);
    EXPECT_EQ(money(l.totalIncome()), "342.50");
    EXPECT_EQ(money(l.totalExpenditure()), "70.00");
    EXPECT_EQ(money(l.balance()), "272.50");
    EXPECT_EQ(l.maintenanceShare(), "20.6");  // 50 of 242.5 earned
    l.maintenance = 0;
    EXPECT_EQ(l.maintenanceShare(), "N/A");

    // Turn 0: no fund lines; funds that rose are spent.
    setCurrentGameTurn(0);
    EXPECT_DOUBLE_EQ(readLedger(RaceId(static_cast<int32_t>(race))).scrapMissiles, 0);
    setCurrentGameTurn(5);
    db().execute("UPDATE Race SET MissileFund = 150, FighterFund = 50 WHERE RaceID = ?", {race});
    EXPECT_DOUBLE_EQ(readLedger(RaceId(static_cast<int32_t>(race))).increaseFunds, 50);

    // Totals are the sums of the lines as shown: 7145.39 + 4049.42 + 404.94 + 4.50 is 11604.25,
    // though the exact figures add up to 11604.258; three lines shown as 1.00 make 3.00.
    Ledger month;
    month.production = 7145.394, month.occupied = 4049.424, month.trade = 404.944, month.cfnIncome = 4.496;
    EXPECT_EQ(money(month.production) + " " + money(month.occupied) + " " + money(month.trade) + " " + money(month.cfnIncome),
              "7145.39 4049.42 404.94 4.50");
    EXPECT_EQ(money(month.totalIncome()), "11604.25");
    EXPECT_EQ(money(month.earnedIncome()), "11599.75");
    month.maintenance = 0.004, month.research = 0.004, month.miscExp = 0.004;
    EXPECT_EQ(money(month.totalExpenditure()), "0.00");
    EXPECT_EQ(money(month.balance()), "11604.25");
    Ledger small;
    small.production = small.trade = small.occupied = 1.004;
    EXPECT_EQ(money(small.totalIncome()), "3.00");
    small.production = -1.006;  // a negative line rounds as it is shown
    EXPECT_EQ(money(small.earnedIncome()), "0.99");  // -1.01 + 1.00 + 1.00; the exact sum is 1.002
}

// Every line counts in its total, and in the balance with its sign: a total that left one out
// (the transfers out, say) fails here.
TEST_F(LedgerTest, EveryLineCountsInItsTotal) {
    using M = double Ledger::*;
    const M income[] = {&Ledger::startingBalance, &Ledger::production, &Ledger::trade,      &Ledger::occupied,
                        &Ledger::cfnIncome,       &Ledger::cfnSales,   &Ledger::scrapMissiles, &Ledger::scrapShips,
                        &Ledger::sellIU,          &Ledger::transferIn, &Ledger::miscIncome};
    const M spent[] = {&Ledger::maintenance,   &Ledger::construction,        &Ledger::newPCF,      &Ledger::upgradePCF,
                       &Ledger::research,      &Ledger::colonisation,        &Ledger::industrialExpansion, &Ledger::growthCosts,
                       &Ledger::cfnCosts,      &Ledger::increaseFunds,       &Ledger::transferOut, &Ledger::miscExp};
    for (bool in : {true, false})
        for (M line : in ? std::vector<M>(std::begin(income), std::end(income)) : std::vector<M>(std::begin(spent), std::end(spent))) {
            Ledger l;
            l.*line = 12.5;
            EXPECT_EQ(money(l.totalIncome()), in ? "12.50" : "0.00");
            EXPECT_EQ(money(l.totalExpenditure()), in ? "0.00" : "12.50");
            EXPECT_EQ(money(l.balance()), in ? "12.50" : "-12.50");
        }
}

TEST_F(LedgerTest, CaptionsNameTheRaceAndOnlyTheSpaceMasterSavesTheTypedLines) {
    const Ledger l = readLedger(RaceId(static_cast<int32_t>(race)));
    EXPECT_EQ(balanceCaption(BalanceWindow::GalacticMap, l), "Terrans:  Turn 5        Remaining Funds this Turn:  272.50 MC");
    EXPECT_EQ(balanceCaption(BalanceWindow::Shipyards, l), "Shipyard Complexes:      Remaining Funds this Turn:  272.50 MC (Terrans)");

    const RaceId r(static_cast<int32_t>(race));
    setLoggedOnRace(r);  // the race's own player
    SaveMiscFigures save{currentAccess(), r, 10, 5, l};
    EXPECT_EQ(run(save).refusal, kMiscOnlySpaceMaster);
    setSpaceMasterMode(true);
    save.access = currentAccess();
    // Another copy changed the income line since the window read it: nothing is written.
    const double income = l.miscIncome;
    db().execute("UPDATE EconomicTurns SET MiscIncome = MiscIncome + 1 WHERE RaceID = ?", {Variant(r)});
    EXPECT_EQ(run(save).refusal, changedElsewhere("race's ledger"));
    EXPECT_DOUBLE_EQ(readLedger(r).miscIncome, income + 1);
    save.shown = readLedger(r);
    EXPECT_TRUE(run(save));
    EXPECT_DOUBLE_EQ(readLedger(r).miscIncome, 10);
    EXPECT_DOUBLE_EQ(readLedger(r).miscExp, 5);
    EXPECT_TRUE(dlg.messages().empty());
}

// Misc Income 1e308 with Misc Expenditure -1e308 would leave an infinite balance: each line takes
// what a ledger line holds, and both at their ends leave a balance that is a number.
TEST_F(LedgerTest, MiscLinesTakeWhatKeepsTheBalanceANumber) {
    setSpaceMasterMode(true);
    const RaceId r(static_cast<int32_t>(race));
    SaveMiscFigures past{currentAccess(), r, 1e308, -1e308, readLedger(r)};
    EXPECT_EQ(run(past).refusal, rangeMessage(kMiscIncomeField));
    EXPECT_EQ(rangeMessage(kMiscExpField),
              "Misc Expenditure must be a number from -5e+306 to 5e+306: beyond it the month's balance would be larger than a figure can hold");
    EXPECT_DOUBLE_EQ(readLedger(r).miscIncome, 0);
    for (const double end : {kLargestLedgerLine, -kLargestLedgerLine}) {
        SaveMiscFigures save{currentAccess(), r, end, -end, readLedger(r)};
        ASSERT_TRUE(run(save)) << end;
        EXPECT_DOUBLE_EQ(readLedger(r).miscIncome, end);
        EXPECT_TRUE(std::isfinite(readLedger(r).balance())) << end;
        EXPECT_TRUE(std::isfinite(readLedger(r).totalIncome())) << end;
    }
}

}  // namespace
}  // namespace vt::economy

// Money paid between races, once or every month.
#include "core/db/database.h"
#include "core/state.h"
#include "economy/racechoice.h"
#include "economy/transfers.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/fixture.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class Transfers : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const long long gameID = build::game(db()).turn(4).insert();
        game().nGameID = gameID;
        game().nGameTurn = 4;
        a = static_cast<int32_t>(build::race(db(), gameID).title("Alpha").hashedPassword("pa").insert());
        b = static_cast<int32_t>(build::race(db(), gameID).title("Beta").hashedPassword("pb").insert());
        c = static_cast<int32_t>(build::race(db(), gameID).title("Gamma").insert());
        insert("EconomicTurns", {{"RaceID", a}, {"TransferOut", 5.0}});
        insert("EconomicTurns", {{"RaceID", b}, {"TransferIn", 1.0}});
        logon().nDefaultRaceID = RaceId(a);
    }
    double ledger(const char* column, int32_t race) {
        return db().scalar(std::string("SELECT ") + column + " FROM EconomicTurns WHERE RaceID = ?", {race}).toDouble();
    }
    std::vector<std::string> letters(int32_t race) {
        std::vector<std::string> out;
        auto rs = db().openRecordset("SELECT MessageText || '|' || Author || '|' || Subject || '|' || Time || '|' || ArrivalTurn || '|' || "
                                     "MessageTypeID AS t FROM Message WHERE RaceID = ? ORDER BY MessageID",
                                     {race});
        for (; !rs.eof(); rs.moveNext()) out.push_back(rs["t"].toText());
        return out;
    }
    int32_t a = 0, b = 0, c = 0;
};

TEST_F(Transfers, RegularTransferBooksBothLedgersWritesBothLettersAndStandsUntilEnded) {
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(makeTransfer(test::playerOf(a), RaceId(a), RaceId(b), "100", true));
    EXPECT_EQ(dlg.shown.front().text, "Are you sure you want to transfer 100MC to the Beta?");
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 105);
    EXPECT_DOUBLE_EQ(ledger("TransferIn", b), 101);
    const std::string tail = "\r\n\r\nRespectfully, \r\nMinister of Finance|Minister of Finance|Money Transfer|Turn 4|4|1";
    EXPECT_EQ(letters(a), std::vector<std::string>{"Sir,\r\n\r\nThe sum of 100 MC has been transferred to the Beta. This payment will take "
                                                   "place each month until you advise me to halt the transfers." + tail});
    EXPECT_EQ(letters(b), std::vector<std::string>{"Sir,\r\n\r\nThe sum of 100 MC has been transferred to us by the Alpha. This payment "
                                                   "will be received each month unless the transfers are halted by the Alpha." + tail});
    EXPECT_EQ(standingTransfer(RaceId(a), RaceId(b)), 100);
    EXPECT_EQ(standingAmountText(standingTransfer(RaceId(a), RaceId(b))), "100.00");

    // Again with Regular: booked once more, the standing amount replaced; a one-off leaves it.
    dlg.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(makeTransfer(test::playerOf(a), RaceId(a), RaceId(b), "12.5", true));
    EXPECT_TRUE(makeTransfer(test::playerOf(a), RaceId(a), RaceId(b), "1", false));
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 118.5);
    EXPECT_EQ(standingTransfer(RaceId(a), RaceId(b)), 12.5);
    EXPECT_EQ(letters(a).back().find("Sir,\r\n\r\nThe sum of 1 MC has been transferred to the Beta.\r\n\r\nRespectfully, "), 0u);

    // End Transfer takes only this pair's standing transfer; the month's bookings stay.
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    EXPECT_TRUE(makeTransfer(test::playerOf(b), RaceId(b), RaceId(a), "3", true));
    EXPECT_TRUE(endTransfer(test::playerOf(a), RaceId(a), RaceId(b), "12.50"));
    EXPECT_EQ(dlg.lastShown().text, "Are you sure you want end the monthly transfer of 12.50MC to the Beta?");
    EXPECT_FALSE(standingTransfer(RaceId(a), RaceId(b)));
    EXPECT_EQ(standingAmountText(standingTransfer(RaceId(a), RaceId(b))), "0.00");
    EXPECT_EQ(standingTransfer(RaceId(b), RaceId(a)), 3);
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 118.5);
}

TEST_F(Transfers, RefusedTransfersChangeNothing) {
    struct Case {
        int32_t to;
        std::string amount;
        std::string message;
    };
    for (const auto& k : std::vector<Case>{{0, "10", ""},
                                           {a, "10", kTransferToItself},
                                           {b, "-10", "Transfer amount must be a number from 0 to 1000000000000"},
                                           {b, "abc", "Transfer amount must be a number from 0 to 1000000000000"}}) {
        dlg.clear();
        EXPECT_FALSE(makeTransfer(test::playerOf(a), RaceId(a), RaceId(k.to), k.amount, true)) << k.amount;
        EXPECT_EQ(dlg.messages(), k.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.message}) << k.amount;
    }
    dlg.answers = {Answer::No};
    EXPECT_FALSE(makeTransfer(test::playerOf(a), RaceId(a), RaceId(b), "10", false));
    dlg.answers = {Answer::No};
    EXPECT_FALSE(endTransfer(test::playerOf(a), RaceId(a), RaceId(b), "0.00"));
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 5);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Message").toLong(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FundTransfer").toLong(), 0);
}

TEST_F(Transfers, ARaceWithoutLedgerIsNeitherChargedNorCreditedButStillWritten) {
    dlg.answers = {Answer::Yes};
    EXPECT_TRUE(makeTransfer(test::playerOf(c), RaceId(c), RaceId(b), "7", false));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM EconomicTurns WHERE RaceID = ?", {c}).toLong(), 0);
    EXPECT_DOUBLE_EQ(ledger("TransferIn", b), 8);
    EXPECT_EQ(letters(c).size(), 1u);
}

TEST_F(Transfers, TheSenderNeedsItsAuthority) {
    EXPECT_TRUE(chooseRace(RaceId(a), kTransferRefused).covers(RaceId(a)));  // the default race asks nothing
    EXPECT_TRUE(dlg.shown.empty());
    dlg.passwords = {"wrong"};
    EXPECT_FALSE(chooseRace(RaceId(b), kTransferRefused).covers(RaceId(b)));
    EXPECT_EQ(dlg.lastMessage(), kTransferRefused);
    // Without the password the transfer itself is refused and nothing is paid.
    EXPECT_THROW(makeTransfer(currentAccess(), RaceId(b), RaceId(a), "12.50", false), VtError);
    EXPECT_DOUBLE_EQ(ledger("TransferOut", b), 0);
    dlg.passwords = {"pb"};
    EXPECT_TRUE(chooseRace(RaceId(b), kTransferRefused).covers(RaceId(b)));
    logon().bSM = true;
    dlg.clear();
    EXPECT_TRUE(chooseRace(RaceId(b), kTransferRefused).covers(RaceId(b)));
    EXPECT_TRUE(dlg.shown.empty());

    const auto list = gameRaceList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].text, "Beta");
    EXPECT_EQ(indexOfRace(list, RaceId(b)), 1);
    EXPECT_EQ(indexOfRace(list, RaceId()), -1);
}

}  // namespace
}  // namespace vt::economy

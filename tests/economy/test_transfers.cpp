// Money paid between races, once or every month.
#include "core/db/database.h"
#include "economy/ui/racechoice_ui.h"
#include "economy/racechoice.h"
#include "economy/transfers.h"
#include "core/numberbox.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::economy {
namespace {

namespace build = test::build;

class Transfers : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const long long gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(4);
        a = static_cast<int32_t>(build::race(db(), gameID).title("Alpha").hashedPassword("pa").insert());
        b = static_cast<int32_t>(build::race(db(), gameID).title("Beta").hashedPassword("pb").insert());
        c = static_cast<int32_t>(build::race(db(), gameID).title("Gamma").insert());
        insert("EconomicTurns", {{"RaceID", a}, {"TransferOut", 5.0}});
        insert("EconomicTurns", {{"RaceID", b}, {"TransferIn", 1.0}});
        setLoggedOnRace(RaceId(a));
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
    // Pays as the window does once its question is answered Yes.
    CommandResult pay(int32_t from, int32_t to, double amount, bool regular) {
        MakeTransfer t{test::playerOf(from), RaceId(from), RaceId(to), amount, regular};
        return run(t);
    }
    int32_t a = 0, b = 0, c = 0;
};

TEST_F(Transfers, RegularTransferBooksBothLedgersWritesBothLettersAndStandsUntilEnded) {
    EXPECT_EQ(transferQuestion("100", RaceId(b)), "Are you sure you want to transfer 100MC to the Beta?");
    EXPECT_EQ(transferQuestion("100", RaceId(b), true),
              "Are you sure you want to transfer 100MC to the Beta now and again each month, until the transfer is ended?");
    EXPECT_TRUE(pay(a, b, 100, true).done);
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
    EXPECT_TRUE(pay(a, b, 12.5, true).done);
    EXPECT_TRUE(pay(a, b, 1, false).done);
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 118.5);
    EXPECT_EQ(standingTransfer(RaceId(a), RaceId(b)), 12.5);
    EXPECT_EQ(letters(a).back().find("Sir,\r\n\r\nThe sum of 1 MC has been transferred to the Beta.\r\n\r\nRespectfully, "), 0u);
    // Without the box's text both letters write the sum booked plainly.
    EXPECT_EQ(letters(b).back().find("Sir,\r\n\r\nThe sum of 1 MC has been transferred to us by the Alpha.\r\n\r\n"), 0u);
    EXPECT_NE(letters(b)[letters(b).size() - 2].find("The sum of 12.5 MC has been transferred to us"), std::string::npos);

    // End Transfer takes only this pair's standing transfer; the month's bookings stay.
    EXPECT_TRUE(pay(b, a, 3, true).done);
    EXPECT_EQ(endTransferQuestion("12.50", RaceId(b)), "Are you sure you want end the monthly transfer of 12.50MC to the Beta?");
    EndTransfer end{test::playerOf(a), RaceId(a), RaceId(b)};
    EXPECT_TRUE(run(end).done);
    EXPECT_FALSE(standingTransfer(RaceId(a), RaceId(b)));
    EXPECT_EQ(standingAmountText(standingTransfer(RaceId(a), RaceId(b))), "0.00");
    EXPECT_EQ(standingTransfer(RaceId(b), RaceId(a)), 3);
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 118.5);
}

TEST_F(Transfers, RefusedTransfersChangeNothing) {
    EXPECT_EQ(pay(a, 0, 10, true).refusal, kNoRaceRecord);
    MakeTransfer other{test::playerOf(a), RaceId(b), RaceId(a), 10, false};
    EXPECT_EQ(run(other).refusal, kTransferRefused);
    // A player's negative amount would take the receiver's money: refused, whatever its size.
    for (double bad : {-500.0, -0.01, -1e300}) EXPECT_EQ(pay(a, b, bad, true).refusal, kNegativeTransferRefused) << bad;
    // A race of another game is no payee.
    const int32_t elsewhere = static_cast<int32_t>(build::race(db(), build::game(db()).insert()).title("Far").insert());
    EXPECT_EQ(pay(a, elsewhere, 10, false).refusal, "The race is of another game");
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 5);
    EXPECT_DOUBLE_EQ(ledger("TransferOut", b), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Message").toLong(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FundTransfer").toLong(), 0);
}

// The letters quote the amount box as typed, as the window's standing amount shows it; a text
// that names another sum than the one booked is refused with nothing written.
TEST_F(Transfers, TheLettersQuoteTheBoxAsTypedAndATextOfAnotherSumIsRefused) {
    struct Case {
        const char* typed;
        double amount;
        bool done;
    };
    for (const Case& k : {Case{"100.00", 100, true}, Case{"1e3", 1000, true}, Case{" 12.5", 12.5, true}, Case{"1000", 10, false},
                          Case{"12abc", 12, false}, Case{"-5", 5, false}}) {
        SCOPED_TRACE(k.typed);
        const std::size_t before = letters(b).size();
        const double out = ledger("TransferOut", a);
        MakeTransfer t{test::playerOf(a), RaceId(a), RaceId(b), k.amount, false, k.typed};
        const CommandResult r = run(t);
        EXPECT_EQ(r.done, k.done);
        if (!k.done) {
            EXPECT_EQ(r.refusal, kTransferTextRefused);
            EXPECT_EQ(letters(b).size(), before);
            EXPECT_DOUBLE_EQ(ledger("TransferOut", a), out);
            continue;
        }
        EXPECT_DOUBLE_EQ(ledger("TransferOut", a), out + k.amount);
        EXPECT_EQ(letters(a).back().find(std::string("Sir,\r\n\r\nThe sum of ") + k.typed + " MC has been transferred to the Beta."), 0u);
        EXPECT_EQ(letters(b).back().find(std::string("Sir,\r\n\r\nThe sum of ") + k.typed + " MC has been transferred to us by the Alpha."), 0u);
    }
}

TEST_F(Transfers, ARaceWithoutLedgerIsNeitherChargedNorCreditedButStillWritten) {
    EXPECT_TRUE(pay(c, b, 7, false).done);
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
    MakeTransfer t{currentAccess(), RaceId(b), RaceId(a), 12.5, false};
    EXPECT_EQ(run(t).refusal, kTransferRefused);
    EXPECT_DOUBLE_EQ(ledger("TransferOut", b), 0);
    dlg.passwords = {"pb"};
    EXPECT_TRUE(chooseRace(RaceId(b), kTransferRefused).covers(RaceId(b)));
    setSpaceMasterMode(true);
    dlg.clear();
    EXPECT_TRUE(chooseRace(RaceId(b), kTransferRefused).covers(RaceId(b)));
    EXPECT_TRUE(dlg.shown.empty());

    const auto list = gameRaceList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].text, "Beta");
    EXPECT_EQ(indexOfRace(list, RaceId(b)), 1);
    EXPECT_EQ(indexOfRace(list, RaceId()), -1);
}

// Any amount from 0 up is paid and booked as typed: 0 books nothing, a sum beyond a million
// millions is paid whole.
TEST_F(Transfers, AnyAmountFromNothingUpIsPaid) {
    for (const double amount : {0.0, 2e12, 1e300}) {
        const double out = ledger("TransferOut", a), in = ledger("TransferIn", b);
        ASSERT_TRUE(pay(a, b, amount, true).done) << amount;
        EXPECT_DOUBLE_EQ(ledger("TransferOut", a), out + amount);
        EXPECT_DOUBLE_EQ(ledger("TransferIn", b), in + amount);
        EXPECT_EQ(standingTransfer(RaceId(a), RaceId(b)), amount);
    }
    EXPECT_NE(letters(b).back().find("The sum of 1e+300 MC has been transferred to us by the Alpha."), std::string::npos);
}

// Two payments of 1e308 would leave infinities in both ledgers: the box takes no more than a
// ledger line holds, and a payment whose booking, or whose standing sum, would pass it is refused
// with nothing booked, written or kept.
TEST_F(Transfers, APaymentTheLedgersCannotHoldIsRefusedWithNothingStored) {
    EXPECT_TRUE(pay(a, b, 1e308, false).refused());
    EXPECT_EQ(rangeMessage(kTransferAmountField),
              "Transfer amount must be a number from -5e+306 to 5e+306: beyond it the month's transfers would be larger than a figure can hold");
    ASSERT_TRUE(pay(a, b, kLargestLedgerLine / 2, false).done);
    const size_t told = letters(b).size();
    const struct {
        int32_t from, to;
        double amount;
        bool regular;
    } refused[] = {
        {a, b, kLargestLedgerLine, false},       // the sender's TransferOut
        {c, b, kLargestLedgerLine, false},       // the receiver's TransferIn
    };
    for (const auto& t : refused) {
        MakeTransfer m{test::spaceMaster(), RaceId(t.from), RaceId(t.to), t.amount, t.regular};
        EXPECT_EQ(run(m).refusal, kTransferNotBooked) << t.from;
    }
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 5 + kLargestLedgerLine / 2);
    EXPECT_DOUBLE_EQ(ledger("TransferIn", b), 1 + kLargestLedgerLine / 2);
    EXPECT_EQ(letters(b).size(), told);
    // Standing transfers the month books as one sum: a second at the bound would pass it, while
    // replacing the pair's own amount does not add to it.
    db().execute("UPDATE EconomicTurns SET TransferOut = 0, TransferIn = 0");
    ASSERT_TRUE(pay(a, c, kLargestLedgerLine, true).done);
    db().execute("UPDATE EconomicTurns SET TransferOut = 0, TransferIn = 0");
    EXPECT_EQ(pay(a, b, kLargestLedgerLine, true).refusal, kTransferNotBooked);
    EXPECT_FALSE(standingTransfer(RaceId(a), RaceId(b)));
    EXPECT_TRUE(pay(a, c, kLargestLedgerLine / 4, true).done);
    EXPECT_EQ(standingTransfer(RaceId(a), RaceId(c)), kLargestLedgerLine / 4);
}

// A race may pay itself: both its ledger columns grow, it gets both letters, and a standing
// transfer to itself is kept. The referee may book a negative payment: both columns fall, and
// the standing amount is negative.
TEST_F(Transfers, ARacePaysItselfAndTheRefereeBooksANegativePayment) {
    ASSERT_TRUE(pay(a, a, 10, true).done);
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), 15);
    EXPECT_DOUBLE_EQ(ledger("TransferIn", a), 10);
    ASSERT_EQ(letters(a).size(), 2u);
    EXPECT_EQ(letters(a)[0].find("Sir,\r\n\r\nThe sum of 10 MC has been transferred to the Alpha."), 0u);
    EXPECT_EQ(letters(a)[1].find("Sir,\r\n\r\nThe sum of 10 MC has been transferred to us by the Alpha."), 0u);
    EXPECT_EQ(standingTransfer(RaceId(a), RaceId(a)), 10);

    MakeTransfer back{test::spaceMaster(), RaceId(a), RaceId(b), -40, true};
    ASSERT_TRUE(run(back).done);
    EXPECT_DOUBLE_EQ(ledger("TransferOut", a), -25);
    EXPECT_DOUBLE_EQ(ledger("TransferIn", b), -39);
    EXPECT_EQ(standingTransfer(RaceId(a), RaceId(b)), -40);
    EXPECT_NE(letters(b).back().find("The sum of -40 MC has been transferred to us by the Alpha."), std::string::npos);
}

}  // namespace
}  // namespace vt::economy

// The money transfer, R'Uzor, machine race, suggested spending, ground force and colonisation
// windows, opened offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <QTest>

#include "core/loggedon.h"
#include "core/ui/confirm.h"
#include "core/db/database.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/access.h"
#include "core/windowids.h"
#include "economy/groundforces.h"
#include "economy/raceeconomies.h"
#include "economy/transfers.h"
#include "economy/ui/frmAvailColony.h"
#include "economy/ui/frmColonizationCost.h"
#include "economy/ui/frmFundTransfer.h"
#include "economy/ui/frmJRill.h"
#include "economy/ui/frmMachine.h"
#include "economy/ui/frmNPRSpend.h"
#include "economy/ui/frmPCF.h"
#include "economy/ui/frmPopChance.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class ToolWindows : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        const long long gameID = build::game(db()).turn(4).insert();
        setCurrentGameId(GameId(gameID));
        a = static_cast<int32_t>(build::race(db(), gameID).title("Alpha").govType(economy::kRUzorGovType).insert());
        b = static_cast<int32_t>(build::race(db(), gameID).title("Beta").hashedPassword("pb").govType(economy::kMachineGovType).insert());
        setLoggedOnRace(RaceId(a));
        auto sol = build::system(db(), gameID).planet("T").planet("T").surveyedBy(a, "Sol").insert();
        p = sol.planets;
        db().execute("UPDATE Planet SET RaceID = ?, Name = 'P' || PlanetID, MinContentID = 3, EnvValueID = 1 WHERE StarID = ?", {a, sol.starID});
        insert("RacePCF", {{"RaceID", a}, {"PCFTypeID", 3}, {"PlanetID", p[0]}, {"NumberPCF", 6.0}});
    }
    static void choose(QComboBox* c, int index) {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    int32_t a = 0, b = 0;
    std::vector<long long> p;
};

TEST_F(ToolWindows, FundTransferShowsThePairsStandingTransfer) {
    insert("FundTransfer", {{"SendingRaceID", a}, {"ReceivingRaceID", b}, {"Amount", 100.0}});
    ui::frmFundTransfer w;
    auto* to = child<QComboBox>(w, "cboRace2");
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Alpha");
    EXPECT_EQ(to->currentIndex(), -1);
    EXPECT_TRUE(child<QPushButton>(w, "cmdEnd")->isHidden());
    choose(to, 1);
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), "100.00");
    // A pair without a standing transfer shows "0.00", replaced by what is typed.
    choose(to, 0);
    auto* amount = child<QLineEdit>(w, "txtAmount");
    EXPECT_EQ(amount->text(), "0.00");
    QTest::keyClicks(amount, "25");
    EXPECT_EQ(amount->text(), "25");
    choose(to, 1);
    EXPECT_TRUE(child<QCheckBox>(w, "chkRegular")->isChecked());
    EXPECT_FALSE(child<QPushButton>(w, "cmdEnd")->isHidden());
    // A refused sender leaves the sender shown before.
    dlg.passwords = {"wrong"};
    choose(child<QComboBox>(w, "cboRace"), 1);
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Alpha");
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), "100.00");
    // Ending it says so at the window's foot.
    dlg.answers = {Answer::Yes};
    click(w, "cmdEnd");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FundTransfer").toLongOr(-1), 0);
    EXPECT_EQ(ui::storedConfirmation(&w), "Ended the monthly transfer from Alpha to " + to->itemText(1));
}

// The window reads the amount through its field, asks, and pays only on Yes.
TEST_F(ToolWindows, FundTransferRefusesABadAmountAndPaysOnlyWhenAgreed) {
    insert("EconomicTurns", {{"RaceID", a}, {"TransferOut", 0.0}});
    ui::frmFundTransfer w;
    choose(child<QComboBox>(w, "cboRace2"), 1);
    auto* amount = child<QLineEdit>(w, "txtAmount");
    auto paid = [&] { return db().scalar("SELECT TransferOut FROM EconomicTurns WHERE RaceID = ?", {a}).toDouble(); };
    // Not a number: the field's sentence; a player's negative amount: the refusal, asked nothing.
    for (const auto& [bad, said] : {std::pair<const char*, std::string>{"abc", rangeMessage(economy::kTransferAmountField)},
                                    {"-10", economy::kNegativeTransferRefused}}) {
        dlg.clear();
        amount->setText(bad);
        click(w, "cmdSave");
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{said}) << bad;
        EXPECT_DOUBLE_EQ(paid(), 0) << bad;
    }
    // A sum beyond a million millions is asked about and paid like any other.
    amount->setText("1e13");
    dlg.clear();
    dlg.answers = {Answer::Yes};
    click(w, "cmdSave");
    EXPECT_EQ(dlg.lastShown().text, "Are you sure you want to transfer 1e13MC to the Beta?");
    EXPECT_DOUBLE_EQ(paid(), 1e13);
    // The letters quote the box as the question does.
    EXPECT_EQ(db().scalar("SELECT MessageText FROM Message WHERE RaceID = ? ORDER BY MessageID DESC LIMIT 1", {a}).toText().find(
                  "Sir,\r\n\r\nThe sum of 1e13 MC has been transferred to the "),
              0u);
    db().execute("UPDATE EconomicTurns SET TransferOut = 0 WHERE RaceID = ?", {a});
    amount->setText("100");
    dlg.clear();
    dlg.answers = {Answer::No};
    click(w, "cmdSave");
    EXPECT_EQ(dlg.lastShown().text, "Are you sure you want to transfer 100MC to the Beta?");
    EXPECT_DOUBLE_EQ(paid(), 0);
    dlg.answers = {Answer::Yes};
    click(w, "cmdSave");
    EXPECT_DOUBLE_EQ(paid(), 100);
}

// The Space Master's two payments of 1e308: the box refuses the sum, and a second payment the
// ledgers cannot hold is refused, the foot telling of the first alone.
TEST_F(ToolWindows, FundTransferRefusesSumsTheLedgersCannotHold) {
    insert("EconomicTurns", {{"RaceID", a}, {"TransferOut", 0.0}});
    setSpaceMasterMode(true);
    ui::frmFundTransfer w;
    choose(child<QComboBox>(w, "cboRace2"), 1);
    auto* amount = child<QLineEdit>(w, "txtAmount");
    auto paid = [&] { return db().scalar("SELECT TransferOut FROM EconomicTurns WHERE RaceID = ?", {a}).toDouble(); };
    dlg.clear();
    amount->setText("1e308");
    click(w, "cmdSave");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{rangeMessage(economy::kTransferAmountField)});
    EXPECT_DOUBLE_EQ(paid(), 0);
    amount->setText("4e306");
    dlg.answers = {Answer::Yes};
    click(w, "cmdSave");
    EXPECT_DOUBLE_EQ(paid(), 4e306);
    const QString foot = ui::storedConfirmation(&w);
    dlg.clear();
    dlg.answers = {Answer::Yes};
    click(w, "cmdSave");
    EXPECT_EQ(dlg.lastMessage(), economy::kTransferNotBooked);
    EXPECT_DOUBLE_EQ(paid(), 4e306);
    EXPECT_EQ(ui::storedConfirmation(&w), foot);
}

TEST_F(ToolWindows, RUzorAndMachineWindowsShowTheirRaces) {
    ui::frmJRill j;
    EXPECT_EQ(items(child<QComboBox>(j, "cboRace")), QStringList{"Alpha"});
    EXPECT_TRUE(child<QPushButton>(j, "cmdSave")->isEnabled());
    child<QLineEdit>(j, "txtFS")->setText("10");
    child<QLineEdit>(j, "txtAM")->setText("4");
    EXPECT_EQ(child<QLineEdit>(j, "txtI")->text(), "6");

    ui::frmMachine m;
    auto* race = child<QComboBox>(m, "cboRace");
    EXPECT_EQ(race->currentIndex(), -1);  // the default race is no machine race
    choose(race, 0);
    EXPECT_TRUE(child<QRadioButton>(m, "optNoHab")->isChecked());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MachineRaces").toLong(), 0);
}

TEST_F(ToolWindows, GroundForcesGridFollowsTheCurrentCell) {
    ui::frmPCF w;
    EXPECT_EQ(w.raceID(), RaceId(static_cast<int32_t>(a)));
    const auto* model = w.model();
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 3);  // System, Planet/Moon and the one type held
    EXPECT_EQ(child<QLineEdit>(w, "txtMaint")->text(), "1.80");  // 6 x 2 x 0.15
    auto* grid = child<QTableView>(w, "grdPopGrid");
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    for (int c = 2; c < model->columnCount(); ++c)  // each type's heading whole
        EXPECT_GE(grid->columnWidth(c), QFontMetrics(bold).horizontalAdvance(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
    const int row = model->rowOfId(static_cast<long>(p[0]));
    grid->setCurrentIndex(model->index(row, 2));
    EXPECT_EQ(child<QLineEdit>(w, "txtAddPCF")->text(), "6");
    EXPECT_EQ(child<QComboBox>(w, "cboPCF")->currentData().toInt(), 3);
    EXPECT_EQ(child<QLineEdit>(w, "txtPlanet")->text(), QString("P%1").arg(p[0]));

    child<QLineEdit>(w, "txtAddPCF")->setText("2");
    click(w, "cmdBuy");
    EXPECT_EQ(child<QLineEdit>(w, "txtMaint")->text(), "2.40");
    EXPECT_EQ(child<QLineEdit>(w, "txtAddPCF")->text(), "2");  // what the user typed stays
    EXPECT_EQ(ui::storedConfirmation(&w), QString("Bought 2 %1 for P%2").arg(child<QComboBox>(w, "cboPCF")->currentText()).arg(p[0]));
    click(w, "cmdOccupy");
    EXPECT_EQ(w.model()->rowCount(), 1);
}

TEST_F(ToolWindows, ColonyWindowKeepsTheRaceShownBeforeARefusedOne) {
    ui::frmAvailColony w;
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Alpha");
    EXPECT_EQ(w.model()->rowCount(), 1);
    dlg.passwords = {"wrong"};
    choose(child<QComboBox>(w, "cboRace"), 1);
    EXPECT_EQ(dlg.lastMessage(), "You are not authorised to view the statistics of this race");
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Alpha");
    EXPECT_EQ(w.model()->rowCount(), 1);
}

// Open for a race other than the logged-on one makes it the default race as Make Default does:
// the windows held on the race logged on before are told and close.
TEST_F(ToolWindows, ColonyWindowOpenForAnotherRaceMakesItDefaultAndTellsTheWindows) {
    ui::frmAvailColony w;
    dlg.passwords = {"pb"};
    choose(child<QComboBox>(w, "cboRace"), 1);
    ASSERT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Beta");
    int told = 0;
    const int watch = watchAccess([&] { ++told; });
    dlg.answers = {Answer::Yes};
    click(w, "cmdOpen");
    unwatchAccess(watch);
    EXPECT_EQ(loggedOnRace(), RaceId(b));
    EXPECT_EQ(loggedOnRaceTitle(), "Beta");
    EXPECT_GT(told, 0);
}

TEST_F(ToolWindows, CalculatorAndChancesWindows) {
    ui::frmColonizationCost c;
    child<QLineEdit>(c, "txtPTU")->setText("10");
    child<QLineEdit>(c, "txtDist")->setText("5");
    click(c, "cmdCalculate");
    EXPECT_EQ(child<QLineEdit>(c, "txtTurns")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(c, "txtCost")->text(), "25.0");  // Benign: 0.5 per PTU, one quarter a turn

    ui::frmPopChance w;
    EXPECT_EQ(child<QLineEdit>(w, "txtNoMax")->text(), "72");
    EXPECT_EQ(child<QLineEdit>(w, "txtPreMin")->text(), "73");
    child<QLineEdit>(w, "txtNoMax")->setText("30");
    EXPECT_EQ(child<QLineEdit>(w, "txtPreMin")->text(), "31");
    click(w, "cmdDefault");
    EXPECT_EQ(child<QLineEdit>(w, "txtNoMax")->text(), "72");
}

TEST_F(ToolWindows, SuggestedSpendingFollowsTheBudget) {
    db().execute("UPDATE Race SET GovTypeID = 1 WHERE RaceID = ?", {a});
    ui::frmNPRSpend w(RaceId(a), 1000);
    EXPECT_EQ(child<QLineEdit>(w, "txtWarships_0")->text(), "300.0");
    EXPECT_EQ(child<QLineEdit>(w, "txtW_1")->text(), "15.0");
    ui::followNPRSpend(RaceId(a), 500);
    EXPECT_EQ(child<QLineEdit>(w, "txtWarships_0")->text(), "150.0");
    ui::followNPRSpend(RaceId(b), -200);  // another race, no money: no amounts, a note
    EXPECT_EQ(child<QLineEdit>(w, "txtRace")->text(), "Beta");
    EXPECT_EQ(child<QLineEdit>(w, "txtWarships_0")->text(), "");
    EXPECT_FALSE(child<QLabel>(w, "lblNote")->text().isEmpty());
}

}  // namespace
}  // namespace vt::test

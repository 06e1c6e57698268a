// The freight network window as a user drives it: the default race loaded at opening, a cash task
// typed and added, the task list and the government pool view.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "core/services.h"
#include "core/state.h"
#include "core/ui/confirm.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/mainmenu.h"
#include "economy/ledger.h"
#include "economy/income.h"
#include "core/moneytext.h"
#include "economy/ui/frmEconomics.h"
#include "economy/ui/install.h"
#include "freight/ui/frmSelectSystem.h"
#include "freight/ui/install.h"
#include "support.h"
#include "support/logon.h"
#include "support/moneyforms.h"
#include "support/widgets.h"

namespace vt::freight::test {
namespace {

using vt::test::child;
using vt::test::click;
using vt::test::items;

class FreightWindow : public FreightTest {
protected:
    void SetUp() override {
        FreightTest::SetUp();
        resetServices();
        ui::installFreightWindows();
    }
    void TearDown() override {
        resetServices();
        FreightTest::TearDown();
    }
};

TEST_F(FreightWindow, OpensOnTheDefaultRaceAndAddsACashTask) {
    db().execute("UPDATE EconomicTurns SET BaseCFN = 10, ExtraCFNH = 3, GovtCFNH = 9");
    ui::frmSelectSystem w;
    EXPECT_EQ(w.windowTitle(), "Commercial Freight Network");
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Terrans");
    EXPECT_EQ(child<QComboBox>(w, "cboSTMP")->currentText(), "4");
    auto* stmp = child<QComboBox>(w, "cboSTMP");
    stmp->setCurrentIndex(1);
    emit stmp->activated(1);
    EXPECT_EQ(stmp->currentText(), "2");
    EXPECT_EQ(db().scalar("SELECT TaskDurationSMP FROM Race WHERE RaceID = ?", {race}).toLongOr(-1), 2);
    // Every stored change says so at the window's foot.
    EXPECT_EQ(ui::storedConfirmation(&w), "Stored task durations costed at 2 StMP");
    EXPECT_EQ(items(child<QComboBox>(w, "cboSIStartSystem")), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalH")->text(), "22");
    EXPECT_EQ(child<QLineEdit>(w, "txtExcessH")->text(), "2.0");
    EXPECT_TRUE(child<QComboBox>(w, "cboSystem")->count() == 0);  // no populated planet of the race yet

    click(w, "optSI");
    EXPECT_EQ(child<QTabWidget>(w, "SSTab1")->currentIndex(), 1);
    auto* dest = child<QComboBox>(w, "cboSIDestSystem");
    dest->setCurrentIndex(2);
    emit dest->activated(2);
    EXPECT_EQ(child<QLineEdit>(w, "txtDist")->text(), "2");
    child<QTabWidget>(w, "tabTaskType")->setCurrentIndex(2);
    auto* cash = child<QLineEdit>(w, "txtCash");
    cash->selectAll();
    QTest::keyClicks(cash, "250");
    EXPECT_EQ(child<QLineEdit>(w, "txtH")->text(), "5");
    EXPECT_EQ(child<QLineEdit>(w, "txtCost")->text(), "5.0");
    click(w, "cmdColTask");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    auto* grid = child<QTableView>(w, "grdCFNTasks");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "Transport 250MC Cash");
    EXPECT_EQ(ui::storedConfirmation(&w), "Added freight task Transport 250MC Cash from Alpha to Gamma");
    EXPECT_EQ(child<QLineEdit>(w, "txtAvailH")->text(), "14.0");  // 22 - 3 - 5

    click(w, "cmdGovt");
    EXPECT_TRUE(grid->isHidden());
    EXPECT_FALSE(child<QWidget>(w, "fmGovt")->isHidden());
    EXPECT_EQ(child<QLineEdit>(w, "txtMaint")->text(), "0.00");
    // Every box the window lists as money is in its form; the referee's money boxes are listed.
    const std::vector<MoneyBox> money = ui::frmSelectSystem::moneyBoxes();
    EXPECT_GE(vt::test::expectMoneyForms(w, money), 3);
    for (const auto& [box, form] : {std::pair{"txtCost", MoneyForm::OneDecimal}, std::pair{"txtSysIncome", MoneyForm::Ledger},
                                    std::pair{"txtMaint", MoneyForm::Ledger}})
        EXPECT_EQ(vt::test::listedForm(money, box), form) << box;
    EXPECT_EQ(vt::test::listedForm(money, "grdCFNTasks", 5), MoneyForm::Plain);
    click(w, "cmdRetrieve");
    EXPECT_EQ(dlg.lastMessage(), kNoFleetForFreighters);
    click(w, "cmdCFNTasks");
    EXPECT_FALSE(grid->isHidden());
}

// Colonists to new O2 colonies: the window asks their size, refuses an answer that is no number
// with nothing stored, and stores the size answered.
TEST_F(FreightWindow, ColonistsToNewColoniesAskTheirSize) {
    db().execute("UPDATE RaceSysSurvey SET HWPoints = 50, NHWPoints = 50 WHERE RaceID = ?", {race});
    insert("Planet", {{"StarID", a.starID}, {"Type", "T"}, {"Name", "Home"}, {"RaceID", race}, {"Population", 50.0}, {"GrowthPTU", 12.0},
                      {"IU", 20.5}, {"EnvValueID", 1}, {"MinContentID", 3}});
    insert("Planet", {{"StarID", b.starID}, {"Type", "O2"}, {"Name", "Rock"}, {"MinContentID", 3}});
    ui::frmSelectSystem w;
    ASSERT_EQ(child<QComboBox>(w, "cboSystem")->currentText(), "Alpha");
    // The start system's income as the ledger writes it, to the hundredth.
    double population = 0;
    const double income = economy::CalculateSystemIncome(SystemId(static_cast<int32_t>(a.id)), RaceId(static_cast<int32_t>(race)), population);
    EXPECT_EQ(child<QLineEdit>(w, "txtSysIncome")->text().toStdString(), MoneyText(income));
    EXPECT_EQ(child<QLineEdit>(w, "txtSysIncome")->text(), "63.45");
    auto* dest = child<QComboBox>(w, "cboDestSystem");
    const int beta = dest->findText("Beta");
    dest->setCurrentIndex(beta);
    emit dest->activated(beta);
    ASSERT_EQ(child<QComboBox>(w, "cboDestPlanet")->currentText(), "Populate O2 Bodies");
    auto* ptu = child<QLineEdit>(w, "txtPTUMoved");
    ptu->selectAll();
    QTest::keyClicks(ptu, "10");
    auto count = [&] { return db().scalar("SELECT COUNT(*) FROM CFNTasks").toLongOr(-1); };
    dlg.inputs = {std::string("abc")};
    click(w, "cmdColTask");
    ASSERT_GE(dlg.shown.size(), 2u);
    EXPECT_EQ(dlg.shown[dlg.shown.size() - 2].text, "Please enter preferred size of each new O2 planet/moon population");
    EXPECT_EQ(dlg.lastMessage(), "Population size must be a number from 0 to 3.4e+38: below 0 a new population would take from its race's totals");
    EXPECT_EQ(count(), 0);
    dlg.clear();
    dlg.inputs = {std::string("3")};
    click(w, "cmdColTask");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{});
    EXPECT_EQ(count(), 1);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT NumAst FROM CFNTasks").toDoubleOr(-1), 3);
    EXPECT_EQ(child<QTableView>(w, "grdCFNTasks")->model()->rowCount(), 1);
}

// Populations and shuttles changed while the window is open (a month's end grows them) show at
// once as a window opened afresh shows them, the start planet chosen kept.
TEST_F(FreightWindow, TheStartFiguresFollowAChangeMadeElsewhere) {
    insert("Planet", {{"StarID", a.starID}, {"Type", "T"}, {"Name", "Home"}, {"RaceID", race}, {"Population", 50.0}, {"GrowthPTU", 12.0},
                      {"IU", 20.5}, {"EnvValueID", 1}, {"MinContentID", 3}});
    const long long shuttle = vt::test::expendable(db(), "Shuttle", 1, 0, 100);
    db().execute("UPDATE Expendables SET CFNCapable = 1 WHERE ExpendID = ?", {shuttle});
    const QStringList boxes{"txtPU", "txtPTU", "txtSysIncome", "txtShuttles", "txtPTUCapacity", "txtPTUAvail"};
    auto shown = [&](QWidget& w) {
        QStringList texts;
        for (const QString& b : boxes) texts << child<QLineEdit>(w, b.toUtf8().constData())->text();
        return texts;
    };
    ui::frmSelectSystem w;
    auto* planet = child<QComboBox>(w, "cboPlanet");
    const int home = planet->findText("Home");
    ASSERT_GE(home, 1);
    planet->setCurrentIndex(home);
    emit planet->activated(home);
    const QStringList before = shown(w);
    ASSERT_TRUE(runAction("elsewhere", [&] {
        db().execute("UPDATE Planet SET Population = 400, IU = 300 WHERE Name = 'Home'");
        insert("SystemItem", {{"RaceID", race}, {"SystemID", a.id}, {"ExpendID", shuttle}, {"NumExpend", 3}});
    }));
    QApplication::processEvents();
    EXPECT_EQ(planet->currentText(), "Home");
    ui::frmSelectSystem fresh;
    auto* freshPlanet = child<QComboBox>(fresh, "cboPlanet");
    freshPlanet->setCurrentIndex(home);
    emit freshPlanet->activated(home);
    EXPECT_NE(shown(fresh), before);  // the change reaches every box the test reads
    EXPECT_EQ(child<QLineEdit>(fresh, "txtShuttles")->text(), "3");
    EXPECT_EQ(shown(w).join(" ").toStdString(), shown(fresh).join(" ").toStdString());
}

// A race refused its password is said, and the window goes on showing the race before.
TEST_F(FreightWindow, ARefusedRaceKeepsTheRaceShown) {
    setSpaceMasterMode(false);
    build::race(db(), gameID).title("Zeth").hashedPassword("pz").insert();
    ui::frmSelectSystem w;
    auto* races = child<QComboBox>(w, "cboRace");
    ASSERT_EQ(races->currentText(), "Terrans");
    const QStringList systems = items(child<QComboBox>(w, "cboSIStartSystem"));
    dlg.passwords = {"wrong"};
    const int zeth = races->findText("Zeth");
    races->setCurrentIndex(zeth);
    emit races->activated(zeth);
    EXPECT_EQ(dlg.lastMessage(), kCFNRefused);
    EXPECT_EQ(races->currentText(), "Terrans");
    EXPECT_EQ(w.form().nCFNRaceID, RaceId(race));
    EXPECT_EQ(items(child<QComboBox>(w, "cboSIStartSystem")), systems);
}

// Deleting asks first, and a second time for a task carried into a further month; No keeps it.
TEST_F(FreightWindow, DeletingATaskAsksAndACarriedTaskAsksAgain) {
    insert("CFNTasks", {{"GameID", gameID}, {"RaceID", race}, {"TaskType", 3}, {"ItemAmount", 40.0}, {"StartSystemID", a.id},
                        {"DestSystemID", c.id}, {"MultiTurn", 1}, {"Description", "Transport 40MC Cash"}});
    ui::frmSelectSystem w;
    auto* grid = child<QTableView>(w, "grdCFNTasks");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    auto count = [&] { return db().scalar("SELECT COUNT(*) FROM CFNTasks").toLongOr(-1); };
    dlg.answers = {Answer::Yes, Answer::No};
    click(w, "cmdDelete");
    ASSERT_EQ(dlg.shown.size(), 2u);
    EXPECT_EQ(dlg.shown[0].text, kDeleteTaskQuestion);
    EXPECT_EQ(dlg.shown[0].title, "Alpha");
    EXPECT_EQ(dlg.shown[1].text, kCarriedTaskQuestion);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(ui::storedConfirmation(&w), "");
    dlg.clear();
    dlg.answers = {Answer::Yes, Answer::Yes};
    click(w, "cmdDelete");
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(ui::storedConfirmation(&w), "Deleted freight task Transport 40MC Cash");
    // Carried: no cost is refunded, and a cash task's money never left the ledger.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MiscIncome FROM EconomicTurns WHERE RaceID = ?", {race}).toDoubleOr(-1), 0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT CFNCosts FROM EconomicTurns WHERE RaceID = ?", {race}).toDoubleOr(-1), 50);
}

// With the economics window open, the caption shows its remaining balance from the start, not
// only once the economics window next recomputes.
TEST_F(FreightWindow, OpeningBesideTheEconomicsWindowShowsItsRemainingBalanceAtOnce) {
    db().execute("UPDATE EconomicTurns SET StartingBalance = 300, Income = 62.5 WHERE RaceID = ?", {race});
    ui::installEconomyWindows();
    ui::frmEconomics economics;
    ASSERT_TRUE(windowFlags().bEconomicsOpen);
    const std::string balance = child<QLineEdit>(economics, "txtRB")->text().toStdString();
    ASSERT_FALSE(balance.empty());
    ui::frmSelectSystem w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Commercial Freight Network:      Remaining Funds this Turn:  " + balance + " MC (Terrans)");
}

// A task added changes the freight income: the command stores it and reaches no window inside
// its transaction; the open economics window shows the new figure from the change notice once
// the task is committed.
TEST_F(FreightWindow, TheEconomicsWindowShowsTheNewFreightIncomeAfterTheCommit) {
    db().execute("UPDATE EconomicTurns SET BaseCFN = 10, ExtraCFNH = 30, GovtCFNH = 9");
    ui::installEconomyWindows();
    ui::frmEconomics economics;
    ASSERT_EQ(economics.raceShown(), race);
    auto* income = child<QLineEdit>(economics, "txtCFNIncome");
    const QString before = income->text();
    int asked = 0;
    services().displayRaceEconomics = [&] { ++asked; };
    ui::frmSelectSystem w;
    asked = 0;
    click(w, "optSI");
    auto* dest = child<QComboBox>(w, "cboSIDestSystem");
    dest->setCurrentIndex(2);
    emit dest->activated(2);
    child<QTabWidget>(w, "tabTaskType")->setCurrentIndex(2);
    auto* cash = child<QLineEdit>(w, "txtCash");
    cash->selectAll();
    QTest::keyClicks(cash, "250");
    click(w, "cmdColTask");
    ASSERT_EQ(dlg.messages(), std::vector<std::string>{});
    ASSERT_EQ(db().scalar("SELECT COUNT(*) FROM CFNTasks").toLongOr(-1), 1);
    EXPECT_EQ(asked, 0) << "the task's command refreshed the economics window itself";
    QApplication::processEvents();  // the change notice's refresh comes in the window's turn
    const double stored = num("SELECT CFNIncome FROM EconomicTurns WHERE RaceID = ?", {race});
    EXPECT_DOUBLE_EQ(stored, 2.0);  // 9 - 14 / 2: the holds the task leaves idle
    EXPECT_EQ(income->text().toStdString(), economy::money(stored));
    EXPECT_NE(income->text(), before);
}

// Another race chosen here drops the funds of the race shown before; the funds come back with a
// race the economics window shows.
TEST_F(FreightWindow, AnotherRaceChosenDropsTheFundsOfTheRaceBefore) {
    setSpaceMasterMode(true);
    insert("EconomicTurns", {{"RaceID", other}, {"Income", 80.0}});
    ui::installEconomyWindows();
    ui::frmEconomics economics;
    ASSERT_EQ(economics.raceShown(), race);
    ui::frmSelectSystem w;
    ASSERT_TRUE(w.windowTitle().endsWith("(Terrans)")) << w.windowTitle().toStdString();
    auto choose = [](QComboBox* races, long long r) {
        races->setCurrentIndex(races->findData(static_cast<int>(r)));
        emit races->activated(races->currentIndex());
    };
    choose(child<QComboBox>(w, "cboRace"), other);
    ASSERT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Valdari");
    EXPECT_EQ(w.windowTitle(), "Commercial Freight Network");
    choose(child<QComboBox>(economics, "cboRace"), other);
    EXPECT_TRUE(w.windowTitle().endsWith("(Valdari)")) << w.windowTitle().toStdString();
    choose(child<QComboBox>(w, "cboRace"), race);
    EXPECT_EQ(w.windowTitle(), "Commercial Freight Network");
}

TEST_F(FreightWindow, AFailedChoiceLeavesTheFormAsItWas) {
    ui::frmSelectSystem w;
    click(w, "optSI");
    child<QTabWidget>(w, "tabTaskType")->setCurrentIndex(2);
    auto* cash = child<QLineEdit>(w, "txtCash");
    cash->selectAll();
    QTest::keyClicks(cash, "-5");
    click(w, "cmdColTask");
    EXPECT_EQ(dlg.lastMessage(), "Cash amount must be a number from 0 to 1000000000000: below 0 its holds and freight cost would be "
                                 "below 0 and pay its race, and above, its freight cost, the holds times the months, would outgrow "
                                 "the single figure it is kept in");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CFNTasks").toLongOr(-1), 0);
}

}  // namespace
}  // namespace vt::freight::test

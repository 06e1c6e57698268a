// The research windows as a referee drives them: opening on a race writes nothing, a refused
// switch keeps the race shown before, the type choice and orders write and tell what they met,
// and the menu reaches every window.
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>

#include "core/services.h"
#include "core/ui/confirm.h"
#include "core/ui/mainmenu.h"
#include "research/cost.h"
#include "research/ui/frmAvailRes.h"
#include "research/ui/frmEditTech.h"
#include "research/ui/frmNewEditTech.h"
#include "research/ui/frmNewResearch.h"
#include "research/ui/frmTechModify.h"
#include "research/ui/frmResearch.h"
#include "research/ui/frmTechSystems.h"
#include "research/ui/install.h"
#include "support.h"
#include "support/logon.h"
#include "support/moneyforms.h"
#include "support/widgets.h"
#include "core/menuguards.h"

namespace vt::test {
namespace {

class ResearchWindowTest : public ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        resetServices();
        ui::installResearchWindows();
        db().execute("update EconomicLevel set Startup = 250, Monthly = 80, Points = 200 where EconomicLevel = 3");
        reloadRules();
        insert("EconomicTurns", {{"RaceID", race}, {"Income", 500.0}, {"Research", 7.0}});
        db().execute("update Race set ResearchStatus = 2, ResearchType = 3, ResearchPoints = 100, NewStartupMod = 1, "
                     "StartupModPaid = 1 where RaceID = ?", {Variant(race)});
        tech(9001, "Alpha Array", 2, 100);
        tech(9002, "Beta Array", 2, 40);
        raceTech(9001, 3);
        setLoggedOnRace(raceId());
    }
    void TearDown() override {
        resetServices();
        ResearchTest::TearDown();
    }
    static QString cell(QTableView* t, int r, int c) { return t->model()->index(r, c).data().toString(); }
};

TEST_F(ResearchWindowTest, OpeningOnARaceShowsItsResearchAndWritesNothing) {
    const long long before = changes();
    ui::frmNewResearch w;
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(w.raceShown(), raceId());
    EXPECT_EQ(child<QLineEdit>(w, "txtTL")->text(), "2");
    EXPECT_EQ(child<QGroupBox>(w, "fmEL")->title(), "Economic Level Research - HT3");
    EXPECT_EQ(child<QComboBox>(w, "cboELRT")->currentText(), "Accelerated");
    EXPECT_EQ(child<QLineEdit>(w, "txtNormalMC")->text(), "150.00");  // 80 x 1.5 x 1.25
    auto* grid = child<QTableView>(w, "grdTechGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(grid, 0, 0), "Alpha Array");
    EXPECT_EQ(cell(grid, 0, 3), "125.00");
    EXPECT_EQ(cell(grid, 0, 4), "Not Specified");
    // 156.25 start-up still owed for the dearer type, 150 monthly, 125 for Alpha.
    EXPECT_EQ(child<QLineEdit>(w, "txtOutSU")->text(), "156.25");
    EXPECT_EQ(child<QLineEdit>(w, "txtTotal")->text(), "431.25");
    EXPECT_TRUE(items(child<QComboBox>(w, "cboNewTech")).contains("Beta Array  (TL2)"));
}

// With no research the grid holds only the empty row that ends it, and shows nothing chosen; the
// first research ordered is.
TEST_F(ResearchWindowTest, AnEmptyGridShowsNoRowChosen) {
    db().execute("delete from RaceTech where RaceID = ?", {Variant(race)});
    db().execute("update Race set ResearchStatus = 0 where RaceID = ?", {Variant(race)});
    ui::frmNewResearch fresh;
    ui::frmResearch older;
    for (QWidget* w : std::initializer_list<QWidget*>{&fresh, &older}) {
        SCOPED_TRACE(w->objectName().toStdString());
        auto* grid = child<QTableView>(*w, "grdTechGrid");
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(cell(grid, 0, 0), "");
        EXPECT_FALSE(grid->currentIndex().isValid());
        EXPECT_FALSE(grid->selectionModel()->hasSelection());
    }
    // Shown again after a change made elsewhere, the empty grid still shows nothing chosen.
    runAction("elsewhere", [&] { db().execute("update Race set ResearchPoints = 120 where RaceID = ?", {Variant(race)}); });
    QApplication::processEvents();
    EXPECT_FALSE(child<QTableView>(fresh, "grdTechGrid")->currentIndex().isValid());
    EXPECT_FALSE(child<QTableView>(fresh, "grdTechGrid")->selectionModel()->hasSelection());
    auto* list = child<QComboBox>(fresh, "cboNewTech");
    list->setCurrentIndex(list->findText("Beta Array  (TL2)"));
    emit list->activated(list->currentIndex());
    click(fresh, "cmdResearch");
    auto* grid = child<QTableView>(fresh, "grdTechGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(cell(grid, 0, 0), "Beta Array");
}

TEST_F(ResearchWindowTest, TheUsersTypeChoiceAndResearchWrite) {
    ui::frmNewResearch w;
    auto* types = child<QComboBox>(w, "cboELRT");
    types->setCurrentIndex(types->findText("Standard"));
    emit types->activated(types->currentIndex());
    EXPECT_EQ(count("select ResearchType from Race where RaceID = ?", {Variant(race)}), 1);
    // 125 for Alpha, monthly 80 x 1 x 1.25.
    EXPECT_EQ(count("select Research from EconomicTurns where RaceID = ?", {Variant(race)}), 225);

    auto* list = child<QComboBox>(w, "cboNewTech");
    list->setCurrentIndex(list->findText("Beta Array  (TL2)"));
    emit list->activated(list->currentIndex());
    EXPECT_EQ(child<QLineEdit>(w, "txtDC")->text(), "40");
    click(w, "cmdResearch");
    EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ? and TechID = 9002 and Researching = 3", {Variant(race)}), 1);
    EXPECT_EQ(child<QTableView>(w, "grdTechGrid")->model()->rowCount(), 3);
    EXPECT_FALSE(items(list).contains("Beta Array  (TL2)"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotal")->text(), "275.00");
    // Each stored change says so at the window's foot; a stop answered No stores and says nothing.
    EXPECT_EQ(ui::storedConfirmation(&w), "Ordered research into Beta Array");
    auto* grid = child<QTableView>(w, "grdTechGrid");
    ASSERT_EQ(cell(grid, 0, 0), "Alpha Array");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    dlg.answers = {Answer::No};
    click(w, "cmdDelete");
    EXPECT_EQ(ui::storedConfirmation(&w), "Ordered research into Beta Array");
    dlg.answers = {Answer::Yes};
    click(w, "cmdDelete");
    EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ? and TechID = 9001", {Variant(race)}), 0);
    EXPECT_EQ(ui::storedConfirmation(&w), "Stopped research on Alpha Array");
}

// What the month's cost figure meets (a research of a system gone from the catalogue) is told
// after the order is stored.
TEST_F(ResearchWindowTest, AnOrderTellsWhatTheCostFigureMet) {
    raceTech(424242, 3);
    ui::frmNewResearch w;
    auto* list = child<QComboBox>(w, "cboNewTech");
    list->setCurrentIndex(list->findText("Beta Array  (TL2)"));
    emit list->activated(list->currentIndex());
    dlg.clear();
    click(w, "cmdResearch");
    EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ? and TechID = 9002", {Variant(race)}), 1);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{research::kSystemOrTypeMissing});
}

// Money shows in the ledger's form in every box the window lists as money, a figure of more
// places to the cent; the development cost is the catalogue's figure as it stands.
TEST_F(ResearchWindowTest, MoneyShowsInTheLedgersForm) {
    db().execute("update EconomicLevel set Monthly = 80.0016 where EconomicLevel = 3");
    reloadRules();
    tech(9003, "Gamma Array", 2, 33);
    raceTech(9003, 1, {{"Paid", 0.3333}});
    ui::frmNewResearch w;
    auto* list = child<QComboBox>(w, "cboNewTech");
    list->setCurrentIndex(list->findText("Beta Array  (TL2)"));
    emit list->activated(list->currentIndex());
    EXPECT_EQ(child<QLineEdit>(w, "txtNormalMC")->text(), "150.00");  // 150.003
    EXPECT_EQ(child<QLineEdit>(w, "txtOutSU")->text(), "156.25");
    EXPECT_EQ(child<QLineEdit>(w, "txtPaidSU")->text(), "312.50");
    EXPECT_EQ(cell(child<QTableView>(w, "grdTechGrid"), 1, 3), "40.92");  // Gamma: 33 x 1 x 1.25 - 0.3333
    EXPECT_EQ(child<QLineEdit>(w, "txtTotal")->text(), "472.17");
    const std::vector<MoneyBox> boxes = ui::frmNewResearch::moneyBoxes();
    EXPECT_GE(expectMoneyForms(w, boxes), 7);
    for (const char* box : {"txtNormalSU", "txtPaidSU", "txtOutSU", "txtNormalMC", "txtTotal"})
        EXPECT_EQ(listedForm(boxes, box), MoneyForm::Ledger) << box;
    EXPECT_EQ(listedForm(boxes, "grdTechGrid", 3), MoneyForm::Ledger);
    EXPECT_EQ(listedForm(boxes, "txtDC"), MoneyForm::Plain);
}

TEST_F(ResearchWindowTest, ARefusedSwitchKeepsTheRaceShownBefore) {
    const long long other = build::race(db(), g).title("Xenari").hashedPassword("xen").insert();
    ui::frmNewResearch w;
    ASSERT_EQ(w.raceShown(), raceId());
    auto* races = child<QComboBox>(w, "cboRace");
    const int rows = child<QTableView>(w, "grdTechGrid")->model()->rowCount();
    const QString total = child<QLineEdit>(w, "txtTotal")->text();
    races->setCurrentIndex(races->findData(static_cast<int>(other)));
    dlg.passwords = {"wrong"};
    const long long before = changes();
    emit races->activated(races->currentIndex());
    EXPECT_EQ(dlg.last()->text, research::kRefusedTech);
    // The box, the grid and the access stay the race's shown before: nothing reaches the refused one.
    EXPECT_EQ(w.raceShown(), raceId());
    EXPECT_EQ(races->currentData().toInt(), r32());
    EXPECT_EQ(child<QTableView>(w, "grdTechGrid")->model()->rowCount(), rows);
    EXPECT_EQ(child<QLineEdit>(w, "txtTotal")->text(), total);
    EXPECT_EQ(changes(), before);
}

TEST_F(ResearchWindowTest, TheMenuReachesEveryWindowAndTheOtherWindowsOpen) {
    for (const char* entry : {"mnuNewResearch", "mnuTechSys", "mnuResAvail"})
        EXPECT_TRUE(ui::menuEntryAvailable(entry)) << entry;
    ui::frmTechSystems list;
    EXPECT_EQ(list.raceChosen(), raceId());
    EXPECT_TRUE(list.accepted());
    auto* grid = child<QTableView>(list, "grdTechSystem");
    EXPECT_EQ(grid->model()->rowCount(), 0);  // the race knows nothing yet
    auto* races = child<QComboBox>(list, "cboRace");
    races->setCurrentIndex(0);
    emit races->activated(0);
    EXPECT_GT(grid->model()->rowCount(), 100);

    {
        // Without the Space Master's access it shows no race at all.
        ui::frmAvailRes refused;
        EXPECT_EQ(refused.raceShown(), RaceId());
        EXPECT_EQ(dlg.lastMessage(), kNoValidSMPassword);
    }
    setSpaceMasterMode(true);
    ui::frmAvailRes give;
    setSpaceMasterMode(false);
    EXPECT_EQ(give.raceShown(), raceId());
    EXPECT_EQ(child<QLineEdit>(give, "txtATL")->text(), "2");
    ui::frmResearch older;
    EXPECT_EQ(older.raceShown(), raceId());
    auto* rows = child<QTableView>(older, "grdTechGrid");
    ASSERT_EQ(rows->model()->rowCount(), 3);
    EXPECT_EQ(cell(rows, 0, 0), "Economic Level 3");
    EXPECT_EQ(cell(rows, 1, 0), "Alpha Array");
}

// Both giving windows give a tech level from their box the same way: a box that holds no level is
// refused with nothing written, a level is given after the question and said at the foot.
TEST_F(ResearchWindowTest, BothGivingWindowsGiveTheLevelTypedInTheBox) {
    setSpaceMasterMode(true);
    ui::frmAvailRes give;
    ui::frmResearch older;
    for (QWidget* w : {static_cast<QWidget*>(&give), static_cast<QWidget*>(&older)}) {
        db().execute("DELETE FROM RaceTech WHERE RaceID = ? AND TechID = 9002", {Variant(race)});
        auto* box = child<QLineEdit>(*w, "txtATL");
        const long long before = changes();
        box->setText("two");
        dlg.clear();
        click(*w, "cmdTL");
        EXPECT_FALSE(dlg.lastMessage().empty()) << w->objectName().toStdString();
        EXPECT_EQ(changes(), before) << w->objectName().toStdString();
        box->setText("2");
        dlg.answers = {Answer::Yes};
        click(*w, "cmdTL");
        EXPECT_EQ(count("select count(*) from RaceTech where RaceID = ? and TechID = 9002", {Variant(race)}), 1) << w->objectName().toStdString();
        EXPECT_EQ(ui::storedConfirmation(w), "Gave " + child<QComboBox>(*w, "cboRace")->currentText() + " every tech system of TL 2 or lower");
    }
}

// Both windows with the economic level give the referee's head start to a level not started yet
// the same way, and say so.
TEST_F(ResearchWindowTest, BothLevelWindowsGiveTheHeadStart) {
    setSpaceMasterMode(true);
    const std::vector<std::function<std::unique_ptr<QWidget>()>> windows = {
        [] { return std::make_unique<ui::frmNewResearch>(); }, [] { return std::make_unique<ui::frmResearch>(); }};
    for (const auto& open : windows) {
        db().execute("update Race set ResearchStatus = 1, ResearchPoints = 0 where RaceID = ?", {Variant(race)});
        const auto w = open();
        click(*w, "cmdStart");
        EXPECT_EQ(count("select ResearchStatus from Race where RaceID = ?", {Variant(race)}), 2) << w->objectName().toStdString();
        EXPECT_EQ(ui::storedConfirmation(w.get()), "Gave the economic level research a head start") << w->objectName().toStdString();
    }
}

// A system the month's end completes (or a window gives) joins the open list of the race's systems.
TEST_F(ResearchWindowTest, TheKnownSystemsListFollowsTheMonthsEnd) {
    ui::frmTechSystems list;
    ASSERT_TRUE(list.accepted());
    auto* grid = child<QTableView>(list, "grdTechSystem");
    ASSERT_EQ(grid->model()->rowCount(), 0);
    runAction("month", [&] { insert("RaceTech", {{"RaceID", race}, {"TechID", 9001}, {"Researching", 0}}); });
    refreshWindows();
    ui::frmTechSystems fresh;
    ASSERT_EQ(child<QTableView>(fresh, "grdTechSystem")->model()->rowCount(), 1);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 0), "Alpha Array");
}

// Both tech system editors show the figures and kinds they share from the row and store them back:
// a kind ticked and a cost typed are stored, the others stay as shown.
TEST_F(ResearchWindowTest, BothTechEditorsShowAndStoreTheFiguresAndKindsTheyShare) {
    setSpaceMasterMode(true);
    tech(9003, "Gamma Array", 2, 10, {{"Code", "Ga"}, {"Cost", 5}, {"Spaces", 2}, {"Military", 1}, {"AllowedOnShip", 1}, {"AllowedOnAF", 1}});
    const std::string stored = "select Code || '/' || CAST(Cost AS INTEGER) || '/' || CAST(Spaces AS INTEGER) || '/' || Military || OffensiveMilitary || AllowedOnShip || "
                               "AllowedOnBase || AllowedOnPDC || AllowedOnAF || ExpendableOrdnance from TechSystem where TechSystemID = 9003";
    ui::frmEditTech old;
    ui::frmNewEditTech catalogue;
    for (QWidget* w : {static_cast<QWidget*>(&old), static_cast<QWidget*>(&catalogue)}) {
        const std::string name = w->objectName().toStdString();
        db().execute("update TechSystem set Cost = 5, AllowedOnBase = 0 where TechSystemID = 9003");
        reloadRules();
        auto* techs = child<QComboBox>(*w, "cboTech");
        techs->setCurrentIndex(techs->findData(9003));
        emit techs->activated(techs->currentIndex());
        EXPECT_EQ(child<QLineEdit>(*w, "txtCode")->text(), "Ga") << name;
        EXPECT_EQ(child<QLineEdit>(*w, "txtCost")->text(), "5") << name;
        EXPECT_TRUE(child<QCheckBox>(*w, "chkShips")->isChecked()) << name;
        EXPECT_FALSE(child<QCheckBox>(*w, "chkBases")->isChecked()) << name;
        child<QCheckBox>(*w, "chkBases")->click();
        child<QLineEdit>(*w, "txtCost")->setText("7");
        click(*w, "cmdUpdate");
        EXPECT_EQ(db().scalar(stored).toText(), "Ga/7/2/1011010") << name;
    }
}

TEST_F(ResearchWindowTest, TheCatalogueEditorAddsSavesAndDeletes) {
    EXPECT_TRUE(ui::menuEntryAvailable("mnuEdit"));
    setSpaceMasterMode(true);
    tech(9003, "Gamma Array", 0, 0, {{"Code", "Ga"}, {"AutoDevelopID", 9001}, {"NoteID", 22}, {"AdditionalInfo", 3.0}});
    ui::frmNewEditTech w;
    auto* techs = child<QComboBox>(w, "cboTech");
    EXPECT_EQ(items(child<QComboBox>(w, "cboPRA")).first(), "None");
    EXPECT_EQ(items(child<QComboBox>(w, "cboExpend")).first(), "None");
    techs->setCurrentIndex(techs->findData(9003));
    emit techs->activated(techs->currentIndex());
    EXPECT_EQ(w.shownTechSystem(), 9003);
    EXPECT_EQ(child<QLineEdit>(w, "txtTL")->text(), "IND2");
    EXPECT_EQ(child<QComboBox>(w, "cboPRA")->currentText(), "Alpha Array");
    EXPECT_EQ(child<QLineEdit>(w, "txtAI")->text(), "3");

    // A non-numeric box refuses the save and keeps what was typed.
    child<QLineEdit>(w, "txtHTK")->setText("lots");
    const long long before = changes();
    click(w, "cmdUpdate");
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(child<QLineEdit>(w, "txtHTK")->text(), "lots");
    ASSERT_EQ(dlg.messages().size(), 1u);

    // Renamed and saved: every list shows the new name and it stays chosen.
    child<QLineEdit>(w, "txtHTK")->setText("2");
    techs->setEditText("Gamma Lance");
    click(w, "cmdUpdate");
    EXPECT_EQ(db().scalar("select Name from TechSystem where TechSystemID = 9003").toText(), "Gamma Lance");
    EXPECT_EQ(techs->currentText(), "Gamma Lance");
    EXPECT_TRUE(items(child<QComboBox>(w, "cboPRB")).contains("Gamma Lance"));
    EXPECT_EQ(count("select HTK from TechSystem where TechSystemID = 9003"), 2);
    EXPECT_EQ(ui::storedConfirmation(&w), "Saved the tech system");

    click(w, "cmdNew");
    EXPECT_EQ(techs->currentText(), "New Tech System");
    const int32_t added = w.shownTechSystem();
    EXPECT_EQ(child<QLineEdit>(w, "txtCode")->text(), "Nt");
    EXPECT_EQ(ui::storedConfirmation(&w), "Added a new tech system");
    click(w, "cmdDelete");
    EXPECT_EQ(count("select count(*) from TechSystem where TechSystemID = ?", {Variant(added)}), 0);
    EXPECT_EQ(ui::storedConfirmation(&w), "Deleted the tech system");
    EXPECT_FALSE(items(techs).contains("New Tech System"));
}

TEST_F(ResearchWindowTest, TheModifiersWindowShowsSavesAndKeepsARefusedSaveOpen) {
    EXPECT_TRUE(ui::menuEntryAvailable("mnuParameters"));
    setSpaceMasterMode(true);
    db().execute("update TechSystemModifiers set AMCost = 0.5, XORackCost = 3");
    reloadRules();
    ui::frmTechModify w;
    w.show();
    EXPECT_EQ(child<QLineEdit>(w, "txtAM")->text(), "0.5");
    EXPECT_EQ(child<QLineEdit>(w, "txtXO")->text(), "3");
    child<QLineEdit>(w, "txtXO")->setText("many");
    click(w, "cmdSave");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(child<QLineEdit>(w, "txtXO")->text(), "many");
    EXPECT_EQ(count("select XORackCost from TechSystemModifiers"), 3);
    child<QLineEdit>(w, "txtXO")->setText("4");
    click(w, "cmdSave");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count("select XORackCost from TechSystemModifiers"), 4);
}

}  // namespace
}  // namespace vt::test

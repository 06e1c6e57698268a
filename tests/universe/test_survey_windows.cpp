// The analysis and transfer windows offscreen: what they list, the header sort and a transfer.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTableView>

#include "core/action.h"
#include "core/gamesettings.h"
#include "core/passwords.h"
#include "core/ui/confirm.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/services.h"
#include "core/statereset.h"
#include "core/ui/tablemodel.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/ui/frmSurveying.h"
#include "universe/ui/frmSystemData.h"
#include "universe/ui/frmTransferSys.h"

namespace vt::test {
namespace {

class SurveyWindowsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        g = build::game(db()).insert();
        game().nGameID = GameId(g);
        insert("EnvValue", {{"EnvValueID", 900}, {"Value", 100.0}});
        insert("MinContent", {{"MinContentID", 900}, {"Value", 100.0}});
        const long long gov = insert("GovType", {{"IM", 1.0}, {"MedIM", 1.0}, {"LargeIM", 1.0}, {"VLargeIM", 1.0}});
        r = build::race(db(), g).title("Orsa").govType(static_cast<int>(gov)).insert();
        other = build::race(db(), g).title("Anvil").govType(static_cast<int>(gov)).insert();
        setLoggedOnRace(RaceId(r));
        const std::pair<const char*, double> systems[] = {{"beta", 10}, {"Alpha", 30}, {"gamma", 20}};
        int n = 0;
        for (auto [name, pop] : systems)
            build::system(db(), g).number(++n)
                .planet("T", {{"RaceID", r}, {"Population", pop}, {"EnvValueID", 900}, {"MinContentID", 900}})
                .surveyedBy(r, name).insert();
    }
    void TearDown() override {
        resetServices();
        resetStateForStartUp();
        DbTest::TearDown();
    }
    QStringList column(QTableView* t, int c) {
        QStringList out;
        for (int i = 0; i < t->model()->rowCount(); ++i) out << t->model()->index(i, c).data().toString();
        return out;
    }
    long long g = 0, r = 0, other = 0;
};

TEST_F(SurveyWindowsTest, AnalysisShowsTheDefaultRaceRankedAndSortsByHeader) {
    int32_t opened = 0;
    services().launchSystemWindow = [&](const OpenArgs& a) { opened = a.systemID.value(); };
    ui::frmSystemData w;
    auto* grid = child<QTableView>(w, "grdRaceStats");
    EXPECT_EQ(column(grid, 1), (QStringList{"Alpha", "gamma", "beta"}));
    EXPECT_EQ(column(grid, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(grid, 10), (QStringList{"27.0", "18.0", "9.0"}));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "None");
    EXPECT_EQ(grid->model()->headerData(10, Qt::Horizontal).toString(), "Total Income");
    w.sortByColumn(7);  // numeric: largest first, then reversed
    EXPECT_EQ(column(grid, 7), (QStringList{"30.0", "20.0", "10.0"}));
    w.sortByColumn(7);
    EXPECT_EQ(column(grid, 7), (QStringList{"10.0", "20.0", "30.0"}));
    EXPECT_EQ(column(grid, 0), (QStringList{"1", "2", "3"}));
    // The system chosen stays chosen through a re-sort, and Open opens that one.
    const long gamma = db().scalar("select SystemID from RaceSysSurvey where RaceID = ? and Name = 'gamma'", {Variant(r)}).toLong();
    ASSERT_TRUE(ui::selectId(*grid->selectionModel(), gamma));
    w.sortByColumn(1);  // text: A to Z, capitals first
    EXPECT_EQ(column(grid, 1), (QStringList{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(ui::currentId(*grid->selectionModel()), gamma);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    click(w, "cmdOpen");
    EXPECT_EQ(opened, gamma);
    // Another race needs its password; after a refusal the box and the grid still show the race
    // shown before.
    auto* race = child<QComboBox>(w, "cboRace");
    const QString before = race->currentText();
    dlg.passwords = {"wrong"};
    race->setCurrentIndex(race->findText("Anvil"));
    emit race->activated(race->currentIndex());
    EXPECT_TRUE(dlg.sawText("You are not authorised to view the statistics of this race"));
    EXPECT_EQ(race->currentText(), before);
    EXPECT_EQ(column(grid, 1), (QStringList{"Alpha", "beta", "gamma"}));
}

TEST_F(SurveyWindowsTest, TransferListsTheGiversSystemsAndTransfersTheSelection) {
    ui::frmTransferSys w;
    auto* list = child<QListWidget>(w, "lstSys");
    EXPECT_EQ(items(list), (QStringList{"Alpha", "beta", "gamma"}));
    auto* to = child<QComboBox>(w, "cboRace2");
    EXPECT_EQ(to->currentText(), "Anvil");
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    dlg.answers = {Answer::Yes};
    click(w, "cmdTransfer");
    EXPECT_EQ(db().scalar("select group_concat(Name) from (select Name from RaceSysSurvey where RaceID = ? order by Name)",
                          {Variant(other)}).toText(),
              "Alpha,gamma");
}

// Systems the giver comes to know while the window is open (a month's exploration, another
// window) join its list; the systems chosen stay chosen.
TEST_F(SurveyWindowsTest, TransferListFollowsTheGiversSystemsWhileOpen) {
    ui::frmTransferSys w;
    auto* list = child<QListWidget>(w, "lstSys");
    list->item(2)->setSelected(true);
    list->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    runAction("month", [&] { build::system(db(), g).number(4).surveyedBy(r, "Delta").insert(); });
    QApplication::processEvents();
    EXPECT_EQ(items(list), (QStringList{"Alpha", "beta", "Delta", "gamma"}));
    QStringList chosen;
    for (QListWidgetItem* i : list->selectedItems()) chosen << i->text();
    EXPECT_EQ(chosen, QStringList{"gamma"});
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), "gamma");
    // Another race's new system is none of the giver's.
    runAction("month", [&] { build::system(db(), g).number(5).surveyedBy(other, "Epsilon").insert(); });
    QApplication::processEvents();
    EXPECT_EQ(items(list), (QStringList{"Alpha", "beta", "Delta", "gamma"}));
}

TEST_F(SurveyWindowsTest, SurveyBoxesFollowTheirSlidersAndAreCutToTheThreshold) {
    const long long s = db().scalar("select SystemID from RaceSysSurvey where RaceID = ? and Name = 'Alpha'", {Variant(r)}).toLong();
    db().execute("update RaceSysSurvey set RoughPoints = 150, HWPoints = 20, LastSaved = 4 where RaceID = ? and SystemID = ?",
                 {Variant(r), Variant(s)});
    ui::frmSurveying w(SystemId(static_cast<int32_t>(s)));
    auto* rough = child<QLineEdit>(w, "txtRWP");
    auto* roughSlider = child<QSlider>(w, "sldRWP");
    EXPECT_EQ(rough->text(), "150");
    EXPECT_EQ(roughSlider->value(), 150);
    EXPECT_EQ(child<QLineEdit>(w, "txtLS")->text(), "4");
    child<QSlider>(w, "sldPSHW")->setValue(33);
    EXPECT_EQ(child<QLineEdit>(w, "txtPSHW")->text(), "33");
    rough->setText("250");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(rough, &out);
    EXPECT_EQ(rough->text(), "200");
    EXPECT_EQ(roughSlider->value(), 200);
    rough->setText("abc");  // not a number: the slider reads 0, and Save refuses it
    EXPECT_EQ(roughSlider->value(), 0);
}

// A player without the game's leave is asked for the Space Master password when saving good
// figures: a wrong one saves nothing, the right one saves.
TEST_F(SurveyWindowsTest, SurveyingSaveAsksTheSpaceMasterForAPlayer) {
    const long long s = db().scalar("select SystemID from RaceSysSurvey where RaceID = ? and Name = 'Alpha'", {Variant(r)}).toLong();
    setSpaceMasterMode(false);
    setMasterPassword(HashPassword("master"));
    game().bPlayerUpdate = false;
    auto rough = [&] {
        return db().scalar("select RoughPoints from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(r), Variant(s)}).toLong();
    };
    ui::frmSurveying w(SystemId(static_cast<int32_t>(s)));
    child<QLineEdit>(w, "txtRWP")->setText("abc");
    click(w, "cmdSave");  // a bad figure is refused before anything is asked
    EXPECT_EQ(dlg.lastMessage(), "Please enter a whole number from 0 to 200 for Rough WP");
    child<QLineEdit>(w, "txtRWP")->setText("120");
    dlg.passwords = {"wrong"};
    click(w, "cmdSave");
    EXPECT_TRUE(dlg.passwords.empty());
    EXPECT_EQ(dlg.lastMessage(), "You are not cleared to change Survey Information - Sorry");
    EXPECT_EQ(rough(), 0);
    // The dialog closes on a save; the system window it came from says what was stored.
    QWidget opener;
    opener.setObjectName(win::frmSystem);
    ui::formLoad(&opener);
    opener.show();
    dlg.passwords = {"master"};
    click(w, "cmdSave");
    EXPECT_EQ(rough(), 120);
    EXPECT_EQ(ui::storedConfirmation(&opener), "Saved the survey information");
    ui::formUnload(&opener);
}

}  // namespace
}  // namespace vt::test

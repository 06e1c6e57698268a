// The fleet window offscreen: race access, views, tree and reorganisation.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTreeWidget>
#include <iostream>

#include "core/services.h"
#include "core/state.h"
#include "fleets/ui/frmFleets.h"
#include "fleets/ui/frmFleetNotes.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/widgets.h"

namespace vt::ui {
namespace {

using test::child;
using test::click;
using test::items;
namespace build = test::build;

class FleetWindow : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).insert();
        game().nGameID = gameID;
        race = build::race(db(), gameID).title("Terrans").insert();
        locked = build::race(db(), gameID).title("Zeth").hashedPassword("secret").insert();
        sys = build::system(db(), gameID).surveyedBy(race, "Sol").surveyedBy(locked, "Zsol").insert().id;
        const long long design = build::design(db(), race).insert();
        cls = build::shipClass(db(), design).name("Kestrel").insert();
        main = build::fleet(db(), race).name("Main").at(sys).ship(cls, "A", {{"CrewGradeID", 4}}).ship(cls, "B", {{"CrewGradeID", 4}}).insert().id;
        sub = build::fleet(db(), race).name("Picket").at(sys).set("HigherFleetID", main).ship(cls, "C", {{"CrewGradeID", 4}}).insert().id;
        build::fleet(db(), locked).name("Hidden").at(sys).insert();
        logon().nDefaultRaceID = race;
        logon().sDefaultRaceTitle = "Terrans";
    }
    std::unique_ptr<frmFleets> open() {
        auto w = std::make_unique<frmFleets>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    long long gameID = 0, race = 0, locked = 0, sys = 0, cls = 0, main = 0, sub = 0;
};

TEST_F(FleetWindow, DefaultRaceShowsItsFirstFleetAndARefusedRaceEmptiesTheLists) {
    auto w = open();
    EXPECT_EQ(w->nRaceID(), race);
    EXPECT_EQ(items(child<QComboBox>(*w, "cboFleets")), QStringList({"Main", "Picket"}));
    EXPECT_EQ(w->nFleetID(), main);
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 2);

    dlg.passwords = {"wrong"};
    auto* races = child<QComboBox>(*w, "cboRace");
    races->setCurrentIndex(races->findText("Zeth"));
    w->cboRace_Click();
    EXPECT_EQ(w->nRaceID(), 0);
    EXPECT_EQ(child<QPlainTextEdit>(*w, "txtOrders")->toPlainText().toStdString(), "You are not authorised to view the fleets of this race");
    for (const char* c : {"cboFleets", "cboHigherFleet", "cboHigherAC"}) EXPECT_EQ(child<QComboBox>(*w, c)->count(), 0) << c;
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 0);
    // Nothing acts on the race shown before.
    click(*w, "cmdSortType");
    EXPECT_EQ(db().scalar("SELECT FleetSortType FROM Race WHERE RaceID = ?", {race}).toLong(), 0);
}

TEST_F(FleetWindow, WithoutDefaultRaceNothingIsShownAndCommandsAskForAFleet) {
    logon().nDefaultRaceID = 0;
    logon().sDefaultRaceTitle.clear();
    auto w = open();
    EXPECT_EQ(w->nRaceID(), 0);
    EXPECT_EQ(child<QComboBox>(*w, "cboRace")->currentIndex(), -1);
    EXPECT_FALSE(child<QAbstractButton>(*w, "cmdUpdate")->isEnabled());
    EXPECT_FALSE(child<QAbstractButton>(*w, "cmdDelete")->isEnabled());
    for (const char* b : {"cmdDestShips", "cmdSetAllSC", "cmdRepairShields", "cmdGrade"}) {
        dlg.clear();
        click(*w, b);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Please choose a fleet"}) << b;
    }
    click(*w, "cmdNew");
    EXPECT_EQ(dlg.messages().back(), "Please choose a Race");
}

TEST_F(FleetWindow, SixViewsTreeWithSubordinateAndShowAll) {
    auto w = open();
    auto* view = child<QComboBox>(*w, "cboView");
    auto* stack = child<QStackedWidget>(*w, "stkView");
    ASSERT_EQ(view->count(), 6);
    const char* pages[] = {"pgOrders", "pgHistory", "pgOrganization", "pgSmallCraft", "pgTree", "pgShipyard"};
    for (int i = 0; i < 6; ++i) {
        view->setCurrentIndex(i);
        EXPECT_EQ(stack->currentWidget()->objectName().toStdString(), pages[i]);
    }
    emit view->activated(2);  // the user's choice is kept for the logged-on race
    EXPECT_EQ(db().scalar("SELECT FleetViewOption FROM Race WHERE RaceID = ?", {race}).toLong(), 2);
    EXPECT_NE(child<QPlainTextEdit>(*w, "txtOrganization")->toPlainText().indexOf("No datagroup assignment"), -1);
    auto* tree = child<QTreeWidget>(*w, "tvFleet");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), "Main");
    ASSERT_EQ(top->childCount(), 3);  // two ships, then the subordinate fleet
    EXPECT_EQ(top->child(2)->text(0), "Picket");
    EXPECT_EQ(top->child(2)->childCount(), 1);

    click(*w, "chkShowAll");
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 3);
}

TEST_F(FleetWindow, ReorganisationMovesShipsBothWays) {
    auto w = open();
    click(*w, "cmdReorganize");
    EXPECT_EQ(w->windowTitle(), "Fleets - Reorganization View");
    auto* other = child<QComboBox>(*w, "cboOther");
    other->setCurrentIndex(other->findText("Picket"));
    emit other->activated(other->currentIndex());
    auto* ships = child<QListWidget>(*w, "lstShips");
    auto* others = child<QListWidget>(*w, "lstOther");
    ASSERT_EQ(others->count(), 1);
    ships->item(0)->setSelected(true);
    click(*w, "cmdRight");
    EXPECT_EQ(ships->count(), 1);
    EXPECT_EQ(others->count(), 2);
    others->item(0)->setSelected(true);
    others->item(1)->setSelected(true);
    click(*w, "cmdLeft");
    EXPECT_EQ(ships->count(), 3);
    EXPECT_EQ(others->count(), 0);
    click(*w, "cmdReorganize");
    EXPECT_EQ(w->windowTitle(), "Fleets");
}

TEST_F(FleetWindow, SaveNewAndLaterIssueControlsGreyed) {
    auto w = open();
    for (const char* b : {"cmdGovt", "cmdReloadMg", "cmdBattleScreen", "cmdGalMap", "cmdFleetMoves", "cmdTransfer"})
        EXPECT_FALSE(child<QAbstractButton>(*w, b)->isEnabled()) << b;
    click(*w, "cmdNew");
    EXPECT_EQ(child<QComboBox>(*w, "cboFleets")->currentText(), "Enter Fleet Name");
    EXPECT_FALSE(child<QAbstractButton>(*w, "cmdNew")->isEnabled());
    click(*w, "cmdUpdate");
    EXPECT_EQ(dlg.messages().back(), "Please enter a unique fleet name");
    child<QComboBox>(*w, "cboFleets")->setEditText("Escort");
    click(*w, "cmdUpdate");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Fleet WHERE FleetName = 'Escort' AND RaceID = ?", {race}).toLong(), 1);
    EXPECT_TRUE(child<QAbstractButton>(*w, "cmdNew")->isEnabled());
}

// Shown, the window fits a 1600 x 1000 screen and no button is narrower than its caption. With
// VT_LOOK_SECONDS set it stays up that long, for a look at it on a real screen.
TEST_F(FleetWindow, ShownItFitsAndNoCaptionIsCut) {
    auto w = open();
    w->show();
    QApplication::processEvents();
    EXPECT_LE(w->frameGeometry().width(), 1600);
    EXPECT_LE(w->frameGeometry().height(), 1000);
    for (auto* b : w->findChildren<QPushButton*>()) {
        if (b->isVisibleTo(w.get())) {
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString();
        }
    }
    if (const QByteArray secs = qgetenv("VT_LOOK_SECONDS"); !secs.isEmpty()) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < secs.toInt() * 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

TEST_F(FleetWindow, GalacticMapLinkShowsTheFleetsSystemOnceTheMapExists) {
    {
        auto w = open();
        EXPECT_FALSE(child<QAbstractButton>(*w, "cmdGalMap")->isEnabled());
    }
    long shown = -1;
    services().openGalacticMap = [&](const OpenArgs& a) { shown = a.systemID; };
    auto w = open();
    ASSERT_TRUE(child<QAbstractButton>(*w, "cmdGalMap")->isEnabled());
    click(*w, "cmdGalMap");
    EXPECT_EQ(shown, sys);
    resetServices();
}

TEST_F(FleetWindow, NotesWindowShowsItsText) {
    frmFleetNotes n;
    n.setNotes("Kestrel 001 rose to Veteran");
    EXPECT_EQ(n.notes(), "Kestrel 001 rose to Veteran");
    EXPECT_EQ(n.windowTitle(), "Crew Grade Increases");
}

TEST_F(FleetWindow, OpeningOnA500ShipFleetBenchmark) {
    test::FleetBuilder big = build::fleet(db(), race).name("AAA Big").at(sys);
    for (int i = 0; i < 500; ++i) big.ship(cls, "S" + std::to_string(i), {{"CrewGradeID", 4}});
    big.insert();
    QElapsedTimer t;
    t.start();
    auto w = open();
    const qint64 ms = t.elapsed();
    EXPECT_EQ(child<QListWidget>(*w, "lstShips")->count(), 500);
    std::cout << "[ figure ] opening frmFleets on a 500-ship fleet: " << ms << " ms\n";
}

}  // namespace
}  // namespace vt::ui

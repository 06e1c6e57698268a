// The warp link editor window offscreen: its grid, and actions driven through its buttons.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "core/ui/confirm.h"
#include "core/passwords.h"
#include "core/state.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "universe/ui/frmModifyWP.h"

namespace vt::test {
namespace {

class LinksWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        setSpaceMasterMode(true);
        g = build::game(db()).insert();
        setCurrentGameId(GameId(g));
        r = build::race(db(), g).title("Aster").insert();
        build::race(db(), g).title("Borel").insert();
        setLoggedOnRace(RaceId(r));
        a = build::system(db(), g).number(1)
                .warpPoint(20, {{"Radian", 5}, {"WarpPointType", 2}})
                .warpPoint(10, {{"Radian", 3}, {"WarpPointType", 1}})
                .surveyedBy(r, "Home").chartedBy(r)
                .insert();
        b = build::system(db(), g).number(2).warpPoint(5, {{"Radian", 1}, {"WarpPointType", 1}})
                .warpPoint(7, {{"Radian", 2}, {"WarpPointType", 1}}).insert();
        linkWarpPoints(db(), a.warpPoints[0], b.warpPoints[0]);
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    QStringList column(QTableView* t, int c) {
        QStringList out;
        for (int i = 0; i < t->model()->rowCount(); ++i) out << t->model()->index(i, c).data().toString();
        return out;
    }
    static void setCurrentRow(QTableView* t, int row, int col) { t->setCurrentIndex(t->model()->index(row, col)); }
    long long link(long long wp) {
        return db().scalar("select WPLink from WarpPoint where WarpPointID = ?", {Variant(wp)}).toLong();
    }
    long long g = 0, r = 0;
    BuiltSystem a, b;
};

TEST_F(LinksWindowTest, OpensOnTheFirstSystemAndDefaultRaceWithTheGridByDistance) {
    ui::frmModifyWP w;
    auto* grid = child<QTableView>(w, "grdModifyWP");
    EXPECT_EQ(child<QComboBox>(w, "cboStartSystem")->currentText(), "System 1");
    EXPECT_EQ(child<QComboBox>(w, "cboRace")->currentText(), "Aster");
    EXPECT_EQ(child<QLineEdit>(w, "txtRaceSysName")->text(), "Home");
    EXPECT_EQ(column(grid, 3), (QStringList{"10", "20"}));
    EXPECT_EQ(column(grid, 5), (QStringList{"No Existing Link", "System 2"}));
    EXPECT_EQ(column(grid, 6), (QStringList{"Unexplored", "Unexplored"}));
    EXPECT_EQ(column(grid, 2), (QStringList{"40", "70"}));
    // Row 1 is selected; taking row 2 fills the boxes from it.
    EXPECT_EQ(child<QLineEdit>(w, "txtSelectedWP")->text(), "1");
    setCurrentRow(grid, 1, 2);
    EXPECT_EQ(child<QLineEdit>(w, "txtSelectedWP")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(w, "txtDist")->text(), "20");
    EXPECT_EQ(child<QLineEdit>(w, "txtRad")->text(), "5");
    // A race that does not know the system.
    auto* race = child<QComboBox>(w, "cboRace");
    race->setCurrentIndex(race->findText("Borel"));
    emit race->activated(race->currentIndex());
    EXPECT_EQ(child<QLineEdit>(w, "txtRaceSysName")->text(), "Unknown System");
    EXPECT_EQ(column(grid, 6), (QStringList{"Unknown System", "Unknown System"}));
}

// A race taught the starting system by Explore (or Sys Info) knows it by the list's name, as it
// knows the far end, each on a spot of its map of its own.
TEST_F(LinksWindowTest, ATaughtSystemTakesItsListNameAndAPlaceOfItsOwn) {
    ui::frmModifyWP w;
    auto* race = child<QComboBox>(w, "cboRace");
    race->setCurrentIndex(race->findText("Borel"));
    emit race->activated(race->currentIndex());
    setCurrentRow(child<QTableView>(w, "grdModifyWP"), 1, 0);  // the point linked to System 2
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    child<QPushButton>(w, "cmdExplore")->click();
    const long long borel = db().scalar("select RaceID from Race where RaceTitle = 'Borel'").toLong();
    const auto known = [&](const BuiltSystem& s, const char* column) {
        return db().scalar(std::string("select ") + column + " from RaceSysSurvey where RaceID = ? and SystemID = ?", {Variant(borel), Variant(s.id)});
    };
    EXPECT_EQ(known(a, "Name").toText(), "System 1");
    EXPECT_EQ(known(b, "Name").toText(), "System 2");
    EXPECT_EQ(child<QLineEdit>(w, "txtRaceSysName")->text(), "System 1");
    EXPECT_NE(std::pair(known(a, "Xcor").toLong(), known(a, "Ycor").toLong()), std::pair(known(b, "Xcor").toLong(), known(b, "Ycor").toLong()));
}

TEST_F(LinksWindowTest, LinkAndBreakThroughTheButtons) {
    ui::frmModifyWP w;
    auto* grid = child<QTableView>(w, "grdModifyWP");
    auto* endSys = child<QComboBox>(w, "cboEndSystem");
    auto* endWP = child<QComboBox>(w, "cboEndWP");
    endSys->setCurrentIndex(endSys->findText("System 2"));
    emit endSys->activated(endSys->currentIndex());
    ASSERT_EQ(endWP->count(), 1);  // the linked one is not offered
    EXPECT_EQ(endWP->itemText(0), "Type 1, Dist 7, Rad 2");
    endWP->setCurrentIndex(0);
    dlg.answers = {Answer::Yes};
    child<QPushButton>(w, "cmdLink")->click();  // row 1: the point at distance 10
    EXPECT_EQ(link(a.warpPoints[1]), b.warpPoints[1]);
    EXPECT_EQ(link(b.warpPoints[1]), a.warpPoints[1]);
    EXPECT_EQ(column(grid, 5), (QStringList{"System 2", "System 2"}));
    EXPECT_EQ(endWP->count(), 0);
    EXPECT_TRUE(ui::storedConfirmation(&w).startsWith("Linked warp point ")) << ui::storedConfirmation(&w).toStdString();
    EXPECT_TRUE(ui::storedConfirmation(&w).contains("System 2")) << ui::storedConfirmation(&w).toStdString();
    // Break the link of row 2: both ends cleared, the freed far end offered again.
    setCurrentRow(grid, 1, 0);
    dlg.answers = {Answer::Yes};
    child<QPushButton>(w, "cmdBreak")->click();
    EXPECT_EQ(link(a.warpPoints[0]), 0);
    EXPECT_EQ(link(b.warpPoints[0]), 0);
    EXPECT_EQ(column(grid, 5), (QStringList{"System 2", "No Existing Link"}));
    EXPECT_EQ(endWP->count(), 1);
    EXPECT_TRUE(ui::storedConfirmation(&w).startsWith("Broke the link of warp point ")) << ui::storedConfirmation(&w).toStdString();
}

// Outside Space Master mode the password is asked once per showing of the editor, not per action.
TEST_F(LinksWindowTest, PasswordOncePerShowing) {
    setSpaceMasterMode(false);
    setMasterPassword(HashPassword("master"));
    auto passwordsAsked = [&] {
        return std::count_if(dlg.shown.begin(), dlg.shown.end(), [](const Shown& s) { return s.kind == "password"; });
    };
    for (int showing = 1; showing <= 2; ++showing) {
        ui::frmModifyWP w;
        w.show();
        auto* grid = child<QTableView>(w, "grdModifyWP");
        dlg.passwords = {"master"};
        for (int i = 0; i < 2; ++i) {
            setCurrentRow(grid, 1, 0);
            dlg.answers = {Answer::Yes};
            child<QPushButton>(w, "cmdBreak")->click();
            EXPECT_EQ(link(a.warpPoints[0]), 0);
            linkWarpPoints(db(), a.warpPoints[0], b.warpPoints[0]);
        }
        EXPECT_EQ(passwordsAsked(), showing);
        w.close();
    }
    EXPECT_FALSE(windowValues().bLinkEditorCleared);
}

// Outside Space Master mode a wrong password refuses the edit after its question.
TEST_F(LinksWindowTest, AWrongPasswordRefusesTheEdit) {
    setSpaceMasterMode(false);
    setMasterPassword(HashPassword("master"));
    ui::frmModifyWP w;
    setCurrentRow(child<QTableView>(w, "grdModifyWP"), 1, 0);
    dlg.answers = {Answer::Yes};
    dlg.passwords = {"wrong"};
    child<QPushButton>(w, "cmdBreak")->click();
    EXPECT_EQ(link(a.warpPoints[0]), b.warpPoints[0]);
    EXPECT_TRUE(dlg.sawText("Are you sure you want to break the link of this warp point?"));
    EXPECT_TRUE(dlg.sawText("Only the spacemaster may use this function"));
}

TEST_F(LinksWindowTest, NewWarpPointEntryModeRefusesThenSavesAndCancelKeepsTheWindow) {
    ui::frmModifyWP w;
    w.show();
    auto* grid = child<QTableView>(w, "grdModifyWP");
    auto* add = child<QPushButton>(w, "cmdAdd");
    auto* close = child<QPushButton>(w, "cmdClose");
    add->click();
    EXPECT_EQ(add->text(), "&Save WP");
    EXPECT_EQ(close->text(), "&Cancel");
    EXPECT_FALSE(child<QPushButton>(w, "cmdLink")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "cmdDelete")->isEnabled());
    // The selected point's position is taken: refused, still in entry mode.
    add->click();
    EXPECT_TRUE(dlg.sawText("Distance and Radian of new warp point are the same as an existing warp point"));
    EXPECT_EQ(add->text(), "&Save WP");
    child<QLineEdit>(w, "txtRad")->setText("2.5");
    add->click();
    EXPECT_TRUE(dlg.sawText("Warp point radian must be between 1 and 12 inclusive"));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    child<QLineEdit>(w, "txtRad")->setText("9");
    add->click();
    EXPECT_EQ(add->text(), "&New WP");
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(column(grid, 4), (QStringList{"3", "9", "5"}));
    EXPECT_EQ(column(grid, 6), (QStringList{"Unexplored", "Uncharted", "Unexplored"}));
    // Cancel leaves entry mode; the next Close closes.
    add->click();
    close->click();
    EXPECT_EQ(close->text(), "&Close");
    EXPECT_TRUE(w.isVisible());
    close->click();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace vt::test

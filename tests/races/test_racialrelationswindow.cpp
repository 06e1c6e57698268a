// The racial relations window as the Space Master uses it: opened from the SpaceMaster menu, a
// viewing race chosen, a row clicked, its type and known name changed and saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "races/racialrelations.h"
#include "races/ui/frmRacialRelations.h"
#include "races/ui/install.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

namespace rr = racialrelations;

class RacialRelationsWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        gameID = build::game(db()).name("Fog").insert();
        setCurrentGameId(GameId(gameID));
        setMasterPassword(HashPassword("referee"));
        setSpaceMasterMode(true);
        for (const char* t : {"Cyan", "Amber", "Blue"})
            id[t] = static_cast<int32_t>(build::race(db(), gameID).title(t).insert());
        resetServices();
        ui::installRaceWindows();
    }
    void TearDown() override {
        if (w) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w.data();
        }
        resetServices();
        DbTest::TearDown();
    }
    ui::frmRacialRelations* open() {
        w = new ui::frmRacialRelations(currentAccess());
        w->show();
        return w;
    }
    QTableView* list() { return child<QTableView>(*w, "lstRace"); }
    QTableView* grid() { return child<QTableView>(*w, "grdRaceStats"); }
    QComboBox* types() { return child<QComboBox>(*w, "cboRT"); }
    QLineEdit* name() { return child<QLineEdit>(*w, "txtName"); }
    void chooseViewing(const char* title) {
        QAbstractItemModel* m = list()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == title) {
                list()->setCurrentIndex(m->index(r, 0));
                return;
            }
        FAIL() << "no race " << title;
    }
    void clickRow(int row) {
        const QModelIndex at = grid()->model()->index(row, 0);
        grid()->setCurrentIndex(at);
        emit grid()->clicked(at);
    }
    QStringList gridRow(int row) {
        QStringList out;
        for (int c = 0; c < 3; ++c) out << grid()->model()->index(row, c).data().toString();
        return out;
    }
    QString unknown(const char* title) { return "Unknown Race #" + QString::number(id[title]); }
    int64_t views() { return db().scalar("SELECT count(*) FROM RacialRelations").toLongLong(); }

    long long gameID = 0;
    std::map<std::string, int32_t> id;
    QPointer<ui::frmRacialRelations> w;
};

TEST_F(RacialRelationsWindowTest, OpensWithEveryViewMadeAndAnEmptyGridUntilARaceIsChosen) {
    open();
    EXPECT_EQ(w->windowTitle(), "High Level Relationships between Races (Part of the Fog of War option)");
    EXPECT_EQ(views(), 9);
    EXPECT_EQ(child<QLabel>(*w, "lblRace")->text().remove('&'), "Viewing Race");  // with a letter of its own
    EXPECT_EQ(child<QGroupBox>(*w, "fraModify")->title(), "Modify Relationship");
    EXPECT_EQ(child<QLabel>(*w, "lblType")->text().remove('&'), "Select Relationship Type");
    EXPECT_EQ(child<QPushButton>(*w, "cmdSave")->text(), "&Save Changes");
    EXPECT_EQ(child<QPushButton>(*w, "cmdClose")->text(), "&Close");
    EXPECT_EQ(types()->toolTip(), "Set the relationship between the Viewing Race and the Viewed Race");
    EXPECT_EQ(name()->maxLength(), 20);
    EXPECT_EQ(w->focusWidget(), list());

    EXPECT_EQ(list()->model()->rowCount(), 3);
    EXPECT_EQ(list()->model()->index(0, 0).data().toString(), "Amber");
    EXPECT_EQ(items(types()).first(), "Unknown");
    EXPECT_EQ(types()->currentIndex(), -1);
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(gridRow(0), (QStringList{"", "", ""}));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid()->columnWidth(c), 170);
    EXPECT_EQ(grid()->model()->headerData(2, Qt::Horizontal).toString(), "Known as...");

    // It fits the small screen without scrolling.
    EXPECT_LE(w->sizeHint().width(), 1366);
    EXPECT_LE(w->sizeHint().height(), 700);

    // A second opening adds nothing.
    w->close();
    QApplication::processEvents();
    open();
    EXPECT_EQ(views(), 9);
}

// Save runs under the access the window was opened with: once it has ended (Space Master mode
// went off), nothing is written.
TEST_F(RacialRelationsWindowTest, SaveUnderAnEndedAccessWritesNothing) {
    open();
    chooseViewing("Cyan");
    clickRow(0);
    endSpaceMasterAccess();
    name()->setText("Lost");
    click(*w, "cmdSave");
    EXPECT_EQ(rr::knownView(RaceId(id["Cyan"]), RaceId(id["Amber"]))->knownAs, unknown("Amber").toStdString());
}

TEST_F(RacialRelationsWindowTest, SavingChangesOnlyTheDirectionOfTheRowClicked) {
    open();
    chooseViewing("Cyan");
    ASSERT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(gridRow(0), (QStringList{"Amber", "Unknown", unknown("Amber")}));
    EXPECT_EQ(gridRow(2), (QStringList{"Cyan", "Unknown", unknown("Cyan")}));  // its own view too

    clickRow(0);
    EXPECT_EQ(w->viewingRaceID().value(), id["Cyan"]);
    EXPECT_EQ(w->viewedRaceID().value(), id["Amber"]);
    EXPECT_EQ(types()->currentText(), "Unknown");
    EXPECT_EQ(name()->text(), unknown("Amber"));

    types()->setCurrentIndex(types()->findText("Friendly"));
    name()->setText("The Merchants");
    click(*w, "cmdSave");
    EXPECT_EQ(gridRow(0), (QStringList{"Amber", "Friendly", "The Merchants"}));
    EXPECT_EQ(rr::knownView(RaceId(id["Cyan"]), RaceId(id["Amber"]))->relationsID.value(), 6);
    EXPECT_EQ(rr::knownView(RaceId(id["Amber"]), RaceId(id["Cyan"]))->knownAs, unknown("Cyan").toStdString());
    EXPECT_EQ(rr::knownView(RaceId(id["Amber"]), RaceId(id["Cyan"]))->relationsID.value(), 0);
    EXPECT_TRUE(dlg.shown.empty());

    // Choosing another viewing race keeps the pair: Save still writes Cyan's view of Amber, and
    // the grid then shows the race chosen.
    chooseViewing("Blue");
    EXPECT_EQ(gridRow(0), (QStringList{"Amber", "Unknown", unknown("Amber")}));  // Blue's view, not Cyan's
    EXPECT_EQ(gridRow(1), (QStringList{"Blue", "Unknown", unknown("Blue")}));
    EXPECT_EQ(name()->text(), "The Merchants");  // the frame stays
    name()->setText("");
    click(*w, "cmdSave");
    EXPECT_EQ(rr::knownView(RaceId(id["Cyan"]), RaceId(id["Amber"]))->knownAs, "");
    EXPECT_EQ(gridRow(0), (QStringList{"Amber", "Unknown", unknown("Amber")}));
}

TEST_F(RacialRelationsWindowTest, ViewsOfAnUnknownTypeLeaveEmptyRowsThatSaveNothing) {
    // Before any row is clicked Save writes nothing.
    open();
    name()->setText("Nobody");
    click(*w, "cmdSave");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM RacialRelations WHERE ViewedRaceName = 'Nobody'").toLongLong(), 0);
    w->close();
    QApplication::processEvents();

    db().execute("UPDATE RacialRelations SET RelationsID = 99 WHERE ViewingRaceID = ? AND ViewedRaceID = ?",
                 {Variant(id["Amber"]), Variant(id["Blue"])});
    open();
    chooseViewing("Amber");
    ASSERT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(gridRow(1), (QStringList{"Cyan", "Unknown", unknown("Cyan")}));
    EXPECT_EQ(gridRow(2), (QStringList{"", "", ""}));

    clickRow(1);
    types()->setCurrentIndex(types()->findText("Hostile"));
    clickRow(2);  // an empty row: the frame keeps Cyan's values, the pair has no viewed race
    EXPECT_FALSE(w->viewedRaceID());
    EXPECT_EQ(name()->text(), unknown("Cyan"));
    EXPECT_EQ(types()->currentText(), "Hostile");
    click(*w, "cmdSave");
    EXPECT_EQ(rr::knownView(RaceId(id["Amber"]), RaceId(id["Cyan"]))->relationsID.value(), 0);
    EXPECT_EQ(rr::knownView(RaceId(id["Amber"]), RaceId(id["Blue"]))->relationsID.value(), 99);
}

TEST_F(RacialRelationsWindowTest, EscapeClosesAndAsksOnlyAboutUnsavedEdits) {
    open();
    QTest::keyClick(list(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(dlg.shown.empty());

    open();
    chooseViewing("Amber");
    clickRow(1);
    QTest::keyClicks(name(), "X");
    dlg.answers = {Answer::Cancel, Answer::Yes};
    QTest::keyClick(name(), Qt::Key_Escape);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dlg.last()->text, "Save the changes to this relationship?");
    QTest::keyClick(name(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(rr::knownView(RaceId(id["Amber"]), RaceId(id["Blue"]))->knownAs, unknown("Blue").toStdString() + "X");
}

TEST_F(RacialRelationsWindowTest, TheMenuEntryNeedsTheSpaceMasterAndOpensOneWindow) {
    setSpaceMasterMode(false);
    dlg.passwords = {"guess"};
    EXPECT_TRUE(ui::runMenuEntry("mnuRaceStatus"));
    EXPECT_EQ(dlg.lastMessage(), "You must have Spacemaster permission to view this information - Sorry");
    EXPECT_FALSE(ui::findForm(win::frmRacialRelations));

    dlg.passwords = {"referee"};
    ui::runMenuEntry("mnuRaceStatus");
    w = qobject_cast<ui::frmRacialRelations*>(ui::findForm(win::frmRacialRelations));
    ASSERT_TRUE(w);
    EXPECT_FALSE(spaceMasterMode());

    setSpaceMasterMode(true);
    dlg.clear();
    ui::runMenuEntry("mnuRaceStatus");
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(ui::findForm(win::frmRacialRelations), w.data());
}

}  // namespace
}  // namespace vt::test

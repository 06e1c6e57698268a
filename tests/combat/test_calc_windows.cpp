// The calculator windows: reachable from the menu, within the screen, closed by Escape, and
// showing what their calculators give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "combat/ui/calcwindow.h"
#include "core/dice.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "support/fixture.h"
#include "support/widgets.h"

using namespace vt;
using namespace vt::ui;
using namespace vt::test;

namespace {

class CalcWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        installCombatWindows();
    }
    void TearDown() override {
        for (QWidget* w : loadedForms()) w->close();
        QApplication::processEvents();
        resetServices();
        DbTest::TearDown();
    }
};

}  // namespace

TEST_F(CalcWindowTest, EveryWindowOpensWithinTheScreenAndClosesOnEscape) {
    for (const char* name : {"frmStrikewave", "frmQuickFire", "frmQuickFire2", "frmGarrison", "frmRam", "frmTime", "frmSpeed",
                             "frmFighterCalc"}) {
        QWidget* w = openWindow(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), name);
        EXPECT_LE(w->frameGeometry().width(), 1366) << name;
        EXPECT_LE(w->frameGeometry().height(), 768) << name;
        w->activateWindow();
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(CheckForForm(name)) << name;
    }
}

TEST_F(CalcWindowTest, QuickFireWindowsKeepTheirOwnBoxes) {
    QWidget* one = openWindow("frmQuickFire");
    QWidget* two = openWindow("frmQuickFire2");
    EXPECT_EQ(one->windowTitle(), "Quick Firing Resolution One");
    EXPECT_EQ(two->windowTitle(), "Quick Firing Resolution Two");
    for (auto [box, value] : {std::pair{"txtNumShips", "1"}, {"txtWeapons", "3"}, {"txtToHit", "10"}, {"txtDamage", "2"}})
        child<QLineEdit>(*one, box)->setText(value);
    click(*one, "cmdResolve");
    EXPECT_EQ(child<QLineEdit>(*one, "txtTotalHits")->text(), "3");
    EXPECT_EQ(child<QLineEdit>(*one, "txtOD")->text(), "6");
    EXPECT_TRUE(child<QLineEdit>(*two, "txtTotalHits")->text().isEmpty());
    click(*two, "cmdResolve");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Please enter number of ships firing"});
}

TEST_F(CalcWindowTest, StrikeWaveReadsItsListsAndShowsKills) {
    QWidget* w = openWindow("frmStrikewave");
    auto* pd = child<QComboBox>(*w, "cboPD1");
    auto* grade = child<QComboBox>(*w, "cboGrade");
    ASSERT_GT(pd->count(), 0);
    EXPECT_EQ(pd->currentIndex(), 0);
    EXPECT_EQ(grade->currentIndex(), 3);
    grade->setCurrentIndex(grade->findData(0));
    // The first point defence type of the rules: SW1 0.4; 10 craft, 5 hits: 5 x 0.4 = 2.
    child<QLineEdit>(*w, "txtSC")->setText("10");
    child<QLineEdit>(*w, "txtHits")->setText("5");
    click(*w, "cmdFire");
    EXPECT_EQ(child<QLineEdit>(*w, "txtResult")->text(), "2");
    child<QLineEdit>(*w, "txtSC")->clear();
    click(*w, "cmdFire");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Please enter the number of SC/fighters targeted"});
    EXPECT_EQ(child<QLineEdit>(*w, "txtResult")->text(), "2");
}

TEST_F(CalcWindowTest, TimeTotalsOutliveTheWindow) {
    QWidget* w = openWindow("frmTime");
    click(*w, "cmdReset");
    for (auto [box, value] : {std::pair{"txtStartDist", "6"}, {"txtStartRad", "3"}, {"txtFinishRad", "3"}, {"txtSpeed", "5"}})
        child<QLineEdit>(*w, box)->setText(value);
    click(*w, "cmdCalc");
    w->close();
    QApplication::processEvents();
    w = openWindow("frmTime");
    EXPECT_TRUE(child<QLineEdit>(*w, "txtTotalDist")->text().isEmpty());
    for (auto [box, value] : {std::pair{"txtStartDist", "9"}, {"txtStartRad", "3"}, {"txtFinishRad", "3"}, {"txtSpeed", "5"}})
        child<QLineEdit>(*w, box)->setText(value);
    click(*w, "cmdCalc");
    EXPECT_EQ(child<QLineEdit>(*w, "txtTotalDist")->text(), " 15");
}

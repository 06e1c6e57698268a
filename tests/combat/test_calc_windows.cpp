// The calculator windows: reachable from the menu, within the screen, closed by Escape, and
// showing what their calculators give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "combat/ui/calcwindow.h"
#include "combat/ui/massminewindow.h"
#include "support/builders.h"
#include "combat/weaponcharts.h"
#include "core/dice.h"
#include "core/services.h"
#include "core/ui/keycommands_ui.h"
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

// Shift+F4 is the quick fire calculator's hot key in every window but the main window, whose menu
// gives the key to the tactical map.
TEST_F(CalcWindowTest, ShiftF4OpensQuickFireFromAnotherWindow) {
    installKeyDispatcher();
    QWidget* w = openWindow("frmGarrison");
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_F4, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(CheckForForm("frmQuickFire"));
    UnloadFormByName("frmQuickFire");
    UnloadFormByName("frmGarrison");
}

TEST_F(CalcWindowTest, EveryWindowOpensWithinTheScreenAndClosesOnEscape) {
    for (const char* name : {"frmStrikewave", "frmQuickFire", "frmQuickFire2", "frmGarrison", "frmRam", "frmTime", "frmSpeed",
                             "frmFighterCalc", "frmCarrierPods", "frmMines", "frmWeaponStats", "frmFighters"}) {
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

TEST_F(CalcWindowTest, CarrierPodsAndMinefieldWindowsShowTheirReports) {
    QWidget* pods = openWindow("frmCarrierPods");
    auto* type = child<QComboBox>(*pods, "cboSBM");
    ASSERT_GT(type->count(), 0);
    EXPECT_EQ(type->currentIndex(), -1);
    child<QLineEdit>(*pods, "txtNum")->setText("10");
    child<QLineEdit>(*pods, "txtTargets")->setText("2");
    click(*pods, "cmdFire");
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Please choose the type of carrier pod"});
    type->setCurrentIndex(0);
    child<QCheckBox>(*pods, "chkTriple")->setChecked(true);
    EXPECT_TRUE(child<QCheckBox>(*pods, "chkDouble")->isChecked());
    click(*pods, "cmdFire");
    EXPECT_TRUE(child<QPlainTextEdit>(*pods, "txtDetail")->toPlainText().contains("10 Swarm Pod transit\n"));

    QWidget* mines = openWindow("frmMines");
    EXPECT_EQ(child<QComboBox>(*mines, "cboGradeDefence")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(*mines, "cboPD1")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(*mines, "cboPD2")->currentIndex(), -1);
    child<QLineEdit>(*mines, "txtHullSize")->setText("41");
    click(*mines, "cmdFire");
    EXPECT_EQ(child<QLineEdit>(*mines, "txtMinesAttacking")->text(), "11");
    EXPECT_TRUE(child<QPlainTextEdit>(*mines, "txtDetail")->toPlainText().startsWith("Total Mines Attacking: 11\n"));
}

TEST_F(CalcWindowTest, WeaponChartsFillBothGridsForTheChosenType) {
    QWidget* w = openWindow("frmWeaponStats");
    auto* types = child<QComboBox>(*w, "cboWeaponType");
    const QAbstractItemModel* toHit = child<QTableView>(*w, "grdweapons_0")->model();
    const QAbstractItemModel* damage = child<QTableView>(*w, "grdweapons_1")->model();
    EXPECT_EQ(toHit->rowCount(), 4);
    EXPECT_EQ(toHit->columnCount(), 34);
    EXPECT_EQ(damage->headerData(33, Qt::Horizontal).toString(), "41-50");
    types->setCurrentIndex(types->findData(1));
    emit types->activated(types->currentIndex());
    ASSERT_GT(toHit->rowCount(), 1);
    EXPECT_EQ(toHit->rowCount(), damage->rowCount());
    EXPECT_EQ(toHit->index(0, 0).data().toString(), damage->index(0, 0).data().toString());
    EXPECT_FALSE(toHit->index(0, 0).data().toString().isEmpty());
    const QColor shade(235, 235, 235);
    EXPECT_EQ(toHit->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), shade);  // range 0 is shaded
    // Shading follows the chart's lines and columns, in both charts alike.
    for (int r = 0; r < toHit->rowCount(); ++r)
        for (int c = 0; c < toHit->columnCount(); ++c) {
            const bool shaded = combat::chartRowShaded(r + 1) || (c > 0 && combat::chartColumnShaded(c - 1));
            EXPECT_EQ(toHit->index(r, c).data(Qt::BackgroundRole).value<QColor>() == shade, shaded) << r << "," << c;
            EXPECT_EQ(damage->index(r, c).data(Qt::BackgroundRole), toHit->index(r, c).data(Qt::BackgroundRole));
        }
}

TEST_F(CalcWindowTest, FighterForcesAddAndAttack) {
    QWidget* w = openWindow("frmFighters");
    EXPECT_EQ(child<QComboBox>(*w, "cboFighters")->itemText(0), "Ship/PDC/SS");
    EXPECT_EQ(child<QComboBox>(*w, "cboGrade")->currentText(), "Average");
    child<QLineEdit>(*w, "txtFighterNum")->setText("6");
    child<QLineEdit>(*w, "txtWeaponNum_0")->setText("1");
    click(*w, "cmdForce_0");
    click(*w, "cmdForce_1");
    auto* mine = child<QListWidget>(*w, "lstUnfired_0");
    auto* theirs = child<QListWidget>(*w, "lstUnfired_1");
    ASSERT_EQ(mine->count(), 1);
    mine->setCurrentRow(0);
    theirs->setCurrentRow(0);
    click(*w, "cmdAttack_0");
    EXPECT_EQ(child<QListWidget>(*w, "lstFired_0")->count(), 1);
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "txtDetails")->toPlainText().startsWith("1x Ship/PDC/SS (Average) destroyed "));
    click(*w, "cmdReset");
    EXPECT_EQ(child<QListWidget>(*w, "lstFired_0")->count(), 0);
}

TEST_F(CalcWindowTest, MassMineAttackListsTheShipsSetsTheirModesAndAttacks) {
    techSystem(db(), 9001, "H");
    const auto big = damageableShip(db(), {{9001, 500}}, {}, {}, {}, {{"CrewGradeID", 4}});
    const auto small = damageableShip(db(), {{9001, 500}}, {}, {}, {}, {{"CrewGradeID", 4}});
    combat::MineTargetShip a, b;
    a.ShipID = ShipId(static_cast<int32_t>(small.ship)), a.ShipText = "FF Small", a.HullSpaces = 30;
    b.ShipID = ShipId(static_cast<int32_t>(big.ship)), b.ShipText = "CA Big", b.HullSpaces = 120;
    showMassMineAttack({a, b});
    QWidget* w = findForm("frmMassMineAttack");
    ASSERT_NE(w, nullptr);
    auto* list = child<QListWidget>(*w, "lstShips");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "CA Big");
    list->item(1)->setSelected(true);
    click(*w, "cmdEDM_0");
    click(*w, "cmdMSM_0");
    EXPECT_EQ(list->item(1)->text(), "FF Small  (EDM)  (MSM)");
    child<QCheckBox>(*w, "chkRound")->setChecked(false);
    child<QLineEdit>(*w, "txtMines")->setText("3");
    click(*w, "cmdAttack");
    EXPECT_EQ(dlg.lastMessage(), "3 patterns have fired a total of 70 mines. Reduce the field by 1.4 patterns.");
    EXPECT_EQ(dlg.last()->title, "Mines Expended");
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "txtDesc")->toPlainText().startsWith("Pattern #1 attacks CA Big:\n"));
    EXPECT_EQ(db().scalar("select Number from DamagedComponent where ShipID = ?", {big.ship}).toLong(), 60);
}

TEST_F(CalcWindowTest, EnterRunsTheRaidCalculation) {
    QWidget* w = openWindow("frmFighterCalc");
    for (auto [box, value] : {std::pair{"txtDistance", "40"}, {"txtFriendlySpeed", "3"}, {"txtEnemySpeed", "4"},
                              {"txtRange", "2"}, {"txtPre", "10"}, {"txtPost", "8"}})
        child<QLineEdit>(*w, box)->setText(value);
    QTest::keyClick(child<QLineEdit>(*w, "txtPost"), Qt::Key_Return);
    EXPECT_EQ(child<QLineEdit>(*w, "txtEnd")->text(), "5");
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "txtSchedule")->toPlainText().contains("00:01:30 Fighters fire ordnance at target"));
}

// The calculators name the figure a refusal is about; each window keeps a box for every figure it
// maps, and a refusal puts the focus there.
TEST_F(CalcWindowTest, EveryMappedFigureHasItsBoxAndARefusalFocusesIt) {
    int calculators = 0;
    for (const auto& [name, make] : services().windows) {
        auto* w = dynamic_cast<CalcWindow*>(openWindow(name.c_str()));
        if (!w) continue;
        ++calculators;
        for (const auto& f : w->fieldBoxes())
            EXPECT_NE(w->findChild<QWidget*>(QString(f.name).replace("%row", "0")), nullptr) << name << " " << f.name;
        w->close();
    }
    EXPECT_GE(calculators, 10);

    QWidget* quick = openWindow("frmQuickFire");
    child<QLineEdit>(*quick, "txtNumShips")->setText("1");
    child<QLineEdit>(*quick, "txtWeapons")->setText("1");
    child<QPushButton>(*quick, "cmdResolve")->click();
    EXPECT_EQ(dlg.lastMessage(), "Please enter maximum number to hit");
    EXPECT_EQ(quick->focusWidget(), child<QLineEdit>(*quick, "txtToHit"));

    QWidget* fighters = openWindow("frmFighters");
    child<QLineEdit>(*fighters, "txtFighterNum")->setText("6");
    child<QLineEdit>(*fighters, "txtSqn")->setText("3");
    child<QLineEdit>(*fighters, "txtWeaponNum_2")->setText("-1");
    child<QPushButton>(*fighters, "cmdForce_0")->click();
    EXPECT_EQ(fighters->focusWidget(), child<QLineEdit>(*fighters, "txtWeaponNum_2"));
}

// The advanced weapon resolver window over its set-up: how it opens, its countermeasure boxes,
// Fire and the battle window's hand-over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

#include "combat/presets.h"
#include "combat/ui/calcwindow.h"
#include "combat/ui/resolverwindow.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

using namespace vt;
using namespace vt::ui;
using namespace vt::test;

namespace {

class ResolverWindowTest : public DbTest {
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

TEST_F(ResolverWindowTest, OpensFreshAndKeepsTheCountermeasuresExclusive) {
    game().bPDMod = true;
    ASSERT_TRUE(menuEntryAvailable("mnuResolver"));
    QWidget* w = openWindow(win::frmWeapons);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Advanced Weapon Resolver (Note: Point Defence -1 to hit)");
    EXPECT_EQ(child<QComboBox>(*w, "cboWeapon_0")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(*w, "cboWeapon_3")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(*w, "cboGradeAttack_5")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(*w, "cboGradeDefence_3")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(*w, "cboPD1")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(*w, "cboPD2")->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>(*w, "txtNumWeapon4_3")->text(), "0");
    EXPECT_TRUE(child<QLineEdit>(*w, "txtRange_0")->text().isEmpty());
    EXPECT_FALSE(child<QPlainTextEdit>(*w, "txtHelp")->isHidden());
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "txtDetail")->isHidden());

    auto* ecm = child<QCheckBox>(*w, "chkECM");
    auto* ecm4 = child<QCheckBox>(*w, "chkECM4");
    auto* em = child<QLineEdit>(*w, "txtEM");
    ecm4->click();
    em->setText("3");
    EXPECT_FALSE(ecm4->isChecked());
    ecm4->click();
    EXPECT_EQ(em->text(), "0");
    ecm->click();
    EXPECT_TRUE(ecm->isChecked());
    EXPECT_FALSE(ecm4->isChecked());
    em->setText("");  // not above 0: the box stays
    EXPECT_TRUE(ecm->isChecked());

    // The option is kept for the next opening.
    child<QCheckBox>(*w, "chkZeroRange")->click();
    w->close();
    QApplication::processEvents();
    w = openWindow(win::frmWeapons);
    EXPECT_TRUE(child<QCheckBox>(*w, "chkZeroRange")->isChecked());
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(CheckForForm(win::frmWeapons));
}

TEST_F(ResolverWindowTest, FireShowsTheVolleyAndAHandOverFillsTheWindow) {
    const int32_t gun = static_cast<int32_t>(weapon(db(), "Test Gun", 0, 0, 0, {{"R3", Variant(20)}, {"D3", Variant(4)}, {"MaxRange", Variant(9)}}));
    combat::VolleyTarget target;
    target.attackerText = "Fleet One Attacking:  CA Alpha, DD Beta";
    target.defenderText = "BB Target";
    handOverVolley(target, [&](combat::ResolverSetup& s, const combat::ResolverLists& lists) {
        combat::clearAttackGrid(s);
        s.weapons[2].weapon = lists.weaponPosition(gun);
        s.weapons[2].numbers[1] = "2";
        s.groups[1].range = "3";
    });
    QWidget* w = nullptr;
    for (QWidget* f : loadedForms())
        if (f->objectName() == win::frmWeapons) w = f;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(child<QGroupBox>(*w, "fmDefender")->title(), "Defending Ship: BB Target");
    EXPECT_EQ(child<QGroupBox>(*w, "fmAttacker")->title(), "Attacking Ships:  CA Alpha,  DD Beta");
    EXPECT_EQ(child<QComboBox>(*w, "cboWeapon_0")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(*w, "cboWeapon_2")->currentText(), "Test Gun");
    EXPECT_EQ(child<QLineEdit>(*w, "txtNumWeapon3_1")->text(), "2");

    child<QLineEdit>(*w, "txtRange_4")->setText("50");
    click(*w, "cmdFire");
    EXPECT_TRUE(dlg.sawText("Invalid Range entered in column 5. Use range 31 for 31-40 and 41 for 41-60."));
    EXPECT_TRUE(child<QLineEdit>(*w, "txtHits_2")->text().isEmpty());

    child<QLineEdit>(*w, "txtRange_4")->setText("0");
    dice::script({1, 10});
    click(*w, "cmdFire");
    EXPECT_EQ(child<QLineEdit>(*w, "txtHits_2")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(*w, "txtDamage_2")->text(), "8");
    EXPECT_EQ(child<QLineEdit>(*w, "txtTotalDamage")->text(), "8");
    EXPECT_TRUE(child<QPlainTextEdit>(*w, "txtDetail")->toPlainText().contains("3) Test Gun\nAttack Modifier: 0"));
    click(*w, "cmdDetail");
    EXPECT_FALSE(child<QPlainTextEdit>(*w, "txtDetail")->isHidden());

    click(*w, "cmdClear");
    EXPECT_EQ(child<QGroupBox>(*w, "fmDefender")->title(), "Defending Ship");
    click(*w, "cmdReset");
    EXPECT_EQ(child<QLineEdit>(*w, "txtNumWeapon3_1")->text(), "0");
}

// The result boxes and the report show the shot fired: any change of the shot takes them away,
// so no figure stands beside a set-up it was not fired with. The window's own option is no shot.
TEST_F(ResolverWindowTest, TheLastShotsFiguresGoOnceTheShotChanges) {
    const int32_t gun = static_cast<int32_t>(weapon(db(), "Test Gun", 0, 0, 0, {{"R3", Variant(20)}, {"D3", Variant(4)}, {"MaxRange", Variant(9)}}));
    combat::VolleyTarget target;
    target.defenderText = "BB Target";
    const auto setUp = [&] {
        handOverVolley(target, [&](combat::ResolverSetup& s, const combat::ResolverLists& lists) {
            combat::clearAttackGrid(s);
            s.weapons[2].weapon = lists.weaponPosition(gun);
            s.weapons[2].numbers[1] = "2";
            s.groups[1].range = "3";
        });
    };
    setUp();
    QWidget* w = findForm(win::frmWeapons);
    ASSERT_NE(w, nullptr);
    const auto shown = [&] {
        QString all;
        for (const char* box : {"txtHits_2", "txtPDStop_2", "txtEDMStop_2", "txtDamage_2", "txtTotalDamage"}) all += child<QLineEdit>(*w, box)->text();
        return (all + child<QPlainTextEdit>(*w, "txtDetail")->toPlainText()).toStdString();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a weapon number typed", [&] { child<QLineEdit>(*w, "txtNumWeapon3_1")->setText("3"); }},
        {"a range typed", [&] { child<QLineEdit>(*w, "txtRange_1")->setText("4"); }},
        {"another grade", [&] { child<QComboBox>(*w, "cboGradeAttack_1")->setCurrentIndex(2); }},
        {"the blind spot ticked", [&] { child<QCheckBox>(*w, "chkBS_1")->click(); }},
        {"point defence typed", [&] { child<QLineEdit>(*w, "txtPD1Num")->setText("1"); }},
        {"ECM ticked", [&] { child<QCheckBox>(*w, "chkECM")->click(); }},
        {"Reset", [&] { click(*w, "cmdReset"); }},
        {"the target cleared", [&] { click(*w, "cmdClear"); }},
        {"another hand-over", setUp},
    };
    for (const auto& [name, change] : changes) {
        setUp();
        dice::script({1, 10});
        click(*w, "cmdFire");
        ASSERT_EQ(child<QLineEdit>(*w, "txtHits_2")->text(), "2") << name;
        change();
        EXPECT_EQ(shown(), "") << name;
    }
    dice::script({1, 10});
    click(*w, "cmdFire");
    child<QCheckBox>(*w, "chkZeroRange")->click();
    EXPECT_EQ(child<QLineEdit>(*w, "txtTotalDamage")->text(), "8");
}

TEST_F(ResolverWindowTest, PresetsAreChosenSavedAndLoadedFromTheWindow) {
    game().nGameID = GameId(build::game(db()).insert());
    QWidget* w = openWindow(win::frmWeapons);
    ASSERT_NE(w, nullptr);
    click(*w, "cmdSave");  // "None" is chosen when the window opens
    EXPECT_TRUE(dlg.sawText(combat::kPresetCannotBeModified));
    click(*w, "optPreset_12");
    child<QLineEdit>(*w, "txtRange_2")->setText("7");
    child<QCheckBox>(*w, "chkBS_5")->click();
    click(*w, "cmdSave");
    child<QLineEdit>(*w, "txtRange_2")->setText("9");
    child<QCheckBox>(*w, "chkBS_5")->click();
    click(*w, "optPreset_3");  // choosing a preset changes nothing
    EXPECT_EQ(child<QLineEdit>(*w, "txtRange_2")->text(), "9");
    click(*w, "optPreset_12");
    click(*w, "cmdLoad");
    EXPECT_EQ(child<QLineEdit>(*w, "txtRange_2")->text(), "7");
    EXPECT_TRUE(child<QCheckBox>(*w, "chkBS_5")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*w, "chkBS_4")->isChecked());
}

// A salvo whose firer holds fewer rounds than it would fire is refused before it is rolled: the
// window says why and shows no result, and nothing is spent.
TEST_F(ResolverWindowTest, ASalvoWithoutTheRoundsSaysWhyAndShowsNoResult) {
    const long long g = build::game(db()).name("Orion Reach").insert();
    game().nGameID = GameId(g);
    const long long race = build::race(db(), g).title("Arcturan League").insert();
    setSpaceMasterMode(true);
    techSystem(db(), 9001, "H");
    const long long cls = build::shipClass(db(), build::design(db(), race).hull(3).component(9001, 2).insert()).insert();
    const auto f = build::fleet(db(), race).ship(cls, "Lancer", {{"CrewGradeID", 4}}).ship(cls, "Target", {{"CrewGradeID", 4}}).insert();
    const int32_t missile = static_cast<int32_t>(
        weapon(db(), "Test Missile", ordnanceType(db(), "Missile"), 0, 0, {{"R3", Variant(20)}, {"D3", Variant(4)}, {"MaxRange", Variant(9)}}));
    insert("ShipWeapon", {{"ShipID", f.ships[0]}, {"WeaponID", missile}, {"Number", 1}, {"OrdnanceName", "Test Missile"}, {"LauncherType", 1}});
    combat::VolleyTarget target;
    target.targetShipID = ShipId(static_cast<int32_t>(f.ships[1]));
    target.firingShipID[0] = ShipId(static_cast<int32_t>(f.ships[0]));
    target.access = currentAccess();
    handOverVolley(target, [&](combat::ResolverSetup& s, const combat::ResolverLists& lists) {
        combat::clearAttackGrid(s);
        s.weapons[0].weapon = lists.weaponPosition(missile);
        s.weapons[0].numbers[0] = "2";
        s.groups[0].range = "3";
    });
    QWidget* w = nullptr;
    for (QWidget* form : loadedForms())
        if (form->objectName() == win::frmWeapons) w = form;
    ASSERT_NE(w, nullptr);
    click(*w, "cmdFire");
    EXPECT_TRUE(dlg.sawText("The salvo cannot fire: Lancer holds only 1 rounds of Test Missile, not the 2 its group 1 would fire. "
                            "Lower the number fired or reload the magazine."));
    EXPECT_TRUE(child<QLineEdit>(*w, "txtHits_0")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(*w, "txtTotalDamage")->text().isEmpty());
    EXPECT_EQ(db().scalar("SELECT Number FROM ShipWeapon WHERE ShipID = ?", {Variant(static_cast<long>(f.ships[0]))}).toLong(), 1);
    // With the rounds there, the salvo fires and spends them.
    child<QLineEdit>(*w, "txtNumWeapon1_0")->setText("1");
    dice::script({1});
    dlg.answers.push_back(Answer::No);  // the target's two systems are gone: it stays, marked destroyed
    click(*w, "cmdFire");
    EXPECT_FALSE(child<QLineEdit>(*w, "txtHits_0")->text().isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ShipWeapon WHERE ShipID = ?", {Variant(static_cast<long>(f.ships[0]))}).toLong(), 0);
}

// The automated design window: load, weapon-type choices, New RDP, clamps and Save RDP.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "autodesign/philedit.h"
#include "autodesign/philosophy.h"
#include "autodesign/ui/frmAutoDesign.h"
#include "autodesign_fixture.h"
#include "core/db/rows.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class AutoDesignWindow : public AutoDesignTest {
protected:
    void SetUp() override {
        AutoDesignTest::SetUp();
        knows({19, 22, 20, 21, 26, 120, 121, 110, 132});
        logon().nDefaultRaceID = RaceId(raceID);
        dice::seed(11);
        autodesign::CreateDesignPhil(RaceId(raceID));
        auto p = phil();
        p.Shields = 0.29, p.Multiplex = 75, p.DDBoatBayID = 0, p.EngineTechID = 0;
        p.Hull3Config = 0, p.Hull3XO = 2, p.WeaponChoiceMissile2 = 17;
        rows::update(db(), p);
    }
    row::DesignPhil phil() { return rows::get<row::DesignPhil>(db(), RaceId(raceID)); }
    QComboBox* combo(QWidget& w, const QString& name) { return child<QComboBox>(w, name.toStdString().c_str()); }
    QLineEdit* box(QWidget& w, const char* name) { return child<QLineEdit>(w, name); }
};

TEST_F(AutoDesignWindow, LoadShowsTheStoredPhilosophy) {
    ui::frmAutoDesign w;
    EXPECT_EQ(box(w, "txtShields")->text(), "29");
    EXPECT_EQ(box(w, "txtMxPos")->text(), "75");
    EXPECT_EQ(combo(w, "cboBBDD")->currentText(), "None");
    EXPECT_EQ(combo(w, "cboEngine")->currentIndex(), 0);  // 0 stored: the best shown
    EXPECT_EQ(items(combo(w, "cboShields")), (QStringList{"Deflector Screen Mk2", "Deflector Screen"}));
    EXPECT_EQ(combo(w, "cboShipConfig_2")->currentIndex(), -1);
    EXPECT_EQ(combo(w, "cboXO_2")->currentText(), "XOg");
    EXPECT_EQ(items(combo(w, "cboXO_4")), (QStringList{"None", "XO", "XOg"}));
    EXPECT_EQ(combo(w, "cboMissile_1")->currentText(), "Standard Missile");
    EXPECT_EQ(combo(w, "cboMissileType_1")->currentText(), "Missile Launcher");
    EXPECT_FALSE(child<QCheckBox>(w, "chkThemeName")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(w, "fmPositionHelp")->isHidden());
    click(w, "cmdHelp");
    EXPECT_FALSE(child<QGroupBox>(w, "fmPositionHelp")->isHidden());
    click(w, "cmdHelp");
    EXPECT_TRUE(child<QGroupBox>(w, "fmPositionHelp")->isHidden());
}

TEST_F(AutoDesignWindow, WeaponTypeChoiceIsWrittenAtOnce) {
    ui::frmAutoDesign w;
    auto* kind = combo(w, "cboMissile_1");
    kind->setCurrentIndex(kind->findText("Torpedo"));
    emit kind->activated(kind->currentIndex());
    EXPECT_EQ(phil().WeaponChoiceMissile2, 14);
    EXPECT_EQ(combo(w, "cboMissileType_1")->count(), 0);  // the race has no torpedo
    auto* beam = combo(w, "cboBeam_0");
    beam->setCurrentIndex(beam->findText("Ion Beam"));
    emit beam->activated(beam->currentIndex());
    EXPECT_EQ(phil().WeaponChoiceBeam1, 8);
    EXPECT_EQ(combo(w, "cboBeamType_0")->currentText(), "Ion Lance");
}

TEST_F(AutoDesignWindow, SaveWritesWhatTheWindowShows) {
    ui::frmAutoDesign w;
    box(w, "txtShields")->setText("12.5");
    box(w, "txtCVArmed")->setText("25");
    box(w, "txtPDPos")->setText("60");
    combo(w, "cboBBDD")->setCurrentIndex(0);
    combo(w, "cboShipConfig_1")->setCurrentIndex(2);
    combo(w, "cboXO_4")->setCurrentIndex(0);
    combo(w, "cboXO_5")->setCurrentIndex(-1);
    combo(w, "cboPD")->setCurrentIndex(-1);
    const auto pdBefore = phil().PointDefenceID;
    click(w, "cmdSave");
    auto p = phil();
    EXPECT_DOUBLE_EQ(p.Shields, 0.125);
    EXPECT_DOUBLE_EQ(p.CVArmedPercentage, 0.25);
    EXPECT_DOUBLE_EQ(p.Multiplex, 75);
    EXPECT_DOUBLE_EQ(p.PDPosition, 60);
    EXPECT_EQ(p.DDBoatBayID, 0);
    EXPECT_EQ(p.Hull2Config, 3);
    EXPECT_EQ(p.Hull3Config, 0);
    EXPECT_EQ(p.Hull5XO, 0);
    EXPECT_EQ(p.Hull6XO, -1);
    EXPECT_EQ(p.PointDefenceID, pdBefore);

    // A box that is not a number in its range saves nothing and says why.
    box(w, "txtECMPos")->setText("abc");
    box(w, "txtArmour")->setText("33");
    click(w, "cmdSave");
    EXPECT_TRUE(dlg.sawText("ECM position must be a number from 0 to 100"));
    EXPECT_NE(phil().Armour, 0.33);
}

TEST_F(AutoDesignWindow, StaysWithTheRaceItLoadedAndNewRdpRollsAgain) {
    long long other = build::race(db(), gameID).title("Bellatrix").insert();
    // The Space Master moves the default race on; a player's window would close with the log-on.
    logon().bSM = true;
    ui::frmAutoDesign w;
    logon().nDefaultRaceID = RaceId(other);
    box(w, "txtShields")->setText("40");
    click(w, "cmdSave");
    EXPECT_DOUBLE_EQ(phil().Shields, 0.4);
    EXPECT_FALSE(rows::find<row::DesignPhil>(db(), RaceId(static_cast<int32_t>(other))));

    logon().nDefaultRaceID = RaceId(raceID);
    dice::seed(5);
    click(w, "cmdNew");
    const std::string summary =
        db().scalar("select DesignPhilosophy from Race where RaceID = ?", {Variant(raceID)}).toTextOr("");
    EXPECT_EQ(summary.rfind("RACIAL HULLS\r\n", 0), 0u);
    EXPECT_EQ(box(w, "txtShields")->text().toStdString(), autodesign::percentText(phil().Shields));
}

TEST_F(AutoDesignWindow, DesignSavesFirstAndDesignAllBuildsEverySlot) {
    ui::frmAutoDesign w;
    const auto classes = [] { return dbVeltrane().scalar("select count(*) from ShipClass").toLongOr(0); };
    EXPECT_TRUE(child<QPushButton>(w, "cmdDesign_1")->isEnabled());
    box(w, "txtShields")->setText("12.5");
    dlg.inputs.push_back("Lancer");
    click(w, "cmdDesign_1");
    EXPECT_DOUBLE_EQ(phil().Shields, 0.125);
    EXPECT_EQ(classes(), 1);
    EXPECT_EQ(dbVeltrane().scalar("select ClassName from ShipClass").toTextOr(""), "Lancer");

    // The race has no hangar bays: both carrier slots are said and skipped, the others built.
    for (int i = 0; i < 5; ++i) dlg.inputs.push_back("Slot " + std::to_string(i));
    dlg.clear();
    click(w, "cmdDesign_0");
    EXPECT_EQ(classes(), 6);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>(
                                  2, "Carrier Hull not created as this race does not have hangar bay technology"));

    // Another default race since the window opened: the window still designs for its own race.
    logon().nDefaultRaceID = RaceId(build::race(db(), gameID).title("Orrin").insert());
    dlg.inputs.push_back("Own Race");
    click(w, "cmdDesign_6");
    EXPECT_EQ(dbVeltrane().scalar("select RaceID from ShipClass where ClassName = 'Own Race'").toLongOr(0), raceID);
    EXPECT_NE(logon().nDefaultRaceID, RaceId(raceID));
}

TEST_F(AutoDesignWindow, EscapeAsksAboutUnsavedChangesAndCloseDoesNot) {
    {
        ui::frmAutoDesign w;
        w.show();
        box(w, "txtArmour")->setText("44");
        emit box(w, "txtArmour")->textEdited("44");
        dlg.answers.push_back(Answer::Cancel);
        w.close();
        EXPECT_TRUE(w.isVisible());
        dlg.answers.push_back(Answer::Yes);
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_DOUBLE_EQ(phil().Armour, 0.44);
    }
    ui::frmAutoDesign w;
    w.show();
    box(w, "txtArmour")->setText("10");
    emit box(w, "txtArmour")->textEdited("10");
    click(w, "cmdClose");
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(phil().Armour, 0.44);
    EXPECT_TRUE(dlg.sawText("Save the changes to the design philosophy?"));
}

TEST(PercentageClamp, OnlyNumbersOutsideTheRangeChange) {
    const std::pair<const char*, const char*> cases[] = {
        {"-5", "0"}, {"150", "100"}, {"50", "50"}, {"12abc", "12abc"}, {"abc", "abc"}, {" 101.5x", "100"}, {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(autodesign::clampPercentageText(in), out) << in;
}

}  // namespace
}  // namespace vt::test

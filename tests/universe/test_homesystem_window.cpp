// The race window's New with a generated home system, offscreen: the home-system run answers
// in the system window, and the race window shows the new race with its new home system.
#include <QComboBox>
#include <QPointer>
#include <QPushButton>

#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/state.h"
#include "gen_support.h"
#include "races/race.h"
#include "races/ui/frmRace.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "homesystem_driver.h"
#include "universe/ui/frmSystem.h"
#include "universe/ui/install.h"

namespace vt::test {
namespace {

class HomeSystemWindowTest : public GenTest {
protected:
    void SetUp() override {
        GenTest::SetUp();
        setSpaceMasterMode(false);
        setLoggedOnRace({});
        setMasterPassword(HashPassword("master"));
        switches().bUse1024 = true;
        resetServices();
        ui::installUniverseWindows();
        driver.chooser = &chooser;
        services().generateHomeSystem = [this](const RaceAccess& referee, RaceId raceID) {
            driver.start();
            return ui::GenerateHomeSystemInWindow(referee, raceID);
        };
    }
    void TearDown() override {
        delete w.data();
        resetServices();
        GenTest::TearDown();
    }
    ScriptedChooser chooser;
    WindowDriver driver;
    QPointer<ui::frmRace> w;
};

TEST_F(HomeSystemWindowTest, NewGeneratesTheHomeSystemAndShowsIt) {
    setSpaceMasterMode(true);
    w = new ui::frmRace;
    chooser.select(option::SystemType, 4);  // single star
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};  // player race, generate, full survey
    driver.names = {"Sol"};
    click(*w, "cmdNew");

    const int32_t race = static_cast<int32_t>(count("select max(RaceID) from Race"));
    const int32_t sys = static_cast<int32_t>(count("select SystemID from Race where RaceID = ?", {Variant(race)}));
    ASSERT_GT(sys, 0);
    EXPECT_TRUE(dlg.sawText(kGenerateHomeQuestion));
    EXPECT_EQ(loggedOnRace(), RaceId(race));  // the new race is the default race from here on
    auto* home = child<QComboBox>(*w, "cboHomeSystem");
    EXPECT_EQ(home->currentData().toInt(), sys);
    EXPECT_EQ(home->currentText().toStdString(), "Sol");  // the name the new race gave it
    EXPECT_EQ(child<QComboBox>(*w, "cboRace")->currentText().toStdString(), kRaceTitlePlaceholder);
    EXPECT_EQ(count("select count(*) from RaceSysSurvey where RaceID = ? and SystemID = ? and Name = 'Sol'",
                    {Variant(race), Variant(sys)}),
              1);
}

TEST_F(HomeSystemWindowTest, DecliningLeavesTheRaceWithoutAHomeSystem) {
    w = new ui::frmRace;
    dlg.answers = {Answer::Yes, Answer::No};  // player race, no generated home system
    click(*w, "cmdNew");
    EXPECT_EQ(count("select SystemID from Race where RaceID = (select max(RaceID) from Race)"), 0);
    EXPECT_EQ(count("select count(*) from System"), 0);
    EXPECT_EQ(child<QComboBox>(*w, "cboHomeSystem")->currentIndex(), -1);
}

}  // namespace
}  // namespace vt::test

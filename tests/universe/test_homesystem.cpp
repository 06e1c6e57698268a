// The race window's New with a generated home system: the system window in home-system mode, the
// name kept, and giving the system up.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/passwords.h"
#include "core/services.h"
#include "gen_support.h"
#include "races/race.h"
#include "row/RaceSysSurvey.h"
#include "homesystem_driver.h"
#include "support/widgets.h"
#include "universe/homesystem.h"
#include "universe/ui/frmSystem.h"
#include "universe/ui/install.h"
#include "universe/ui/systemwindowbase.h"

namespace vt::test {
namespace {

class HomeSystemTest : public GenTest {
protected:
    void SetUp() override {
        GenTest::SetUp();
        logon().bSM = false;  // the race window already admitted the user: no password is asked
        logon().MasterPassword = HashPassword("master");
        switches().bUse1024 = true;
        resetServices();
        ui::installUniverseWindows();
        driver.chooser = &chooser;
        services().generateHomeSystem = [this] {
            driver.start();
            return ui::GenerateHomeSystemInWindow();
        };
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        resetServices();
        GenTest::TearDown();
    }
    // New as the race window runs it.
    NewRaceResult newRace() {
        NewRaceResult r;
        EXPECT_TRUE(runAction("cmdNew", [&] { r = createRace({}); }));
        return r;
    }
    ScriptedChooser chooser;
    WindowDriver driver;
};

TEST_F(HomeSystemTest, NewRaceOpensTheSystemWindowAndTakesTheSystemItSaves) {
    chooser.select(option::SystemType, 4);  // single star
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};  // player race, generate, full survey
    driver.names = {"", "Sol"};
    NewRaceResult r = newRace();

    EXPECT_TRUE(driver.sawEmptyView);
    EXPECT_TRUE(driver.sawSystem);
    ASSERT_TRUE(r.systemGenerated);
    EXPECT_TRUE(dlg.passwords.empty());
    for (const auto& s : dlg.shown) EXPECT_NE(s.kind, "password");
    ASSERT_FALSE(chooser.asked.empty());
    EXPECT_EQ(chooser.asked.front().sOptionCaption, "Select system number");
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(r.RaceID)}), r.SystemID);
    EXPECT_EQ(count("select SystemTypeID from System where SystemID = ?", {Variant(r.SystemID)}), 4);
    const auto survey = rows::find<row::RaceSysSurvey>(db(), RaceId(r.RaceID),
                                                       SystemId(r.SystemID));
    ASSERT_TRUE(survey);
    EXPECT_EQ(survey->Name, "Sol");
    EXPECT_EQ(survey->HWPoints, 50);
    EXPECT_EQ(survey->DetailedPoints, 200);
    // The empty name was refused first; Save reminded of the tolerances and closed the window.
    EXPECT_TRUE(dlg.sawText(kEnterSystemName));
    EXPECT_TRUE(dlg.sawText(kHomeSystemReminder));
    EXPECT_EQ(ui::findForm(win::frmSystem1024) ? ui::findForm(win::frmSystem1024)->isVisible() : false, false);
    // A home system has no natives of its own: its worlds wait for the race.
    EXPECT_EQ(count("select count(*) from Planet p join Star s on s.StarID = p.StarID where s.SystemID = ? and "
                    "(p.RaceID <> 0 or p.Population <> 0)",
                    {Variant(r.SystemID)}),
              0);
    EXPECT_FALSE(windowValues().bNewRaceHomeSystem);
}

TEST_F(HomeSystemTest, ClosingTheWindowGivesTheSystemUp) {
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::No,  // player race, generate, no full survey
                   Answer::Yes};                           // cancel the system? Yes
    driver.closeInstead = true;
    NewRaceResult r = newRace();

    EXPECT_TRUE(driver.sawSystem);
    EXPECT_FALSE(r.systemGenerated);
    EXPECT_GT(r.RaceID, 0);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(r.RaceID)}), 0);
    EXPECT_TRUE(dlg.sawText(kCancelQuestion));
    for (const char* table : {"System", "Star", "Planet", "Moon", "WarpPoint", "RaceSysSurvey", "RaceWPSurvey"})
        EXPECT_EQ(count(std::string("select count(*) from ") + table), 0) << table;
    EXPECT_FALSE(windowValues().bNewRaceHomeSystem);
}

TEST_F(HomeSystemTest, OutsideHomeSystemModeNoWindowOpens) {
    EXPECT_EQ(ui::GenerateHomeSystemInWindow(), 0);
    EXPECT_EQ(ui::findForm(win::frmSystem1024), nullptr);
    EXPECT_TRUE(dlg.shown.empty());
}

}  // namespace
}  // namespace vt::test

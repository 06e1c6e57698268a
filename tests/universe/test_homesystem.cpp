// The race window's New with a generated home system: the system window in home-system mode, the
// name kept, and giving the system up.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/state.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/passwords.h"
#include "core/services.h"
#include "gen_support.h"
#include "races/race.h"
#include "races/ui/racesave.h"
#include "row/RaceSysSurvey.h"
#include "homesystem_driver.h"
#include "support/access.h"
#include "support/builders.h"
#include "support/logon.h"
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
        setSpaceMasterMode(false);  // the race window already admitted the user: no password is asked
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
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        resetServices();
        GenTest::TearDown();
    }
    // New as the race window runs it.
    NewRaceResult newRace() {
        NewRaceInput in;
        in.access = spaceMaster();
        return ui::createRaceShown(in);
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
}


}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

class HomeWorldTest : public GenTest {};

TEST_F(HomeWorldTest, ASystemSuitsARaceWithAWorldOfOneOfItsIndexes) {
    const long long race = build::race(db(), gameID).title("Terrans").set("HI5", 1).insert();
    const long long stRace = build::race(db(), gameID).title("Ice").set("HI0", 1).insert();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, double>> planets;  // type, index
        bool terrans, ice;
    } cases[] = {
        {"no planets", {}, false, false},
        {"a gas giant and a belt", {{"G", 0}, {"Ast", 0}}, false, false},
        {"T of index 5", {{"G", 0}, {"T", 5.2}}, true, false},
        {"T of index 3", {{"T", 3}}, false, false},
        {"ST world", {{"ST", 4}}, false, true},
    };
    for (const Case& k : cases) {
        auto b = build::system(db(), gameID);
        for (const auto& [type, hi] : k.planets) b.planet(type, {{"HabIndex", hi}});
        const int32_t sys = static_cast<int32_t>(b.insert().id);
        EXPECT_EQ(homeSystemSuitsRace(SystemId(sys), RaceId(static_cast<int32_t>(race))), k.terrans) << k.what;
        EXPECT_EQ(homeSystemSuitsRace(SystemId(sys), RaceId(static_cast<int32_t>(stRace))), k.ice) << k.what;
    }
}

TEST_F(HomeWorldTest, AnUnsuitableSystemIsRemovedAndMadeAgainUnlessKept) {
    const int32_t race = static_cast<int32_t>(build::race(db(), gameID).title("Terrans").set("HI5", 1).insert());
    std::vector<std::vector<std::string>> made = {{"G"}, {"Ast"}, {"T"}};
    std::vector<int32_t> ids;
    auto once = [&]() -> int32_t {
        int32_t id = 0;
        EXPECT_TRUE(runAction("save", [&] {
            auto b = build::system(db(), gameID);
            for (const std::string& t : made[ids.size()]) b.planet(t, {{"HabIndex", 5}});
            id = static_cast<int32_t>(b.insert().id);
        }));
        ids.push_back(id);
        return id;
    };
    // The window's question: the answers scripted, the questions kept.
    std::vector<bool> answers;
    std::vector<std::string> asked;
    auto ask = [&](const std::string& q) {
        asked.push_back(q);
        const bool a = !answers.empty() && answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return a;
    };
    // Generate again twice: the first two systems go, the third (with its T world) is kept unasked.
    answers = {true, true};
    const int32_t kept = generateSuitableHomeSystem(test::spaceMaster(), RaceId(race), once, ask);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(kept, ids[2]);
    EXPECT_EQ(count("select count(*) from System"), 1);
    EXPECT_EQ(count("select count(*) from Planet"), 1);
    EXPECT_EQ(asked, (std::vector<std::string>{kNoHomeWorldQuestion, kNoHomeWorldQuestion}));
    // No keeps the unsuitable system; a window closed without a system gives 0 and asks nothing.
    asked.clear();
    ids.clear();
    answers = {false};
    const int32_t unsuitable = generateSuitableHomeSystem(test::spaceMaster(), RaceId(race), once, ask);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(unsuitable, ids[0]);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(count("select count(*) from System"), 2);
    asked.clear();
    EXPECT_EQ(generateSuitableHomeSystem(test::spaceMaster(), RaceId(race), [] { return 0; }, ask), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(dlg.shown.empty());
}

}  // namespace
}  // namespace vt::test

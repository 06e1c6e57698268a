// The race window's New with a generated home system: the home-system run through the chooser,
// the name kept, and giving the system up.
#include "core/action.h"
#include "core/passwords.h"
#include "core/services.h"
#include "gen_support.h"
#include "races/race.h"
#include "universe/homesystem.h"

namespace vt::test {
namespace {

class HomeSystemTest : public GenTest {
protected:
    void SetUp() override {
        GenTest::SetUp();
        logon().bSM = false;  // the race window already admitted the user: no password is asked
        logon().MasterPassword = HashPassword("master");
        switches().bUse1024 = true;
        services().generateHomeSystem = [this] { return generateHomeSystem(&chooser); };
    }
    void TearDown() override {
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
};

TEST_F(HomeSystemTest, NewRaceGetsAControlledRunSavedUnderTheNameTyped) {
    chooser.select(option::SystemType, 4);  // single star
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::Yes};  // player race, generate, full survey
    dlg.inputs = {std::string("Sol")};
    NewRaceResult r = newRace();

    ASSERT_TRUE(r.systemGenerated);
    EXPECT_TRUE(dlg.passwords.empty());
    for (const auto& s : dlg.shown) EXPECT_NE(s.kind, "password");
    ASSERT_FALSE(chooser.asked.empty());
    EXPECT_EQ(chooser.asked.front().sOptionCaption, "Select system number");
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(r.RaceID)}), r.SystemID);
    EXPECT_EQ(count("select SystemTypeID from System where SystemID = ?", {Variant(r.SystemID)}), 4);
    auto rs = db().openRecordset("select Name, HWPoints, DetailedPoints from RaceSysSurvey where RaceID = ? and "
                                 "SystemID = ?",
                                 {Variant(r.RaceID), Variant(r.SystemID)}, RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["Name"].toText(), "Sol");
    EXPECT_EQ(rs["HWPoints"].toLong(), 50);
    EXPECT_EQ(rs["DetailedPoints"].toLong(), 200);
    // The name box offered the default name; Save reminded of the tolerances.
    const Shown* input = nullptr;
    for (const auto& s : dlg.shown)
        if (s.kind == "input") input = &s;
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->text, kEnterSystemName);
    EXPECT_TRUE(dlg.sawText(kHomeSystemReminder));
    // A home system has no natives of its own: its worlds wait for the race.
    EXPECT_EQ(count("select count(*) from Planet p join Star s on s.StarID = p.StarID where s.SystemID = ? and "
                    "(p.RaceID <> 0 or p.Population <> 0)",
                    {Variant(r.SystemID)}),
              0);
    EXPECT_FALSE(windowValues().bNewRaceHomeSystem);
}

TEST_F(HomeSystemTest, EmptyNameIsRefusedAndCancellingTheNameGivesTheSystemUp) {
    dlg.answers = {Answer::Yes, Answer::Yes, Answer::No,  // player race, generate, no full survey
                   Answer::No,                             // cancel the system? No: the name again
                   Answer::Yes};                           // cancel the system? Yes
    dlg.inputs = {std::string(""), std::nullopt, std::nullopt};
    NewRaceResult r = newRace();

    EXPECT_FALSE(r.systemGenerated);
    EXPECT_EQ(count("select SystemID from Race where RaceID = ?", {Variant(r.RaceID)}), 0);
    EXPECT_TRUE(dlg.sawText(kEnterSystemName));
    int cancelQuestions = 0;
    for (const auto& s : dlg.shown) cancelQuestions += s.text == kCancelQuestion;
    EXPECT_EQ(cancelQuestions, 2);
    for (const char* table : {"System", "Star", "Planet", "Moon", "WarpPoint", "RaceSysSurvey", "RaceWPSurvey"})
        EXPECT_EQ(count(std::string("select count(*) from ") + table), 0) << table;
    EXPECT_TRUE(dlg.inputs.empty());
}

TEST_F(HomeSystemTest, OutsideHomeSystemModeNothingRuns) {
    SystemGenerator g;
    EXPECT_EQ(runHomeSystem(g), 0);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(count("select count(*) from System"), 0);
}

}  // namespace
}  // namespace vt::test

// The application switches: App row, ticks, closing the system window and the music player.
#include <QAction>
#include <QMenuBar>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "core/state.h"
#include "core/switches.h"
#include "core/ui/MDI.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {
namespace {

struct RecordingPlayer : MusicPlayer {
    std::vector<std::string> calls;
    void play(const std::string& f) override { calls.push_back("play " + f); }
    void stop() override { calls.push_back("stop"); }
};

class SwitchesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        setMusicPlayer(&player);
    }
    void TearDown() override {
        setMusicPlayer(nullptr);
        resetStateForStartUp();
        DbTest::TearDown();
    }
    bool column(const char* c) { return db().scalar(std::string("select ") + c + " from App").toBool(); }
    RecordingPlayer player;
};

TEST_F(SwitchesTest, LoadedFromAppAndFlippedIntoIt) {
    db().execute("update App set Use1024 = 1, SoundOn = 0, MusicOn = 0, AllSensors = 1");
    loadSwitches();
    EXPECT_TRUE(switches().bUse1024);
    EXPECT_FALSE(switches().bSoundOn);
    EXPECT_FALSE(switches().bMusicOn);
    EXPECT_TRUE(switches().bAllSensors);

    EXPECT_TRUE(flipSwitch(SwitchKind::SoundOn));
    EXPECT_TRUE(column("SoundOn"));
    EXPECT_FALSE(flipSwitch(SwitchKind::Use1024));
    EXPECT_FALSE(column("Use1024"));
    EXPECT_FALSE(switches().bUse1024);
    // What a new run reads back.
    resetStateForStartUp();
    loadSwitches();
    EXPECT_TRUE(switches().bSoundOn);
    EXPECT_FALSE(switches().bUse1024);
}

TEST_F(SwitchesTest, MissingAppRowIsAnErrorNotASilentFlip) {
    db().execute("delete from App");
    loadSwitches();
    EXPECT_FALSE(switches().bMusicOn);
    EXPECT_THROW(flipSwitch(SwitchKind::MusicOn), VtError);
    EXPECT_FALSE(switches().bMusicOn);
}

TEST_F(SwitchesTest, MusicFollowsTheDefaultRacesTune) {
    // No default race: the switch and column change, nothing plays.
    EXPECT_TRUE(flipSwitch(SwitchKind::MusicOn));
    EXPECT_TRUE(column("MusicOn"));
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(flipSwitch(SwitchKind::MusicOn));
    EXPECT_EQ(player.calls, std::vector<std::string>{"stop"});

    // The tune is found in the Music folder whatever the case of the stored name.
    const auto before = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "Music");
    std::ofstream(dir / "Music" / "March.mp3") << "tune";
    std::filesystem::current_path(dir);
    player.calls.clear();
    setLoggedOnRace(RaceId(insert("Race", {{"RaceTitle", "Kethrin"}, {"ThemeTune", "march.mp3"}})));
    flipSwitch(SwitchKind::MusicOn);
    std::filesystem::current_path(before);
    ASSERT_EQ(player.calls.size(), 1u);
    EXPECT_NE(player.calls[0].find("Music"), std::string::npos);
    EXPECT_NE(player.calls[0].find("March.mp3"), std::string::npos);
    flipSwitch(SwitchKind::MusicOn);

    player.calls.clear();
    db().execute("update Race set ThemeTune = 'blank'");
    flipSwitch(SwitchKind::MusicOn);
    flipSwitch(SwitchKind::MusicOn);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"stop", "stop"}));
}

TEST_F(SwitchesTest, MenuFlipTicksAndClosesTheSystemWindow) {
    ui::MDI mdi;
    for (SwitchKind k : {SwitchKind::Use1024, SwitchKind::SoundOn, SwitchKind::MusicOn, SwitchKind::AllSensors}) {
        if (!mdi.findChild<QAction*>(ui::switchActionName(k))) {
            auto* a = mdi.menuBar()->addAction(ui::switchActionName(k));
            a->setObjectName(ui::switchActionName(k));
        }
    }
    ui::syncSwitchTicks();
    auto* a1024 = mdi.findChild<QAction*>("mnu1024");
    EXPECT_FALSE(a1024->isChecked());

    for (const char* name : {"frmSystem1024", "frmSystem"}) {
        auto* sys = new QWidget;
        sys->setObjectName(name);
        sys->setAttribute(Qt::WA_DeleteOnClose);
        ui::formLoad(sys, false);
        ui::flipSwitchCommand(name == std::string("frmSystem1024") ? SwitchKind::Use1024 : SwitchKind::AllSensors);
        EXPECT_FALSE(ui::CheckForForm(name));
    }
    EXPECT_TRUE(a1024->isChecked());
    EXPECT_TRUE(mdi.findChild<QAction*>("mnuSensors")->isChecked());
    EXPECT_TRUE(column("Use1024"));
    EXPECT_TRUE(column("AllSensors"));

    ui::flipSwitchCommand(SwitchKind::Use1024);
    EXPECT_FALSE(a1024->isChecked());
    EXPECT_FALSE(column("Use1024"));
}

}  // namespace
}  // namespace vt::test

// ---- The music window on any machine ----

#include <QMediaPlayer>

#include "core/ui/frmMusic.h"

namespace vt::test {
namespace {

// Run also with the GStreamer plugin folders pointing at an empty folder: then there is no
// player and the tune is silent, and nothing crashes.
TEST(MusicWindow, PlaysWhereItCanAndIsSilentElsewhere) {
    auto* w = new ui::frmMusic();
    EXPECT_TRUE(ui::CheckForForm("frmMusic"));
    w->play("Music/none.mid");
    EXPECT_EQ(w->fileName(), "Music/none.mid");
    EXPECT_EQ(w->mpTune() != nullptr, ui::frmMusic::backendUsable());
    if (w->mpTune()) {
        EXPECT_TRUE(w->mpTune()->source().toString().endsWith("Music/none.mid"));
    }
    w->stop();
    w->close();
    EXPECT_FALSE(ui::CheckForForm("frmMusic"));
}

}  // namespace
}  // namespace vt::test

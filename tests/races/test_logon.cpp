// Logging on as a race through the Select Race window, the window as a race picker, the race
// window's Default button and the "Include on 'Select Race' window." box.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "core/loggedon.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/session.h"
#include "core/state.h"
#include "core/switches.h"
#include "core/ui/shell.h"
#include "core/ui/windowregistry.h"
#include "core/windows.h"
#include "races/logon.h"
#include "races/ui/frmSelectRace.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"
#include "support/access.h"
#include "core/action.h"

namespace vt::test {
namespace {

struct FakePlayer : MusicPlayer {
    std::vector<std::string> calls;
    void play(const std::string& file) override { calls.push_back("play " + file); }
    void stop() override { calls.push_back("stop"); }
};

class LogOnTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        gameID = build::game(db()).name("Orion Reach").turn(3).impulse(2).insert();
        setCurrentGameId(GameId(gameID));
        otherGame = build::game(db()).name("Elsewhere").insert();
        alpha = race("Alpha League", "Secret");  // clear text from an old database
        beta = race("Beta Hegemony", HashPassword("hidden"));
        race("Gamma Drift", "", 0);           // not offered
        race("Delta Union", "", 1, 1);        // a Default row
        race("Epsilon", "", 1, 0, otherGame);
    }
    void TearDown() override {
        setMusicPlayer(nullptr);
        resetStateForStartUp();
        DbTest::TearDown();
    }
    long long race(const std::string& title, const std::string& password, int selectRace = 1, int dflt = 0,
                   long long gid = 0) {
        return build::race(db(), gid ? gid : gameID)
            .title(title)
            .password(password)
            .selectable(selectRace != 0)
            .isDefault(dflt != 0)
            .insert();
    }
    std::string password(long long id) { return db().scalar("select Password from Race where RaceID = ?", {Variant(id)}).toTextOr(""); }

    std::unique_ptr<ui::frmSelectRace> open(long long pickRaceID = 0) {
        return std::make_unique<ui::frmSelectRace>(RaceId(pickRaceID));
    }
    static QStringList titles(ui::frmSelectRace& f) {
        QStringList out;
        auto* l = child<QListWidget>(f, "lstRace");
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    static void choose(ui::frmSelectRace& f, const QString& title, const QString& typed) {
        auto* l = child<QListWidget>(f, "lstRace");
        l->setCurrentItem(l->findItems(title, Qt::MatchExactly).value(0));
        child<QLineEdit>(f, "txtPassword")->setText(typed);
        child<QPushButton>(f, "cmdSelect")->click();
    }

    long long gameID = 0, otherGame = 0, alpha = 0, beta = 0;
};

TEST_F(LogOnTest, ListOffersOnlySelectableRacesOfTheGameInTitleOrder) {
    auto f = open();
    EXPECT_FALSE(f->isPicker());
    EXPECT_EQ(titles(*f), QStringList({"Alpha League", "Beta Hegemony"}));
    EXPECT_EQ(child<QListWidget>(*f, "lstRace")->currentRow(), 0);
    EXPECT_TRUE(child<QPushButton>(*f, "cmdSelect")->isDefault());
    EXPECT_EQ(f->windowTitle(), "Select Race");
    // With a race logged on, that race is the one chosen: Select keeps it.
    setLoggedOnRace(RaceId(beta));
    auto again = open();
    EXPECT_EQ(child<QListWidget>(*again, "lstRace")->currentItem()->text(), "Beta Hegemony");
}

TEST_F(LogOnTest, ClearTextPasswordIsRehashedAndCaptionNamesTheRace) {
    // A one-race window closes on log-on; another window stays.
    QWidget map;
    map.setObjectName("frmAltMap");
    ui::formLoad(&map, false);
    map.show();
    QWidget fleets;
    fleets.setObjectName("frmFleets");
    ui::formLoad(&fleets, false);
    fleets.show();

    auto f = open();
    f->show();
    choose(*f, "Alpha League", "Secret");

    EXPECT_EQ(loggedOnRace(), RaceId(alpha));
    EXPECT_EQ(loggedOnRaceTitle(), "Alpha League");
    EXPECT_TRUE(IsPasswordHash(password(alpha)));
    EXPECT_TRUE(VerifyPassword("Secret", password(alpha)));
    EXPECT_EQ(currentCaption(), "Orion Reach  Turn 3 Impulse 2   Alpha League");
    EXPECT_EQ(currentCaption(), MDICaptionText());
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(ui::CheckForForm("frmAltMap"));
    EXPECT_TRUE(ui::CheckForForm("frmFleets"));
    EXPECT_TRUE(dlg.messages().empty());
    ui::formUnload(&fleets, false);

    // The same password works again against the hash.
    resetStateForStartUp();
    setCurrentGameId(GameId(gameID));
    auto again = open();
    choose(*again, "Alpha League", "Secret");
    EXPECT_EQ(loggedOnRace(), RaceId(alpha));
}

TEST_F(LogOnTest, WrongPasswordRefusesAndChangesNothing) {
    setLoggedOnRace(RaceId(beta));
    setLoggedOnRaceTitle("Beta Hegemony");
    auto f = open();
    f->show();
    for (const char* typed : {"secret", "", "Secret "}) {
        dlg.clear();
        choose(*f, "Alpha League", typed);
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{"Incorrect Password"}) << typed;
    }
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(titles(*f).size(), 2);
    EXPECT_EQ(loggedOnRace(), RaceId(beta));
    EXPECT_EQ(password(alpha), "Secret");
    // The refused text is left selected: typed again, the password replaces it and gets in.
    auto* box = child<QLineEdit>(*f, "txtPassword");
    EXPECT_EQ(box->selectedText(), "Secret ");
    box->insert("Secret");
    child<QPushButton>(*f, "cmdSelect")->click();
    EXPECT_EQ(loggedOnRace(), RaceId(alpha));
}

TEST_F(LogOnTest, EmptyPasswordOnlyForARaceWithout) {
    long long open_ = race("Aardvark Free", "");
    auto f = open();
    choose(*f, "Aardvark Free", "");
    EXPECT_EQ(loggedOnRace(), RaceId(open_));
}

TEST_F(LogOnTest, SpaceMasterLogsOnWithoutPasswordAndStaysSpaceMaster) {
    setSpaceMasterMode(true);
    auto f = open();
    choose(*f, "Beta Hegemony", "anything");
    EXPECT_EQ(loggedOnRace(), RaceId(beta));
    EXPECT_TRUE(spaceMasterMode());
    EXPECT_EQ(currentCaption(), "Orion Reach  Turn 3 Impulse 2   Beta Hegemony (SM)");
}

TEST_F(LogOnTest, LogOnPlaysTuneOnlyWithMusicOn) {
    FakePlayer player;
    setMusicPlayer(&player);
    db().execute("update Race set ThemeTune = 'blank' where RaceID = ?", {Variant(beta)});
    setSpaceMasterMode(true);
    choose(*open(), "Beta Hegemony", "");
    EXPECT_TRUE(player.calls.empty());
    switches().bMusicOn = true;
    choose(*open(), "Beta Hegemony", "");
    EXPECT_EQ(player.calls, std::vector<std::string>{"stop"});
}

TEST_F(LogOnTest, PickerLeavesOutTheHandedOverRaceAndReturnsThePick) {
    auto f = open(alpha);
    EXPECT_TRUE(f->isPicker());
    EXPECT_TRUE(child<QLineEdit>(*f, "txtPassword")->isHidden());
    EXPECT_TRUE(child<QLabel>(*f, "Label1")->isHidden());
    EXPECT_EQ(titles(*f), QStringList({"Beta Hegemony"}));
    child<QPushButton>(*f, "cmdSelect")->click();
    EXPECT_EQ(f->pickedRaceID(), RaceId(beta));
    EXPECT_EQ(loggedOnRace(), RaceId());
    EXPECT_TRUE(dlg.shown.empty());  // no password asked
}

TEST_F(LogOnTest, PickerWithNothingToOfferCancelsToZero) {
    db().execute("update Race set SelectRace = 0 where RaceID = ?", {Variant(beta)});
    auto f = open(alpha);
    f->show();
    EXPECT_TRUE(f->listEmpty());
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"No races have been created"});
    EXPECT_FALSE(child<QPushButton>(*f, "cmdSelect")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*f, "cmdCancel")->isDefault());
    f->close();  // the close box counts as Cancel
    EXPECT_EQ(f->pickedRaceID(), RaceId());
}

TEST_F(LogOnTest, PickRaceShowsThePickerModallyAndHandsBackTheChoice) {
    ui::showSelectRace();  // an open log-on window gives way to the picker
    ASSERT_TRUE(ui::CheckForForm("frmSelectRace"));
    auto clickIn = [](const char* button) {
        QTimer::singleShot(0, [button] {
            auto* f = qobject_cast<ui::frmSelectRace*>(ui::findForm("frmSelectRace"));
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->isPicker());
            EXPECT_TRUE(f->isModal());
            f->findChild<QPushButton*>(button)->click();
        });
    };
    clickIn("cmdSelect");
    EXPECT_EQ(ui::pickRace(RaceId(alpha)), RaceId(beta));
    clickIn("cmdCancel");
    EXPECT_EQ(ui::pickRace(RaceId(alpha)), RaceId());
    EXPECT_FALSE(ui::CheckForForm("frmSelectRace"));
    EXPECT_EQ(loggedOnRace(), RaceId());
}

TEST_F(LogOnTest, CancelLeavesLogOnStateAlone) {
    setLoggedOnRace(RaceId(beta));
    auto f = open();
    f->show();
    child<QPushButton>(*f, "cmdCancel")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(loggedOnRace(), RaceId(beta));
    EXPECT_FALSE(ui::CheckForForm("frmSelectRace"));
}

// A password typed as the window opens goes into the password box, not into the list (where its
// letters would pick another race); Up and Down from the box still move through the races.
TEST_F(LogOnTest, TypingOnOpeningFillsThePasswordAndArrowsPickTheRace) {
    auto f = open();
    f->show();
    QApplication::setActiveWindow(f.get());
    QApplication::processEvents();
    auto* list = child<QListWidget>(*f, "lstRace");
    auto* box = child<QLineEdit>(*f, "txtPassword");
    ASSERT_EQ(f->focusWidget(), box);
    QTest::keyClicks(f->focusWidget(), "beta");
    EXPECT_EQ(box->text(), "beta");
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(list->currentItem()->text(), "Beta Hegemony");
    EXPECT_EQ(f->focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(child<QLabel>(*f, "Label1")->buddy(), box);
}

TEST_F(LogOnTest, ApostropheIsDiscarded) {
    auto f = open();
    auto* box = child<QLineEdit>(*f, "txtPassword");
    box->setFocus();
    QTest::keyClicks(box, "ab'c");
    EXPECT_EQ(box->text(), "abc");
}

TEST_F(LogOnTest, DefaultButtonChecksAccessOnTheAction) {
    // The race window let the user in to Beta with its password.
    dlg.passwords = {"hidden"};
    const RaceAccess toBeta = askRaceAccess(RaceId(static_cast<int32_t>(beta)));
    EXPECT_TRUE(MakeDefaultRace(toBeta, RaceId(beta), "Beta Hegemony"));
    EXPECT_EQ(loggedOnRace().value(), beta);
    EXPECT_EQ(currentCaption(), "Orion Reach  Turn 3 Impulse 2   Beta Hegemony");
    // Beta's access does not cover Alpha: refused, nothing asked, nothing changed.
    dlg.clear();
    EXPECT_FALSE(runAction("cmdDefault", [&] { MakeDefaultRace(toBeta, RaceId(alpha), "Alpha League"); }));
    EXPECT_EQ(loggedOnRace().value(), beta);
    EXPECT_FALSE(dlg.sawText("Please Enter Race Password"));
    EXPECT_TRUE(dlg.sawText(kRaceNotCovered));
    dlg.passwords = {"Secret"};
    EXPECT_TRUE(MakeDefaultRace(askRaceAccess(RaceId(static_cast<int32_t>(alpha))), RaceId(alpha), "Alpha League"));
    EXPECT_EQ(loggedOnRace().value(), alpha);
    EXPECT_FALSE(MakeDefaultRace(toBeta, RaceId(0), ""));
}

TEST_F(LogOnTest, SelectRaceBoxWritesAtOnce) {
    const RaceAccess toAlpha = playerOf(alpha);
    auto tick = [](const RaceAccess& x, int32_t race, bool on) {
        SetSelectRace c{x, RaceId(race), on};
        return run(c);
    };
    EXPECT_TRUE(tick(toAlpha, alpha, false).done);
    EXPECT_EQ(db().scalar("select SelectRace from Race where RaceID = ?", {Variant(alpha)}).toLong(), 0);
    EXPECT_TRUE(tick(toAlpha, alpha, true).done);
    EXPECT_EQ(db().scalar("select SelectRace from Race where RaceID = ?", {Variant(alpha)}).toLong(), 1);
    // Without access to the race nothing is written.
    EXPECT_EQ(tick(toAlpha, beta, false).refusal, kRaceNotCovered);
    EXPECT_EQ(db().scalar("select SelectRace from Race where RaceID = ?", {Variant(beta)}).toLong(), 1);
    EXPECT_EQ(tick(spaceMaster(), 9999, true).refusal, "ERROR: No Record");
}

TEST_F(LogOnTest, ThemeTuneIsLookedUpInTheMusicFolderOnly) {
    FakePlayer player;
    setMusicPlayer(&player);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "Music");
    { std::ofstream(dir / "Music" / "March.mp3") << "x"; }
    { std::ofstream(dir / "Outside.mp3") << "x"; }
    std::filesystem::current_path(dir);
    struct Case { const char* stored; std::string expect; };
    const Case cases[] = {
        {"march.MP3", "play"},            // letter case of the stored name does not matter
        {"C:\\Old\\Music\\March.mp3", "play"},  // a stored path counts only by its file name
        {"../Outside.mp3", "stop"},        // never outside the folder
        {"blank", "stop"},
        {"", "stop"},
        {"Gone.mp3", "stop"},
    };
    for (const auto& c : cases) {
        player.calls.clear();
        db().execute("update Race set ThemeTune = ? where RaceID = ?", {Variant(c.stored), Variant(alpha)});
        PlayRaceTune(RaceId(alpha));
        ASSERT_EQ(player.calls.size(), 1u) << c.stored;
        EXPECT_EQ(player.calls[0].substr(0, 4), c.expect) << c.stored;
        if (c.expect == "play") {
            EXPECT_NE(player.calls[0].find("March.mp3"), std::string::npos);
        }
    }
    player.calls.clear();
    PlayRaceTune(RaceId(9999));  // no row: the player is left alone
    EXPECT_TRUE(player.calls.empty());
    std::filesystem::current_path(cwd);
}

TEST_F(LogOnTest, InstallingThePickerEnablesTheShellEntry) {
    services().showRacePicker = [] { ui::showSelectRace(); };  // as the program fills it
    EXPECT_TRUE(ui::racePickerAvailable());
    ui::selectDefaultRace();
    QWidget* w = ui::findForm("frmSelectRace");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Nothing else takes keys while it is open (a hot key would act for the old race).
    EXPECT_TRUE(static_cast<ui::frmSelectRace*>(w)->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), w);
    ui::UnloadFormByName("frmSelectRace");
    EXPECT_FALSE(ui::CheckForForm("frmSelectRace"));
}

TEST_F(LogOnTest, LongestTitlesShowInFull) {
    const QString title = QString::fromStdString(std::string(40, 'W'));
    race(title.toStdString(), "");
    race("Mmmmmmmmmm Wwwwwwwwww Mmmmmmmmmm Wwwwwwww", "");
    auto f = open();
    f->show();
    auto* l = child<QListWidget>(*f, "lstRace");
    for (int i = 0; i < l->count(); ++i)
        EXPECT_GE(l->viewport()->width(), l->fontMetrics().horizontalAdvance(l->item(i)->text()))
            << l->item(i)->text().toStdString();
}

}  // namespace
}  // namespace vt::test

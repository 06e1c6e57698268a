// Window positions per game, the registry of loaded windows and the main caption.
#include <QDialog>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/statereset.h"
#include "core/windows.h"
#include "core/ui/registeredwindow.h"
#include "core/ui/windowregistry.h"
#include "support/fixture.h"
#include "support/logon.h"

namespace vt::test {
namespace {

class WindowsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        resetStateForStartUp();
        gameA = insert("Game", {{"GameName", "Alpha"}, {"GameTurn", 12}, {"GameImpulse", 3}});
        gameB = insert("Game", {{"GameName", "Beta"}});
        game().nGameID = GameId(gameA);
        game().nGameImpulse = 3;
    }
    void TearDown() override {
        resetStateForStartUp();
        DbTest::TearDown();
    }
    int rows(const std::string& form) {
        return db().scalar("select count(*) from WindowPosition where FormName = ?", {Variant(form)}).toLong();
    }
    long long gameA = 0, gameB = 0;
};

TEST_F(WindowsTest, PositionsAreStoredPerGameAndClamped) {
    long l = -1, t = -1;
    SaveWindowPosition("frmFleets", 1200, 900);
    EXPECT_EQ(rows("frmFleets"), 1);
    // Not recalled while the game does not remember positions, but still stored.
    EXPECT_FALSE(GetWindowPosition("frmFleets", l, t));
    game().bRememberPosition = true;
    ASSERT_TRUE(GetWindowPosition("frmFleets", l, t));
    EXPECT_EQ(l, 1200);
    EXPECT_EQ(t, 900);

    SaveWindowPosition("frmFleets", 20001, 50);  // off the screen: the old place stays
    SaveWindowPosition("frmFleets", -300, -15);
    EXPECT_EQ(rows("frmFleets"), 1);
    ASSERT_TRUE(GetWindowPosition("frmFleets", l, t));
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);

    SaveWindowPosition("frmShip", 20001, 50);
    EXPECT_EQ(rows("frmShip"), 0);

    game().nGameID = GameId(gameB);
    EXPECT_FALSE(GetWindowPosition("frmFleets", l, t));
    SaveWindowPosition("frmFleets", 30, 40);
    EXPECT_EQ(rows("frmFleets"), 2);
    game().nGameID = GameId(gameA);
    ASSERT_TRUE(GetWindowPosition("frmFleets", l, t));
    EXPECT_EQ(l, 0);
}

// A window that closes over a game another program restored or replaced under this copy writes
// no place into it: not into the restored file, nor into the one replaced.
TEST_F(WindowsTest, NoPlaceIsWrittenIntoAGameRestoredOrReplacedUnderIt) {
    SaveWindowPosition("frmFleets", 10, 20);
    const long long written = db().rowWrites("WindowPosition");
    ASSERT_GT(written, 0);
    {
        auto restorer = db().openAgain();
        restorer->markRestored();
    }
    SaveWindowPosition("frmFleets", 100, 200);
    SaveWindowPosition("frmShip", 100, 200);
    EXPECT_EQ(db().rowWrites("WindowPosition"), written) << "a place was written into the restored game";

    const std::string path = db().path();
    std::filesystem::copy_file(path, path + ".other");
    std::filesystem::rename(path + ".other", path);
    ASSERT_TRUE(db().replacedUnderIt());
    SaveWindowPosition("frmMDI", 100, 200);
    EXPECT_EQ(db().rowWrites("WindowPosition"), written) << "a place was written into the replaced game";
}

TEST_F(WindowsTest, CheckForSystemsLooksAtTheCurrentGameOnly) {
    EXPECT_FALSE(CheckForSystems());
    insert("System", {{"GameID", Variant(static_cast<long>(gameB))}});
    EXPECT_FALSE(CheckForSystems());
    insert("System", {{"GameID", Variant(static_cast<long>(gameA))}});
    EXPECT_TRUE(CheckForSystems());
}

TEST_F(WindowsTest, CaptionForms) {
    auto race = insert("Race", {{"RaceTitle", "Terran Union"}, {"GameID", Variant(static_cast<long>(gameA))}});
    struct Case {
        long raceID;
        bool sm;
        bool mail;
        int impulse;
        const char* caption;
    } cases[] = {
        {static_cast<long>(race), false, false, 3, "Alpha  Turn 12 Impulse 3   Terran Union"},
        {static_cast<long>(race), true, true, 3, "Alpha  Turn 12 Impulse 3   Terran Union (SM) - You've Got Mail"},
        {static_cast<long>(race), false, false, 7, "Alpha  Turn 12 Impulses Complete   Terran Union"},
        // No default race: no separator left at the end, nor before the Space Master mark.
        {0, false, true, 3, "Alpha  Turn 12 Impulse 3"},
        {0, true, false, 3, "Alpha  Turn 12 Impulse 3 (SM)"},
    };
    for (const auto& c : cases) {
        setLoggedOnRace(RaceId(c.raceID));
        setSpaceMasterMode(c.sm);
        game().nGameImpulse = c.impulse;
        db().execute("update Race set UnreadMessages = ?", {Variant(c.mail)});
        SetMDICaption();
        EXPECT_EQ(currentCaption(), c.caption);
    }
    game().nGameID = GameId();
    setLoggedOnRace({});
    setSpaceMasterMode(false);
    EXPECT_EQ(MDICaptionText(), "");
    setLoadingCaption("Loading System View...");
    EXPECT_EQ(currentCaption(), "Loading System View...");
}

TEST_F(WindowsTest, CaptionWithMissingGameRowIsAnError) {
    game().nGameID = GameId(999);
    EXPECT_THROW(MDICaptionText(), VtError);
}

TEST_F(WindowsTest, RegistryFindsClosesAndRemembers) {
    game().bRememberPosition = true;
    SaveWindowPosition("frmAltMap", 1500, 3000);
    auto* map = new QWidget;
    map->setObjectName("frmAltMap");
    map->setAttribute(Qt::WA_DeleteOnClose);
    // The frame the platform gives a window is learned from the first one framed, so the test
    // does not depend on what earlier tests of the same process showed.
    QDialog probe;
    probe.setObjectName("frmProbe");
    probe.show();
    ui::formLoad(&probe, false);
    ui::formUnload(&probe, false);
    const QPoint frame = probe.geometry().topLeft() - probe.frameGeometry().topLeft();
    probe.hide();
    ui::formLoad(map);
    // Twips to pixels, the frame's corner: before it is framed the window stands below the frame
    // it will get, and once shown its frame stands there.
    EXPECT_EQ(map->pos(), QPoint(100, 200) + frame);
    map->show();
    EXPECT_EQ(map->frameGeometry().topLeft(), QPoint(100, 200));
    auto* other = new QDialog;
    other->setObjectName("frmShip");
    other->setAttribute(Qt::WA_DeleteOnClose);
    ui::formLoad(other);

    EXPECT_TRUE(ui::CheckForForm("frmAltMap"));
    EXPECT_FALSE(ui::CheckForForm("frmaltmap"));  // the name is compared with its case
    EXPECT_EQ(ui::findForm("frmShip"), other);

    // A dialog leaves the registry and stores its place however it ends.
    other->move(30, 45);
    other->reject();
    EXPECT_FALSE(ui::CheckForForm("frmShip"));
    long l = 0, t = 0;
    ASSERT_TRUE(GetWindowPosition("frmShip", l, t));
    EXPECT_EQ(l, 30 * ui::kTwipsPerPixel);
    EXPECT_EQ(t, 45 * ui::kTwipsPerPixel);

    ui::UnloadFormByName("frmAltMap");
    EXPECT_FALSE(ui::CheckForForm("frmAltMap"));
}

}  // namespace
}  // namespace vt::test

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace vt::test {
namespace {

// A window closed and opened again comes back where it was, however often: its place is its
// frame's corner both ways (it crept a title bar lower at each reopening).
TEST_F(WindowsTest, AWindowReopensWhereItWasClosed) {
    game().bRememberPosition = true;
    QPoint first;
    for (int opening = 0; opening < 3; ++opening) {
        QWidget w;
        w.setObjectName("frmReopened");
        w.resize(300, 200);
        ui::formLoad(&w);
        w.show();
        QApplication::processEvents();
        if (opening == 0) first = w.frameGeometry().topLeft();
        EXPECT_EQ(w.frameGeometry().topLeft(), first) << "opening " << opening + 1;
        ui::formUnload(&w);
    }
}

// A registered window leaves the registry as its close is accepted, and stores its place then only
// when it keeps one (formLoad placed it); one loaded centred leaves no place behind.
TEST_F(WindowsTest, ARegisteredWindowStoresItsPlaceOnClosingOnlyWhenItKeepsOne) {
    game().bRememberPosition = true;
    for (const bool keeps : {true, false}) {
        const QString name = keeps ? "frmKeepsPlace" : "frmCentred";
        auto* w = new ui::RegisteredWindow(nullptr, Qt::Window);
        w->setObjectName(name);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(300, 200);
        ui::formLoad(w, keeps);
        w->show();
        QApplication::processEvents();
        ASSERT_TRUE(ui::CheckForForm(name));
        EXPECT_TRUE(w->close());
        EXPECT_FALSE(ui::CheckForForm(name)) << name.toStdString();
        EXPECT_EQ(rows(name.toStdString()), keeps ? 1 : 0) << name.toStdString();
    }
}

// After "Reset Window Positions" every position is 0, 0; a window must still open with its title
// bar on the screen, and a position on a screen that is gone comes back onto one.
TEST_F(WindowsTest, RememberedPlacesKeepTheTitleBarOnAScreen) {
    game().bRememberPosition = true;
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* form;
        long left, top;  // twips
    } cases[] = {{"frmAtOrigin", 0, 0}, {"frmFarAway", 19000 * 15, 15000 * 15}};
    for (const auto& c : cases) {
        db().execute("insert into WindowPosition (FormName, GameID, \"Left\", \"Top\") values (?, ?, ?, ?)",
                     {Variant(c.form), Variant(static_cast<long>(gameA)), Variant(c.left), Variant(c.top)});
        QWidget w;
        w.setObjectName(c.form);
        w.resize(300, 200);
        ui::formLoad(&w);
        w.show();
        EXPECT_TRUE(avail.contains(w.frameGeometry().topLeft())) << c.form;
        EXPECT_LT(w.frameGeometry().top() + 10, avail.bottom()) << c.form;  // the title bar shows
        ui::formUnload(&w, false);
    }
}

}  // namespace
}  // namespace vt::test

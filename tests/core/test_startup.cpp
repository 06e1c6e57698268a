// Start-up on a real working folder, the database problems it meets, the information, about and
// music windows, ReopenDatabase and Exit.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "core/context.h"
#include "core/currentgame.h"
#include "core/gamedb.h"
#include "core/loggedon.h"
#include "core/names.h"
#include "core/settings.h"
#include "core/keptmonths.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/switches.h"
#include "core/ui/MDI.h"
#include "core/ui/frmAbout.h"
#include "core/ui/frmCopyright.h"
#include "core/ui/frmMusic.h"
#include "core/ui/shell.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/version.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/shellquote.h"

namespace fs = std::filesystem;

namespace vt::test {
namespace {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        dir = makeTempDir();
        ctx().settings = InstallSettings{};
        ctx().settings.hashIterations = 1000;
        createGameDatabase((dir / "Veltrane.mdb").string(), ctx().settings.databasePassword);
        createReportDatabase((dir / "Report.mdb").string());
        ctx().dialogs = &dlg;
        ctx().game.reset();
        ctx().report.reset();
        resetStateForStartUp();
        fs::current_path(dir);
    }
    void TearDown() override {
        ui::setGameWindowOpener(nullptr);
        ctx().game.reset();
        ctx().report.reset();
        ctx().dialogs = nullptr;
        resetStateForStartUp();
        fs::current_path(home);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes into a closed game database file.
    void editGame(const fs::path& file, const std::string& sql) {
        auto db = Database::open(file.string(), ctx().settings.databasePassword);
        db->execute(sql);
    }
    std::unique_ptr<ui::MDI> start() {
        auto m = std::make_unique<ui::MDI>();
        m->setInformationInterval(0);
        m->startUp();
        return m;
    }
    bool noPasswordShown() const {
        for (const auto& s : dlg.shown)
            if (s.text.find(ctx().settings.databasePassword) != std::string::npos ||
                s.title.find(ctx().settings.databasePassword) != std::string::npos)
                return false;
        return true;
    }

    fs::path home, dir;
    ScriptedDialogs dlg;
};

using Steps = std::vector<std::string>;

TEST_F(StartUpTest, SequenceOnAFreshFolderEndsWithTheNoGameWarning) {
    editGame(dir / "Veltrane.mdb", "update App set Use1024 = 1, SoundOn = 0, MusicOn = 1, AllSensors = 0");
    setSpaceMasterMode(true);  // left over from nothing: start-up clears it
    auto m = start();
    EXPECT_EQ(m->startUpSteps(), (Steps{"position", "report", "gamedb", "numerals", "state", "switches",
                                       "information", "game", "music", "nogame"}));
    ASSERT_TRUE(ctx().game);
    EXPECT_EQ(fs::path(ctx().game->path()).filename(), "Veltrane.mdb");
    EXPECT_EQ(RomanNumerals[4], "IV");
    EXPECT_FALSE(spaceMasterMode());
    EXPECT_TRUE(switches().bUse1024);
    EXPECT_FALSE(switches().bSoundOn);
    EXPECT_TRUE(switches().bMusicOn);
    EXPECT_FALSE(switches().bAllSensors);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{"No Game selected. Please select or create a game. If you do "
                                                       "not it is very likely that VT will suffer errors"});
    EXPECT_TRUE(ui::CheckForForm("frmMusic"));
    EXPECT_FALSE(m->music()->isVisible());
    EXPECT_EQ(m->windowTitle(), "Veltrane Assistant");
}

TEST_F(StartUpTest, SwitchesTickTheirMenuEntries) {
    editGame(dir / "Veltrane.mdb", "update App set Use1024 = 0, SoundOn = 1, MusicOn = 0, AllSensors = 1");
    ui::MDI m;
    for (const char* n : {"mnu1024", "mnuSound", "mnuMusic", "mnuSensors"})
        if (!m.findChild<QAction*>(n)) m.menuBar()->addAction(n)->setObjectName(n);
    m.setInformationInterval(0);
    m.startUp();
    EXPECT_FALSE(m.findChild<QAction*>("mnu1024")->isChecked());
    EXPECT_TRUE(m.findChild<QAction*>("mnuSound")->isChecked());
    EXPECT_FALSE(m.findChild<QAction*>("mnuMusic")->isChecked());
    EXPECT_TRUE(m.findChild<QAction*>("mnuSensors")->isChecked());
}

TEST_F(StartUpTest, GameWindowRunsBeforeMusicAndAGameSilencesTheWarning) {
    Steps seen;
    ui::setGameWindowOpener([&] {
        seen.push_back("game window");
        setCurrentGameId(GameId(1));
    });
    auto m = start();
    EXPECT_EQ(seen, Steps{"game window"});
    EXPECT_TRUE(dlg.messages().empty());
    EXPECT_EQ(m->startUpSteps().back(), "music");
}

TEST_F(StartUpTest, EnvVarNamesTheGameDatabase) {
    fs::create_directories(dir / "elsewhere");
    fs::rename(dir / "Veltrane.mdb", dir / "elsewhere" / "Campaign.mdb");
    auto rep = Database::open("Report.mdb", std::nullopt);
    rep->execute("insert into EnvVar (MainDataPath) values (?)", {Variant((dir / "elsewhere" / "Campaign.mdb").string())});
    rep.reset();
    auto m = start();
    ASSERT_TRUE(ctx().game);
    EXPECT_EQ(fs::path(ctx().game->path()).filename(), "Campaign.mdb");
}

TEST_F(StartUpTest, MissingReportAsksForTheInstallFolder) {
    fs::path work = dir / "work";
    fs::create_directories(work);
    fs::current_path(work);
    dlg.inputs = {dir.string()};
    auto m = start();
    EXPECT_EQ(dlg.shown.front().text, "Report.mdb not found. Please enter path of VT Install directory");
    EXPECT_EQ(fs::current_path(), dir);
    EXPECT_TRUE(ctx().report);
    EXPECT_TRUE(ctx().game);
}

TEST_F(StartUpTest, BadInstallFolderGivesOneClearMessage) {
    fs::path work = dir / "work";
    fs::create_directories(work);
    for (std::optional<std::string> typed : {std::optional<std::string>((dir / "nowhere").string()),
                                             std::optional<std::string>(), std::optional<std::string>("")}) {
        fs::current_path(work);
        dlg.clear();
        dlg.inputs = {typed};
        auto m = start();
        EXPECT_EQ(fs::current_path(), work);
        EXPECT_FALSE(ctx().game);
        auto msgs = dlg.messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_NE(msgs[0].find("Report.mdb"), std::string::npos) << msgs[0];
        EXPECT_FALSE(dlg.sawText("Error")) << msgs[0];
    }
}

TEST_F(StartUpTest, WrongKeyGivesOneMessageAndOffersSelectDatabase) {
    fs::remove(dir / "Veltrane.mdb");
    createGameDatabase((dir / "Veltrane.mdb").string(), "otherkey11");
    fs::create_directories(dir / "good");
    createGameDatabase((dir / "good" / "Veltrane.mdb").string(), ctx().settings.databasePassword);
    editGame(dir / "good" / "Veltrane.mdb", "update App set Use1024 = 0, SoundOn = 0, MusicOn = 0, AllSensors = 1");

    dlg.answers = {Answer::No};
    auto m = start();
    EXPECT_FALSE(ctx().game);
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].kind, "yesNo");
    EXPECT_NE(dlg.shown[0].text.find("Veltrane.mdb"), std::string::npos);
    EXPECT_NE(dlg.shown[0].text.find("database password"), std::string::npos);
    EXPECT_NE(dlg.shown[0].text.find("select another game database"), std::string::npos);
    EXPECT_TRUE(noPasswordShown());
    m.reset();

    // Yes leads to Select Database, which stores the path and reopens.
    dlg.clear();
    resetStateForStartUp();
    dlg.answers = {Answer::Yes};
    dlg.inputs = {(dir / "good" / "Veltrane.mdb").string()};
    m = start();
    ASSERT_TRUE(ctx().game);
    EXPECT_EQ(fs::path(ctx().game->path()), dir / "good" / "Veltrane.mdb");
    EXPECT_EQ(dbReport().scalar("select MainDataPath from EnvVar").toText(), (dir / "good" / "Veltrane.mdb").string());
    EXPECT_EQ(dlg.lastMessage(), kNoGameSelected);
    EXPECT_EQ(fs::current_path(), dir);
    EXPECT_TRUE(noPasswordShown());
    // The switches come from the database chosen, since start-up could read none.
    EXPECT_TRUE(switches().bAllSensors);
    EXPECT_TRUE(m->findChild<QAction*>("mnuSensors")->isChecked());
}

// A game file made by an older program keeps a rollback journal until the program opens it; from
// then on it keeps a write-ahead log, for every connection to it, and a clean close leaves no log.
TEST_F(StartUpTest, AnOlderGameFileGetsTheWriteAheadLogWhenOpened) {
    const std::string file = (dir / "Veltrane.mdb").string(), key = ctx().settings.databasePassword;
    EXPECT_TRUE(Database::open(file, key)->writesAhead()) << "a new game file";
    Database::open(file, key)->execute("PRAGMA journal_mode = DELETE");
    EXPECT_FALSE(Database::open(file, key)->writesAhead());
    ASSERT_EQ(openGameDatabase(file), std::nullopt);
    EXPECT_TRUE(ctx().game->writesAhead());
    EXPECT_TRUE(Database::open(file, key)->writesAhead());
    ctx().game.reset();
    for (const std::string& side : Database::sideFiles(file)) EXPECT_FALSE(fs::exists(side)) << side;
}

// A new installation's settings get a key of its own, owner-only; a folder that already holds a
// game keeps the built-in key, and a game made with it still opens where the settings name
// another key (which then serves that game).
TEST_F(StartUpTest, EachInstallationItsOwnKeyAndOldGamesStillOpen) {
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    const fs::path empty = dir / "empty", old = dir / "old";
    fs::create_directories(empty);
    fs::create_directories(old);
    std::ofstream(old / "Veltrane.mdb") << "";
    InstallSettings::writeDefaultsIfMissing((empty / InstallSettings::kFileName).string());
    InstallSettings::writeDefaultsIfMissing((old / InstallSettings::kFileName).string());
    const InstallSettings fresh = InstallSettings::load((empty / InstallSettings::kFileName).string());
    EXPECT_EQ(fresh.databasePassword.size(), 64u);
    EXPECT_NE(fresh.databasePassword, kBuiltInDatabasePassword);
    EXPECT_EQ(mode(empty / InstallSettings::kFileName), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(InstallSettings::load((old / InstallSettings::kFileName).string()).databasePassword, kBuiltInDatabasePassword);
    fs::remove(empty / InstallSettings::kFileName);
    InstallSettings::writeDefaultsIfMissing((empty / InstallSettings::kFileName).string());
    EXPECT_NE(InstallSettings::load((empty / InstallSettings::kFileName).string()).databasePassword, fresh.databasePassword);

    // The fixture's game is keyed with the built-in key; the installation names its own.
    ASSERT_EQ(ctx().settings.databasePassword, kBuiltInDatabasePassword);
    EXPECT_EQ(mode(dir / "Veltrane.mdb"), fs::perms::owner_read | fs::perms::owner_write);
    ctx().settings.databasePassword = fresh.databasePassword;
    EXPECT_EQ(openGameDatabase((dir / "Veltrane.mdb").string()), std::nullopt);
    ASSERT_TRUE(ctx().game);
    EXPECT_EQ(ctx().settings.databasePassword, kBuiltInDatabasePassword);
    ctx().game.reset();
    // A file of neither key stays refused.
    fs::remove(dir / "Veltrane.mdb");
    createGameDatabase((dir / "Veltrane.mdb").string(), "otherkey11");
    ctx().settings.databasePassword = fresh.databasePassword;
    const auto refused = openGameDatabase((dir / "Veltrane.mdb").string());
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("database password"), std::string::npos) << *refused;
}

TEST_F(StartUpTest, IncompleteOrMissingGameDatabaseIsNamed) {
    editGame(dir / "Veltrane.mdb", "drop table WindowPosition");
    dlg.answers = {Answer::No};
    start();
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_NE(dlg.shown[0].text.find("missing table WindowPosition"), std::string::npos) << dlg.shown[0].text;

    fs::remove(dir / "Veltrane.mdb");
    dlg.clear();
    dlg.answers = {Answer::No};
    start();
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_NE(dlg.shown[0].text.find("Veltrane.mdb\" was not found"), std::string::npos) << dlg.shown[0].text;
}

TEST_F(StartUpTest, StartUpNoticesADamagedPageAfterACleanCloseAndAfterOneThatWasNot) {
    const auto file = dir / "Veltrane.mdb";
    const auto inUse = [&] {
        auto other = Database::open(file.string(), ctx().settings.databasePassword);
        return other->scalar("PRAGMA user_version").toLong();
    };
    // Open marks the file in use; closing marks it closed again.
    start();
    ASSERT_TRUE(ctx().game);
    EXPECT_EQ(inUse(), 1);
    // A month kept beside it, which the message names with the line that puts it back.
    ctx().game->execute("INSERT INTO Game (GameID, GameTurn) VALUES (7, 3)");
    const GameId game(7);
    const int turn = 3;
    months::keep(*ctx().game, game, turn, false, 0);
    ctx().game->setOnClose(nullptr);
    ctx().game.reset();
    EXPECT_EQ(inUse(), 1);
    fs::copy_file(file, dir / "whole.mdb");
    const auto damage = [&] {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
        f.write(std::string(4096, 'x').data(), 4096);
    };
    // A page in the middle is found by the quick check of every start, whether or not the last
    // close was clean (the mark left behind, then taken away).
    for (const bool clean : {false, true}) {
        fs::copy_file(dir / "whole.mdb", file, fs::copy_options::overwrite_existing);
        if (clean) {
            auto db = Database::open(file.string(), ctx().settings.databasePassword);
            db->execute("PRAGMA user_version = 0");
        }
        damage();
        dlg.clear();
        dlg.answers = {Answer::No};
        start();
        EXPECT_FALSE(ctx().game) << clean;
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_NE(dlg.shown[0].text.find("Veltrane.mdb\" is damaged"), std::string::npos) << dlg.shown[0].text;
        EXPECT_EQ(dlg.shown[0].text.find("password"), std::string::npos) << dlg.shown[0].text;
        EXPECT_NE(dlg.shown[0].text.find("vtdb restore '" + fs::current_path().string() + "' --turn " + std::to_string(turn)),
                  std::string::npos)
            << dlg.shown[0].text;
    }
}

// Sets or clears the immutable flag, which makes a file or folder read-only even for root.
bool setImmutable(const fs::path& p, bool on) {
    const std::string cmd = std::string("chattr ") + (on ? "+i" : "-i") + " " + shellQuoted(p.string()) + " 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// Each way the game database can fail to open gets its own message with SQLite's reason; none is
// taken for a wrong password, none shows the error box.
TEST_F(StartUpTest, EachOpeningFailureIsToldApart) {
    const fs::path file = dir / "Veltrane.mdb";
    const auto bytes = fs::file_size(file);
    auto firstMessage = [&]() -> std::string {
        dlg.clear();
        resetStateForStartUp();
        dlg.answers = {Answer::No};
        start();
        EXPECT_FALSE(ctx().game);
        if (dlg.shown.empty()) return "";
        for (const auto& shown : dlg.shown) EXPECT_EQ(shown.text.find("report this error"), std::string::npos) << shown.text;
        return dlg.shown[0].text;
    };
    auto expectTold = [&](const std::string& text, const char* kind, const char* reason) {
        EXPECT_NE(text.find(kind), std::string::npos) << text;
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        EXPECT_EQ(text.find("password"), std::string::npos) << text;
    };

    // Another program holds the write lock beyond the wait.
    {
        auto other = Database::open(file.string(), ctx().settings.databasePassword);
        other->execute("PRAGMA locking_mode = EXCLUSIVE");
        other->execute("BEGIN EXCLUSIVE");
        expectTold(firstMessage(), "Veltrane.mdb\" is in use by another program", "(database is locked)");
        other->execute("COMMIT");
    }
    // Cut off in the middle of a page.
    fs::copy_file(file, dir / "whole.mdb");
    fs::resize_file(file, bytes - 100);
    expectTold(firstMessage(), "Veltrane.mdb\" is damaged", "(it is cut short: it holds ");
    // Something that cannot be read as a file.
    fs::remove(file);
    fs::create_directory(file);
    expectTold(firstMessage(), "Veltrane.mdb\" cannot be read", "(unable to open database file");
    fs::remove(file);
    fs::copy_file(dir / "whole.mdb", file);
    // A wrong password is still called one.
    {
        fs::remove(file);
        createGameDatabase(file.string(), "otherkey11");
        const std::string text = firstMessage();
        EXPECT_NE(text.find("database password"), std::string::npos) << text;
        EXPECT_NE(text.find("(file is encrypted or is not a database)"), std::string::npos) << text;
        fs::remove(file);
        fs::copy_file(dir / "whole.mdb", file);
    }
    // A read-only file, then a read-only folder.
    if (!setImmutable(file, true)) GTEST_SKIP() << "no way to make a file read-only here";
    std::string text = firstMessage();
    setImmutable(file, false);
    // Named by the refused right the system gave.
    expectTold(text, ("Veltrane.mdb\" cannot be written (" + systemErrorText(EPERM) + ")").c_str(), "nothing could be saved");
    ASSERT_TRUE(setImmutable(dir, true));
    text = firstMessage();
    setImmutable(dir, false);
    expectTold(text, "of the game database cannot be written", (std::string("(") + systemErrorText(EPERM) + ")").c_str());
}

TEST_F(StartUpTest, SelectDatabaseCancelledChangesNothing) {
    auto m = start();
    auto before = ctx().game;
    dlg.clear();
    ui::selectDatabase();  // no prepared answer: the dialog is cancelled
    EXPECT_EQ(ctx().game, before);
    EXPECT_EQ(dbReport().scalar("select count(*) from EnvVar").toLong(), 0);
    EXPECT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].text, "Veltrane Database (Veltrane.mdb)");
}

TEST_F(StartUpTest, ReopenDatabaseClosesWindowsAndClearsTheLogOn) {
    auto m = start();
    auto* other = new QWidget;
    other->setObjectName("frmFleets");
    other->setAttribute(Qt::WA_DeleteOnClose);
    ui::formLoad(other, false);
    setSpaceMasterMode(true);
    setLoggedOnRace(RaceId(4));
    setCurrentGameId(GameId(1));
    switches().bSoundOn = true;
    dlg.clear();
    dlg.inputs = {(dir / "Veltrane.mdb").string()};  // the file already in use
    ui::selectDatabase();
    EXPECT_FALSE(ui::CheckForForm("frmFleets"));
    EXPECT_FALSE(ui::CheckForForm("frmMusic"));
    EXPECT_TRUE(ui::CheckForForm("MDI"));
    EXPECT_FALSE(spaceMasterMode());
    EXPECT_EQ(loggedOnRace(), RaceId());
    EXPECT_FALSE(currentGameId());
    EXPECT_TRUE(switches().bSoundOn);
    EXPECT_EQ(dlg.messages(), std::vector<std::string>{kNoGameSelected});
    // The music window comes back when it is used.
    EXPECT_NE(m->music(), nullptr);
    EXPECT_TRUE(ui::CheckForForm("frmMusic"));
}

TEST_F(StartUpTest, ExitAsksAndShutdownClosesEverything) {
    auto m = start();
    m->show();
    dlg.answers = {Answer::No};
    ui::exitProgram();
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(ctx().game);

    auto* other = new QWidget;
    other->setObjectName("frmShip");
    other->setAttribute(Qt::WA_DeleteOnClose);
    ui::formLoad(other, false);
    dlg.answers = {Answer::Yes};
    ui::exitProgram();
    EXPECT_EQ(dlg.lastShown().text, "Are you sure you want to quit?");
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(ui::CheckForForm("frmShip"));
    EXPECT_FALSE(ctx().game);
    EXPECT_EQ(windowFlags().nMenuColourScheme, 1);
}

TEST_F(StartUpTest, TimerAddsDotsToCaptionAndProgress) {
    ui::MDI m;
    QPlainTextEdit progress;
    progress.setPlainText("Movement");
    m.setProgressBox(&progress);
    m.setWindowTitle("Economics");
    m.Timer1()->setInterval(2000);
    m.Timer1_Timer();
    EXPECT_EQ(m.windowTitle(), "Economics .");
    EXPECT_EQ(progress.toPlainText(), "Movement .");
    EXPECT_EQ(progress.textCursor().position(), progress.toPlainText().size());
}

TEST_F(StartUpTest, InformationWindowClosesItselfOnlyAfterStartUp) {
    ui::frmCopyright w(nullptr, 3000);
    EXPECT_EQ(w.windowTitle(), "Veltrane Assistant Information");
    EXPECT_EQ(w.Timer1()->interval(), 3000);
    EXPECT_TRUE(w.findChild<QLineEdit*>("Text2")->text().contains("v7.00"));
    EXPECT_EQ(w.findChild<QLabel*>("lblFolder")->text(), "Game folder: " + QString::fromStdString(std::filesystem::current_path().string()));
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>("Text1")->toPlainText().contains(
        QString::fromStdString(ctx().settings.contactAddress)));
    // The rights notice: the licence the package's copyright file states.
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>("Text1")->toPlainText().contains(QString("(") + kLicense + ")"));
    // Sized for a 1366x768 screen, the title line and the caption are whole.
    ui::fitToScreen(&w, QRect(0, 0, 1366, 728));
    auto* title = w.findChild<QLineEdit*>("Text2");
    EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()) + 4);
    EXPECT_GE(w.width(), QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(w.windowTitle()));
    EXPECT_LE(w.frameGeometry().height(), 728);
    w.show();
    windowValues().bInfoFromMenu = true;
    w.Timer1_Timer();
    EXPECT_TRUE(w.isVisible());
    windowValues().bInfoFromMenu = false;
    w.Timer1_Timer();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(StartUpTest, AboutWindowAndMissingSystemInformation) {
    ui::frmAbout w;
    EXPECT_EQ(w.windowTitle(), "About Veltrane Assistant");
    EXPECT_EQ(w.findChild<QLabel*>("lblVersion")->text(), QString("Version ") + kVersionText);
    EXPECT_EQ(w.findChild<QLabel*>("lblTitle")->text(), "Veltrane Assistant");
    EXPECT_EQ(w.findChild<QLabel*>("lblFolder")->text(), "Game folder: " + QString::fromStdString(std::filesystem::current_path().string()));
    // One address, the package maintainer's, for support and for the designer alike.
    EXPECT_EQ(InstallSettings{}.contactAddress, kContactAddress);
    EXPECT_EQ(InstallSettings{}.designerContact, kContactAddress);
    ctx().settings = InstallSettings{};
    ui::frmAbout fresh;
    EXPECT_TRUE(fresh.findChild<QLabel*>("lblDescription")->text().endsWith(QString("Support: ") + kContactAddress));
    EXPECT_TRUE(fresh.findChild<QLabel*>("lblDisclaimer")->text().endsWith(QString(" - ") + kContactAddress));
    for (std::string cmd : {"", "/no/such/msinfo32"}) {
        dlg.clear();
        ctx().settings.systemInfoCommand = cmd;
        w.findChild<QPushButton*>("cmdSysInfo")->click();
        EXPECT_EQ(dlg.messages(), std::vector<std::string>{"System Information Is Unavailable At This Time"});
    }
}

}  // namespace
}  // namespace vt::test

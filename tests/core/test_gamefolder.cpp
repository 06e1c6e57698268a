// Which folder the program works in at start, and the empty game it makes there.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <filesystem>
#include <fstream>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/db/database.h"
#include "core/gamefolder.h"
#include "core/keptmonths.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ownfolder.h"
#include "core/ui/startfolder.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using namespace vt;

namespace {

class GameFolder : public test::DbTest {};

// The library is set up before its first use, whichever way in comes first: the folder's path
// limit (asked before any game is opened) or a connection. Its count of memory then stays off.
void useTheLibrary() {
    auto db = Database::open(":memory:", std::nullopt, true);
    db->execute("CREATE TABLE t (a)");
    db->execute("INSERT INTO t VALUES (randomblob(5000))");
}

TEST(LibraryStart, FromTheFoldersPathLimit) {
    EXPECT_GT(longestGameFolderPath("Veltrane.mdb"), 0u);
    useTheLibrary();
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
}

TEST(LibraryStart, FromAConnection) {
    useTheLibrary();
    EXPECT_GT(longestGameFolderPath("Veltrane.mdb"), 0u);
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
}

TEST_F(GameFolder, StartsInTheNamedFolderElseAGameHereElseTheDataFolder) {
    const fs::path here = fs::current_path();  // the fixture's folder holds a game
    EXPECT_EQ(ui::startFolder("elsewhere"), here / "elsewhere");
    EXPECT_EQ(ui::startFolder(""), here);
    const fs::path empty = here / "empty";
    fs::create_directories(empty);
    fs::current_path(empty);
    const fs::path data = fs::path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
    EXPECT_FALSE(data.empty());
    EXPECT_EQ(ui::startFolder(""), data);
    fs::current_path(here);
}

TEST_F(GameFolder, MakesAnEmptyGameOnceAndLeavesAGameAlone) {
    const fs::path dir = fs::current_path() / "new" / "game";
    fs::permissions(fs::current_path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const fs::perms here = fs::status(fs::current_path()).permissions();
    EXPECT_EQ(prepareGameFolder(dir), std::nullopt);
    for (const char* f : {"Veltrane.mdb", "Report.mdb", "veltrane.ini"}) EXPECT_TRUE(fs::is_regular_file(dir / f)) << f;
    // The folder above it, made on the way, is the owner's alone too; one that was there is left.
    for (const fs::path& made : {dir, dir.parent_path()})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(fs::current_path()).permissions(), here);
    const auto size = fs::file_size(dir / "Veltrane.mdb");
    std::ofstream(dir / "Veltrane.mdb", std::ios::app) << "x";
    EXPECT_EQ(prepareGameFolder(dir), std::nullopt);
    EXPECT_EQ(fs::file_size(dir / "Veltrane.mdb"), size + 1);  // not made again

    // A file where the folder should be: said, nothing made.
    std::ofstream(fs::current_path() / "plain") << "text";
    const auto problem = prepareGameFolder(fs::current_path() / "plain");
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("cannot be made"), std::string::npos) << *problem;
}

// A folder whose path the database library cannot open every file of is refused where a folder
// is made, chosen or opened, saying why; one of the longest path allowed holds a game whose
// months are kept (the longest file it opens is a kept month's hidden copy, with its journal).
TEST_F(GameFolder, AFolderTooLongForTheDatabaseLibraryIsRefusedSayingSo) {
    const std::size_t most = longestGameFolderPath();
    ASSERT_GT(most, 100u);
    // Parts of at most 40 characters under the working folder, whatever its length: each adds its
    // separator too, so none may be left to add a single character.
    ASSERT_GE(most, fs::current_path().string().size() + 2) << "the working folder is too long for this test: " << fs::current_path();
    const auto folderOf = [&](std::size_t length) {
        fs::path p = fs::current_path();
        while (p.string().size() < length) {
            const std::size_t left = length - p.string().size();
            std::size_t part = std::min<std::size_t>(40, left - 1);
            if (left - part - 1 == 1) --part;
            p /= std::string(part, 'd');
        }
        return p;
    };
    const fs::path longest = folderOf(most);
    ASSERT_EQ(longest.string().size(), most);
    ASSERT_EQ(prepareGameFolder(longest), std::nullopt);
    {
        const InstallSettings s = InstallSettings::load((longest / InstallSettings::kFileName).string());
        auto db = Database::open((longest / "Veltrane.mdb").string(), s.databasePassword);
        const months::Game game = months::gameOf(*db, GameId(1), s.databasePassword);
        EXPECT_TRUE(fs::exists(months::keep(*db, game, 1, false).file));
    }
    const fs::path over = folderOf(most + 1);
    ASSERT_EQ(over.string().size(), most + 1);
    const auto made = prepareGameFolder(over);
    EXPECT_FALSE(fs::exists(over)) << "a folder refused was made";
    fs::create_directories(over);
    std::ofstream(over / "Veltrane.mdb") << std::string(4096, '\0');
    const std::string why = "too long for the database library (" + std::to_string(most + 1) + " characters, at most " + std::to_string(most) + ")";
    const fs::path here = fs::current_path();
    for (const auto& [where, said] : std::vector<std::pair<const char*, std::optional<std::string>>>{
             {"made", made},
             {"chosen", changeWorkingFolder(over.string())},
             {"opened", openGameDatabase((over / "Veltrane.mdb").string())}}) {
        ASSERT_TRUE(said.has_value()) << where;
        EXPECT_NE(said->find(why), std::string::npos) << where << ": " << *said;
        EXPECT_EQ(said->find("report"), std::string::npos) << where << ": " << *said;
    }
    EXPECT_EQ(fs::current_path(), here);
}

unsigned modeOf(const fs::path& p) { return static_cast<unsigned>(fs::symlink_status(p).permissions() & fs::perms::all); }

// The program's folders: made owner-only with every parent made on the way, even under umask 000;
// one already there keeps its mode; a link in a folder's place is refused, naming it, and the
// folder it points to is neither written nor changed.
TEST_F(GameFolder, OwnFoldersAreRealAndOnlyTheOnesMadeAreMadePrivate) {
    const fs::path home = fs::current_path() / "home";
    const mode_t was = ::umask(0);
    EXPECT_EQ(ownFolderProblem(home / ".local" / "share" / "Veltrane Assistant"), std::nullopt);
    ::umask(was);
    for (const fs::path& p : {home, home / ".local", home / ".local" / "share", home / ".local" / "share" / "Veltrane Assistant"})
        EXPECT_EQ(modeOf(p), 0700u) << p;
    fs::create_directory(home / "open");
    fs::permissions(home / "open", static_cast<fs::perms>(0755));
    EXPECT_EQ(ownFolderProblem(home / "open"), std::nullopt);
    EXPECT_EQ(ownFolderProblem(home / "open" / "Months"), std::nullopt);
    EXPECT_EQ(modeOf(home / "open"), 0755u) << "the mode of a folder already there was changed";
    EXPECT_EQ(modeOf(home / "open" / "Months"), 0700u);

    fs::create_directory(home / "target");
    fs::permissions(home / "target", static_cast<fs::perms>(0755));
    fs::create_directory_symlink(home / "target", home / "link");
    std::ofstream(home / "file") << "x";
    struct Case {
        fs::path folder;
        std::string said;
    };
    const std::vector<Case> cases = {
        {home / "link", "'" + (home / "link").string() + "' is a symbolic link"},
        {home / "file", "a file of that name is in its place"},
        {home / "file" / "Months", "is a file, not a folder"},
        {home / std::string(300, 'x'), "too long"},
    };
    for (const Case& c : cases) {
        const auto problem = ownFolderProblem(c.folder);
        ASSERT_TRUE(problem) << c.folder;
        EXPECT_NE(problem->find(c.said), std::string::npos) << *problem;
    }
    EXPECT_TRUE(fs::is_empty(home / "target"));
    EXPECT_EQ(modeOf(home / "target"), 0755u);
    // The data folder is the program's own; a game folder named may be a link to one.
    const auto data = prepareGameFolder(home / "link", true);
    ASSERT_TRUE(data);
    EXPECT_NE(data->find("symbolic link"), std::string::npos) << *data;
    EXPECT_TRUE(fs::is_empty(home / "target"));
    EXPECT_EQ(prepareGameFolder(home / "link"), std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(home / "target" / "Veltrane.mdb"));
    EXPECT_EQ(modeOf(home / "target"), 0755u);
}

// Partial files a killed run left beside the game go at the next start: those of programs no longer
// running, in Months and in Results; a running program's own, whole files and what lies behind a
// link stay.
TEST_F(GameFolder, StrayPartialFilesBesideTheGameGo) {
    const fs::path game = fs::current_path() / "beside" / "Veltrane.mdb";
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
    std::vector<fs::path> go, stay;
    for (const char* folder : {kMonthsFolderName, kResultsFolderName}) {
        const fs::path f = game.parent_path() / folder;
        fs::create_directories(f);
        go.push_back(f / (".game1-turn3-20260101T000000Z-n2.mdb.partial-" + dead));
        go.push_back(f / (".turn3-race4-Kzin.pdf.partial-" + dead));
        stay.push_back(f / (".turn3-race5-Orion.pdf.partial-" + alive));
        stay.push_back(f / "turn3-race4-Kzin.pdf");
    }
    const fs::path behind = fs::current_path() / "behind";
    fs::create_directories(behind);
    stay.push_back(behind / (".turn3-race4-Kzin.pdf.partial-" + dead));
    for (const auto& p : go) std::ofstream(p) << "half";
    for (const auto& p : stay) std::ofstream(p) << "whole";
    removeStrayPartialsBeside(game);
    for (const auto& p : go) EXPECT_FALSE(fs::exists(p)) << p;
    for (const auto& p : stay) EXPECT_TRUE(fs::exists(p)) << p;
    fs::remove_all(game.parent_path() / kResultsFolderName);
    fs::create_directory_symlink(behind, game.parent_path() / kResultsFolderName);
    removeStrayPartialsBeside(game);
    EXPECT_TRUE(fs::exists(stay.back())) << "a partial behind a link was removed";
}

}  // namespace

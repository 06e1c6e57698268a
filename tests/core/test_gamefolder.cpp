// Which folder the program works in at start, and the empty game it makes there.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <filesystem>
#include <fstream>

#include "core/gamefolder.h"
#include "core/ui/startfolder.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using namespace vt;

namespace {

class GameFolder : public test::DbTest {};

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

}  // namespace

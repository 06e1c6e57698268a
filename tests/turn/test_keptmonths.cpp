// Months that can be taken back: the copy kept before a month holds the game as it was, a restore
// gives it back value for value and can itself be undone, a damaged copy is refused, and only the
// newest copies stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/db/database.h"
#include "core/errors.h"
#include "core/keptmonths.h"
#include "core/settings.h"
#include "vtdb/campaign_run.h"
#include "vtdb/dump.h"
#include "vtdb/month_run.h"
#include "vtdb/restore_run.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

namespace {

std::string dumpFile(const fs::path& dir, const fs::path& file) {
    const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
    auto db = Database::open(file.string(), s.databasePassword);
    EXPECT_EQ(tools::integrityCheck(*db), "ok");
    return tools::dumpTables(*db);
}
std::string dumpGame(const fs::path& dir) { return dumpFile(dir, dir / "Veltrane.mdb"); }

class KeptMonths : public ::testing::Test {
protected:
    // One small campaign for the whole suite, copied for each test.
    static void SetUpTestSuite() {
        made_ = new fs::path(fs::temp_directory_path() / ("vt-kept-made-" + std::to_string(::getpid())));
        fs::remove_all(*made_);
        CampaignSize size;
        size.races = 3;
        size.systems = 30;
        size.seed = 5;
        size.fleets = 9;
        size.ships = 40;
        std::string password;
        tools::writeCampaign(*made_ / "game", size, password);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*made_);
        delete made_;
    }
    void SetUp() override {
        root = fs::temp_directory_path() / ("vt-kept-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        dir = root / "game";
        fs::copy(*made_ / "game", dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root); }
    void setKept(int n) { std::ofstream(dir / InstallSettings::kFileName, std::ios::app) << "KeptMonths = " << n << "\n"; }
    std::vector<tools::KeptListing> kept() { return tools::listKeptMonths(dir); }
    int turnOfGame() {
        const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
        auto db = Database::open((dir / "Veltrane.mdb").string(), s.databasePassword);
        return static_cast<int>(db->scalar("SELECT MAX(GameTurn) FROM Game").toLongOr(-1));
    }

    static fs::path* made_;
    fs::path root, dir;
};
fs::path* KeptMonths::made_ = nullptr;

TEST_F(KeptMonths, ARestoreGivesBackTheMonthBeforeAndCanBeUndone) {
    const std::string before = dumpGame(dir);
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const std::string after = dumpGame(dir);
    ASSERT_NE(before, after);

    auto copies = kept();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].copy.turn, turn);
    EXPECT_FALSE(copies[0].copy.beforeRestore);
    EXPECT_EQ(copies[0].damage, "");
    EXPECT_GT(copies[0].copy.bytes, 0u);
    EXPECT_EQ(copies[0].copy.file.parent_path(), dir / months::kFolderName);
    EXPECT_TRUE(dumpFile(dir, copies[0].copy.file) == before) << "the copy is not the game before the month";

    const months::KeptMonth undo = tools::restoreTurn(dir, turn);
    EXPECT_TRUE(undo.beforeRestore);
    EXPECT_EQ(undo.turn, turn + 1);
    EXPECT_TRUE(dumpGame(dir) == before) << "the restored game differs from the game before the month";

    // The game as it stood before the restore is a copy of its own, and restoring it undoes the restore.
    copies = kept();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].copy.file, undo.file);
    EXPECT_TRUE(dumpFile(dir, undo.file) == after);
    tools::restoreTurn(dir, turn + 1);
    EXPECT_TRUE(dumpGame(dir) == after) << "undoing the restore did not give back the month after";
    EXPECT_EQ(kept().size(), 3u);

    // The month runs again from the restored game.
    tools::restoreTurn(dir, turn);
    EXPECT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    EXPECT_TRUE(dumpGame(dir) == after) << "the same month from the restored game differs";
}

TEST_F(KeptMonths, ADamagedCopyIsShownAndRefused) {
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    const std::string after = dumpGame(dir);
    const fs::path copy = kept().at(0).copy.file;
    {
        // A page in the middle of the file overwritten.
        std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(copy) / 2));
        const std::string junk(4096, 'x');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // And a file of a copy's name that is no database at all.
    std::ofstream(copy.parent_path() / ("game" + std::to_string(kept().at(0).copy.gameID) + "-turn7777-20200101T000000Z.mdb")) << "not a database";
    const auto copies = kept();
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& c : copies) EXPECT_NE(c.damage, "") << c.copy.file;
    for (int t : {turn, 7777}) {
        try {
            tools::restoreTurn(dir, t);
            ADD_FAILURE() << "a damaged copy of turn " << t << " was restored";
        } catch (const VtError& e) {
            EXPECT_NE(e.description().find(months::kDamaged), std::string::npos) << e.description();
        }
    }
    EXPECT_TRUE(dumpGame(dir) == after) << "a refused restore changed the game";
    EXPECT_EQ(kept().size(), 2u) << "a refused restore kept a copy";
    EXPECT_THROW(tools::restoreTurn(dir, 999), VtError);
}

TEST_F(KeptMonths, OnlyTheNewestCopiesAreKept) {
    setKept(2);
    const int turn = turnOfGame();
    ASSERT_EQ(tools::runMonthsInFolder(dir, 3, 11).ended, 3);
    const auto copies = kept();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].copy.turn, turn + 2);
    EXPECT_EQ(copies[1].copy.turn, turn + 1);
    // A copy another game's name does not count, nor is it dropped.
    const fs::path other = dir / months::kFolderName / "game999-turn1-20200101T000000Z.mdb";
    fs::copy_file(copies[1].copy.file, other);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    EXPECT_EQ(kept().size(), 2u);
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(KeptMonths, NoCopyWhenTheInstallationKeepsNone) {
    setKept(0);
    ASSERT_EQ(tools::runMonthsInFolder(dir, 1, 11).ended, 1);
    EXPECT_TRUE(kept().empty());
    EXPECT_FALSE(fs::exists(dir / months::kFolderName));
}

}  // namespace

}  // namespace vt::turn::test

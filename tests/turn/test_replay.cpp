// The month of a generated campaign replays exactly: the same file and the same seed give the
// same tables, value for value; and a second month follows from the first.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "core/db/database.h"
#include "core/settings.h"
#include "vtdb/campaign_run.h"
#include "vtdb/dump.h"
#include "vtdb/month_run.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

namespace {

std::string dumpOf(const fs::path& dir) {
    const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
    auto db = Database::open((dir / "Veltrane.mdb").string(), s.databasePassword);
    EXPECT_EQ(tools::integrityCheck(*db), "ok");
    return tools::dumpTables(*db);
}

TEST(MonthReplay, TheSameCampaignAndSeedGiveTheSameMonth) {
    const fs::path root = fs::temp_directory_path() / ("vt-replay-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    CampaignSize size;
    size.races = 3;
    size.systems = 40;
    size.seed = 77;
    size.fleets = 12;
    size.ships = 60;
    std::string password;
    tools::writeCampaign(root / "made", size, password);
    for (const char* copy : {"a", "b"}) fs::copy(root / "made", root / copy, fs::copy_options::recursive);
    const std::string before = dumpOf(root / "a");
    EXPECT_EQ(tools::runMonthsInFolder(root / "a", 1, 4242).ended, 1);
    EXPECT_EQ(tools::runMonthsInFolder(root / "b", 1, 4242).ended, 1);
    const std::string a = dumpOf(root / "a"), b = dumpOf(root / "b");
    EXPECT_NE(a, before);
    EXPECT_TRUE(a == b) << "the two runs of the same month differ";
    // The campaign's own month goes on: the turn after is ended from the saved file.
    EXPECT_EQ(tools::runMonthsInFolder(root / "a", 1, 4243).ended, 1);
    fs::remove_all(root);
}

}  // namespace

}  // namespace vt::turn::test

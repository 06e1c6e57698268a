// Every step of the month has work on the golden month's campaign: its months run without any one
// step of the table leave, after one of them, another game than the months run whole. A step wired to nothing, or
// given nothing to do by the campaign, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/db/database.h"
#include "core/settings.h"
#include "turn/monthtable.h"
#include "vtdb/campaign_run.h"
#include "vtdb/dump.h"
#include "vtdb/month_run.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

namespace {

// The game's tables as a dump, without the record of which step ran last (a step left out is
// missing there by its nature, whatever work it has).
std::string gameOf(const fs::path& dir) {
    const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
    auto db = Database::open((dir / "Veltrane.mdb").string(), s.databasePassword);
    std::string out;
    bool keep = true;
    const std::string all = tools::dumpTables(*db);
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(at, end - at);
        if (line.rfind("# ", 0) == 0) keep = line != "# TurnStep";
        if (keep) out += line + "\n";
        at = end + 1;
    }
    return out;
}

TEST(MonthStepsWork, EveryStepOfTheTableChangesTheGoldenCampaignsMonths) {
    const fs::path root = fs::temp_directory_path() / ("vt-stepswork-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // The golden month's campaign and its three months (scripts/golden-month).
    CampaignSize size;
    size.races = 3;
    size.systems = 16;
    size.seed = 7;
    size.fleets = 8;
    size.ships = 40;
    std::string password;
    tools::writeCampaign(root / "made", size, password);
    // The game after each of the three months (the golden month's seeds).
    const auto months = [&](const std::string& name, const std::vector<month::Phase>& steps) {
        fs::copy(root / "made", root / name, fs::copy_options::recursive);
        std::vector<std::string> games;
        for (uint64_t seed : {7, 8, 9}) {
            EXPECT_EQ(tools::runMonthsInFolder(root / name, 1, seed, &steps).ended, 1) << name;
            games.push_back(gameOf(root / name));
        }
        fs::remove_all(root / name);
        return games;
    };
    const std::vector<std::string> whole = months("whole", monthSteps());
    ASSERT_TRUE(whole.front() != gameOf(root / "made"));
    for (const month::Phase& left : monthSteps()) {
        std::vector<month::Phase> without;
        for (const month::Phase& p : monthSteps())
            if (p.id != left.id) without.push_back(p);
        EXPECT_TRUE(months("without-" + left.id, without) != whole) << left.id << " changes nothing in any of the three months";
    }
    fs::remove_all(root);
}

}  // namespace

}  // namespace vt::turn::test

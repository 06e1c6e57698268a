// Every step of the month, and every rule inside a step, has work on the golden month's campaign:
// its months run without any one step of the table, or any one rule of a step, leave, after one
// of them, another game than the months run whole. A step or a rule wired to nothing, or given
// nothing to do by the campaign, fails here. A rule that waits for a game switch the campaign
// leaves off (orbital motion; upkeep without the supply rules) is held to work in the same
// campaign with its switches turned the other way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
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

auto openGame(const fs::path& dir) {
    const InstallSettings s = InstallSettings::load((dir / InstallSettings::kFileName).string());
    return Database::open((dir / "Veltrane.mdb").string(), s.databasePassword);
}

// The game's tables as a dump, without the record of which step ran last (a step left out is
// missing there by its nature, whatever work it has).
std::string gameOf(const fs::path& dir) {
    auto db = openGame(dir);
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

// What the test leaves out of the month, one at a time: each step of the table, then each rule
// of a step with others (the only rule of its step is left out with its step), both read from the
// month's own table.
struct LeftOut {
    bool step;
    std::string id;  // the step's id or the rule's name
};
std::vector<LeftOut> leftOuts() {
    std::vector<LeftOut> out;
    for (const month::Phase& p : monthSteps()) out.push_back({true, p.id});
    std::map<std::string, int> perStep;
    for (const MonthRule& r : monthRules()) ++perStep[r.step];
    for (const MonthRule& r : monthRules())
        if (perStep[r.step] > 1) out.push_back({false, r.name});
    return out;
}

// The steps and rules are dealt in shares, those at a share's place and every kShares-th after
// it, a test each, so that ctest runs them side by side.
constexpr int kShares = 6;

// The campaign is made, and its months run whole, once for the process: each share leaves its
// steps and rules out of copies of it.
class MonthStepsWork : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        fs::remove_all(root());
        fs::create_directories(root());
        // The golden month's campaign (scripts/golden-month); with VT_STEPS_WORK_BENCH=1 the
        // month benchmarks' (bench/bench_monthcampaign.h), a run of an hour or so by hand.
        CampaignSize size;
        size.races = 3;
        size.systems = 16;
        size.seed = 7;
        size.fleets = 8;
        size.ships = 40;
        if (const char* v = std::getenv("VT_STEPS_WORK_BENCH"); v && std::string(v) == "1") {
            size.races = 20;
            size.systems = 2000;
            size.fleets = 400;
            size.ships = 20000;
        }
        std::string password;
        tools::writeCampaign(root() / "made", size, password);
        // The same campaign with the switches it leaves off turned on, and the other way.
        fs::copy(root() / "made", root() / "turned", fs::copy_options::recursive);
        openGame(root() / "turned")->execute("UPDATE Game SET OrbitalMotion = 1 - OrbitalMotion, SupplyRulesActive = 1 - SupplyRulesActive");
        whole() = months("made", "whole", monthSteps());
    }
    static void TearDownTestSuite() {
        fs::remove_all(root());
        whole().clear();
        turned().clear();
    }

    static fs::path root() { return fs::temp_directory_path() / ("vt-stepswork-" + std::to_string(::getpid())); }
    // The months of the campaign as made and of the turned one, run whole (the turned one's when
    // a rule that waits for a switch is first left out).
    static std::vector<std::string>& whole() {
        static std::vector<std::string> w;
        return w;
    }
    static std::vector<std::string>& turned() {
        static std::vector<std::string> t;
        return t;
    }

    // The game after each of the three months (the golden month's seeds) of `from` run with
    // `steps`. A month that cannot end without what was left out leaves the game as it was.
    static std::vector<std::string> months(const std::string& from, const std::string& name, const std::vector<month::Phase>& steps) {
        fs::copy(root() / from, root() / name, fs::copy_options::recursive);
        std::vector<std::string> games;
        for (uint64_t seed : {7, 8, 9}) {
            tools::runMonthsInFolder(root() / name, 1, seed, &steps);
            games.push_back(gameOf(root() / name));
        }
        fs::remove_all(root() / name);
        return games;
    }
};

TEST_P(MonthStepsWork, EveryStepAndEveryRuleChangesTheGoldenCampaignsMonths) {
    ASSERT_EQ(whole().size(), 3u) << "the months were not run whole";
    ASSERT_TRUE(whole().front() != gameOf(root() / "made"));
    const std::vector<LeftOut> all = leftOuts();
    int tried = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < all.size(); i += kShares) {
        ++tried;
        const LeftOut& left = all[i];
        if (left.step) {
            std::vector<month::Phase> without;
            for (const month::Phase& p : monthSteps())
                if (p.id != left.id) without.push_back(p);
            EXPECT_TRUE(months("made", "without-" + left.id, without) != whole()) << left.id << " changes nothing in any of the three months";
            continue;
        }
        const auto r = std::find_if(monthRules().begin(), monthRules().end(), [&](const MonthRule& m) { return m.name == left.id; });
        ASSERT_NE(r, monthRules().end()) << left.id;
        const std::vector<month::Phase> without = monthStepsWithout(r->name);
        if (months("made", "without-" + r->name, without) != whole()) continue;
        if (r->when) {
            if (turned().empty()) turned() = months("turned", "turned-whole", monthSteps());
            if (months("turned", "turned-without-" + r->name, without) != turned()) continue;
        }
        ADD_FAILURE() << r->name << " (in " << r->step << ") changes nothing in any of the three months";
    }
    EXPECT_GT(tried, 0) << "share " << GetParam() + 1 << " of " << kShares << " leaves nothing out";
}

INSTANTIATE_TEST_SUITE_P(Share, MonthStepsWork, testing::Range(0, kShares),
                         [](const testing::TestParamInfo<int>& i) { return std::to_string(i.param + 1) + "of" + std::to_string(kShares); });

// The rules named here are the ones the month must call; the list is the table's own.
TEST(MonthStepsTable, HoldsTheRulesTheMonthMustCallEachUnderOneName) {
    std::vector<std::string> names;
    for (const MonthRule& r : monthRules()) names.push_back(r.name);
    for (const char* named : {"OrbitalMotion", "SetBonusPTU", "UpdateCommanders", "UpdateOrdnanceTasks",
                              "CheckRaceDepotNumbers", "AllRacesSystemSupply", "CreateTradeHistory", "LoadAllSupplyShips",
                              "UpdateTurnMaintenance", "ClearCompareFleets"})
        EXPECT_NE(std::find(names.begin(), names.end(), named), names.end()) << named << " is not in the month's table";
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "two rules of one name";
}

}  // namespace

}  // namespace vt::turn::test

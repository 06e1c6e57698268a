// An older game holding a figure no column's type can carry on (a huge population or growth
// factor, transfers of 1e308, a balance of minus infinity) still ends its months: the figure the
// month works out is held at its type's largest and the month's report names its row; nothing it
// stores is infinite. `vtdb check` names every such figure and every cost below 0 that would pay
// its race, and calls the game incomplete.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/gamedb.h"
#include "core/gamesettings.h"
#include "core/monthrun.h"
#include "core/settings.h"
#include "support/access.h"
#include "turn/endturn.h"
#include "vtdb/campaign_run.h"
#include "vtdb/month_run.h"
#include "vtdb/rulecheck.h"

namespace fs = std::filesystem;

namespace vt::test {

namespace {

class HeldMonth : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("vt-heldmonth-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        CampaignSize size;
        size.races = 3;
        size.systems = 30;
        size.seed = 5;
        std::string password;
        tools::writeCampaign(root / "c", size, password);
        ASSERT_EQ(tools::runMonthsInFolder(root / "c", 2, 5).ended, 2);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = root / name;
        fs::remove_all(folder);
        fs::copy(root / "c", folder, fs::copy_options::recursive);
        const InstallSettings s = InstallSettings::load((folder / InstallSettings::kFileName).string());
        ctx().game = Database::open((folder / "Veltrane.mdb").string(), s.databasePassword);
        gameID = ctx().game->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
        game() = readGameSettings(readGameRow(GameId(gameID)));
        spaceMaster();
        race = ctx().game->scalar("SELECT MIN(RaceID) FROM Race WHERE GameID = ? AND \"Default\" = 0", {gameID}).toLongOr(0);
        home = ctx().game->scalar("SELECT PlanetID FROM Planet WHERE RaceID = ? ORDER BY Population DESC LIMIT 1", {race}).toLongOr(0);
        ASSERT_GT(home, 0);
    }
    void TearDown() override {
        ctx().game.reset();
        fs::remove_all(folder);
    }
    // Ends a month as Next Turn does; what it told, with its refusal when it failed.
    std::vector<std::string> endMonth(bool& ended) {
        month::NoProgress quiet;
        turn::MonthResult r = turn::runMonth(quiet);
        ended = r.ended;
        std::vector<std::string> told = r.told;
        if (!r.refusal.empty()) told.push_back(r.refusal);
        return told;
    }
    std::vector<std::string> figureProblems() {
        std::vector<std::string> out;
        for (const std::string& p : tools::ruleProblems())
            if (p.rfind("figure ", 0) == 0 || p.rfind("cost ", 0) == 0) out.push_back(p);
        return out;
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }

    static inline fs::path root;
    fs::path folder;
    long gameID = 0, race = 0, home = 0;
};

TEST_F(HeldMonth, AMonthFromStoredFiguresNoTypeHoldsEndsHoldingThemAndNamesTheirRows) {
    const std::string r = std::to_string(race), p = std::to_string(home);
    struct Case {
        const char* what;
        std::string sql;
        std::string told;  // a line the month's report holds ("" : none needed)
    };
    const std::vector<Case> cases = {
        {"a growth factor of 1,000,000", "UPDATE Game SET HighGrowth = 1000000, MediumGrowth = 1000000, LowGrowth = 1000000, GrowthFreq = 1", ""},
        {"a home world of 3e38 PU", "UPDATE Planet SET Population = 3e38 WHERE PlanetID = " + p,
         "The production of a population of 3e+38 PU in SystemID "},
        {"a home world of 1e308 PU", "UPDATE Planet SET Population = 1e308 WHERE PlanetID = " + p,
         "The production of a population of 1e+308 PU in SystemID "},
        {"two transfers of 1e308", "INSERT INTO FundTransfer (SendingRaceID, ReceivingRaceID, Amount) SELECT RaceID, " + r +
                                       ", 1e308 FROM Race WHERE GameID = " + std::to_string(gameID) + " AND \"Default\" = 0 AND RaceID <> " + r,
         "EconomicTurns.TransferIn of RaceID " + r + " worked out at infinity from the stored rows, which no figure of its column holds; the month held it at 1.79769313486231e+308."},
        {"three fleets out of supply carrying 8.9e307 each", "UPDATE Game SET SupplyRulesActive = 0; UPDATE Fleet SET OBMaint = 8.9e307, ReadinessID = 7"
                                                              " WHERE FleetID IN (SELECT FleetID FROM Fleet WHERE RaceID = " + r + " ORDER BY FleetID LIMIT 3)",
         "worked out at 8.9e+307 from the stored rows, which no figure of its column holds; the month held it at 3.4e+38."},
        {"a balance of minus infinity", "UPDATE EconomicTurns SET StartingBalance = -1e999 WHERE RaceID = " + r,
         "worked out at minus infinity from the stored rows, which no figure of its column holds; the month held it at -1.79769313486231e+308."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ctx().game->executeScript(c.sql);
        for (int month = 0; month < 2; ++month) {
            bool ended = false;
            const std::vector<std::string> told = endMonth(ended);
            ASSERT_TRUE(ended) << joined(told);
            EXPECT_EQ(joined(told).find("Please report"), std::string::npos) << joined(told);
            if (month == 0 && !c.told.empty()) {
                EXPECT_NE(joined(told).find(c.told), std::string::npos) << joined(told);
            }
        }
        EXPECT_EQ(joined(figureProblems()), "");
    }
}

TEST_F(HeldMonth, CheckNamesEveryFigureThatIsNotFiniteAndEveryCostThatWouldPayItsRace) {
    EXPECT_EQ(joined(figureProblems()), "");
    const std::string r = std::to_string(race);
    ctx().game->executeScript(
        "UPDATE EconomicTurns SET StartingBalance = -1e999, TransferIn = 1e999 WHERE RaceID = " + r + ";"
        "UPDATE ReportTurn SET Balance = -1e999 WHERE RaceID = " + r + " AND GameTurn = 2;"
        "UPDATE ShipClass SET Cost = -5 WHERE ShipClassID = (SELECT MIN(ShipClassID) FROM ShipClass);"
        "UPDATE Fleet SET OBMaint = -1000000 WHERE FleetID = (SELECT MIN(FleetID) FROM Fleet WHERE RaceID = " + r + ");"
        "UPDATE TechSystemModifiers SET ACCost = -1;");
    const std::string cls = ctx().game->scalar("SELECT MIN(ShipClassID) FROM ShipClass").toText();
    const std::string fleet = ctx().game->scalar("SELECT MIN(FleetID) FROM Fleet WHERE RaceID = ?", {race}).toText();
    EXPECT_EQ(joined(figureProblems()),
              "figure EconomicTurns.StartingBalance of RaceID " + r + " is minus infinity, not a finite number\n"
              "figure EconomicTurns.TransferIn of RaceID " + r + " is infinity, not a finite number\n"
              "figure ReportTurn.Balance of RaceID " + r + ", GameTurn 2 is minus infinity, not a finite number\n"
              "cost ShipClass.Cost of ShipClassID " + cls + " is -5, below 0: building a ship of the class would pay its race\n"
              "cost Fleet.OBMaint of FleetID " + fleet + " is -1e+06, below 0: the fleet's onboard maintenance would pay its race\n"
              "cost TechSystemModifiers.ACCost of row 1 is -1, below 0: a design with the system would cost less than nothing\n");
}

}  // namespace

}  // namespace vt::test

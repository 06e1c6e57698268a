// Supply lines through another race's system on a generated campaign: the second race's fleets
// stand in the first race's home, which the second race knows as the first race's, given to it
// as a survey transfer gives one. Played for three months, the referee's permission for the
// second race to trace supply through the first race's territory lets supply flow there and the
// fleets draw it; without it supply neither enters the system nor is drawn there.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "core/command.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/settings.h"
#include "core/statereset.h"
#include "races/relations.h"
#include "support/access.h"
#include "support/currentgame.h"
#include "vtdb/campaign_run.h"
#include "vtdb/month_run.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

namespace {

class CampaignSupply : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("vt-campaign-supply-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        CampaignSize size;
        size.races = 3;
        size.systems = 40;
        size.seed = 29;
        size.fleets = 12;
        size.ships = 60;
        std::string password;
        tools::writeCampaign(root / "c", size, password);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    void TearDown() override { ctx().game.reset(); }

    void open(const fs::path& folder) {
        const InstallSettings s = InstallSettings::load((folder / InstallSettings::kFileName).string());
        ctx().game = Database::open((folder / "Veltrane.mdb").string(), s.databasePassword);
    }
    double num(const std::string& sql, const Params& p = {}) { return ctx().game->scalar(sql, p).toDoubleOr(-1); }
    fs::path copy(const char* name) {
        const fs::path to = root / name;
        fs::remove_all(to);
        fs::copy(root / "c", to, fs::copy_options::recursive);
        return to;
    }

    static fs::path root;
};

fs::path CampaignSupply::root;

// The first two races by id, the second's fleets in the first's home: what the campaign makes.
struct Scene {
    int64_t owner = 0, guest = 0, home = 0;
};

TEST_F(CampaignSupply, ThePermissionToTraceSupplyThroughAnotherRacesSystemTakesEffect) {
    Scene s;
    {
        open(root / "c");
        s.owner = static_cast<int64_t>(num("SELECT MIN(RaceID) FROM Race WHERE \"Default\" = 0 AND TechLevel > 0"));
        s.guest = static_cast<int64_t>(num("SELECT MIN(RaceID) FROM Race WHERE \"Default\" = 0 AND TechLevel > 0 AND RaceID > ?", {Variant(s.owner)}));
        s.home = static_cast<int64_t>(num("SELECT SystemID FROM Race WHERE RaceID = ?", {Variant(s.owner)}));
        const Params p{Variant(s.guest), Variant(s.home)};
        ASSERT_GT(num("SELECT COUNT(*) FROM Fleet WHERE RaceID = ? AND SystemID = ?", p), 0);
        // The guest's record of the system is the owner's, as a transfer gives it: the owner's name
        // of it and the owner as its controller; its warp points, explored where the owner explored
        // them to a system the guest knows.
        EXPECT_EQ(ctx().game->scalar("SELECT Name FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", p).toText(),
                  ctx().game->scalar("SELECT Name FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {Variant(s.owner), Variant(s.home)}).toText());
        EXPECT_EQ(num("SELECT ControlRaceID FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", p), s.owner);
        EXPECT_GT(num("SELECT COUNT(*) FROM RaceWPSurvey r JOIN WarpPoint w ON w.WarpPointID = r.WarpPointID"
                      " WHERE r.RaceID = ? AND w.SystemID = ? AND r.Explored = 1", p),
                  0);
        // No permission yet: the system is closed to the guest's supply.
        EXPECT_EQ(num("SELECT SupplyAllowed FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", p), 0);
        EXPECT_EQ(num("SELECT AllowSupply FROM Relationship WHERE RaceOneID = ? AND RaceTwoID = ?", {Variant(s.owner), Variant(s.guest)}), 0);
        ctx().game.reset();
    }

    // Month by month: the guest's record of the system as the month's supply network left it,
    // and the guest's fleets there told they were short of supply.
    struct Month {
        double control, allowed, status, used, short_;
    };
    auto play = [&](const char* name, bool permission) {
        const fs::path folder = copy(name);
        if (permission) {
            open(folder);
            resetStateForStartUp();
            setCurrentGameId(GameId(static_cast<int32_t>(num("SELECT MIN(GameID) FROM Game"))));
            setCurrentGameTurn(static_cast<int>(num("SELECT GameTurn FROM Game")));
            relations::SetSupplyAllowed give{vt::test::spaceMaster(), RaceId(static_cast<int32_t>(s.owner)),
                                             RaceId(static_cast<int32_t>(s.guest)), true};
            const CommandResult r = run(give);
            EXPECT_TRUE(r.done) << r.refusal;
            EXPECT_TRUE(give.stored);
            ctx().game.reset();
        }
        const Params p{Variant(s.guest), Variant(s.home)};
        std::vector<Month> months;
        double told = 0;
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(tools::runMonthsInFolder(folder, 1, 11 + static_cast<uint64_t>(m)).ended, 1) << name;
            open(folder);
            const std::string row = "FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?";
            const double shortNow = num("SELECT COUNT(*) FROM Message m JOIN Fleet f ON m.Subject = f.FleetName || ' Maintenance Report'"
                                        " WHERE f.RaceID = ? AND f.SystemID = ? AND m.MessageText LIKE '% received % supply %'",
                                        p);
            months.push_back({num("SELECT ControlRaceID " + row, p), num("SELECT SupplyAllowed " + row, p),
                              num("SELECT SupplyStatus " + row, p), num("SELECT SupplyUsed " + row, p), shortNow - told});
            told = shortNow;
            ctx().game.reset();
        }
        return months;
    };
    const std::vector<Month> refused = play("refused", false);
    const std::vector<Month> allowed = play("allowed", true);
    ASSERT_EQ(refused.size(), 3u);
    ASSERT_EQ(allowed.size(), 3u);

    // The first month, the system still the owner's in the guest's record: without the
    // permission no supply enters it, nothing is drawn there and the guest's fleets there are
    // short; with it the guest's sources spread into it, one jump from its own space, and the
    // fleets draw their maintenance from it, none short.
    EXPECT_EQ(refused[0].allowed, 0);
    EXPECT_EQ(refused[0].status, 0);
    EXPECT_EQ(refused[0].used, 0);
    EXPECT_GT(refused[0].short_, 0);
    EXPECT_EQ(allowed[0].allowed, 1);
    EXPECT_GT(allowed[0].status, 0);
    EXPECT_GT(allowed[0].used, 0);
    EXPECT_LE(allowed[0].used, allowed[0].status);
    EXPECT_EQ(allowed[0].short_, 0);
    // At the month's end the owner's standing survey exchange with the guest hands the guest the
    // owner's knowledge, and a system the guest recorded as the owner's it records as its own:
    // from then on supply flows there with or without the permission.
    for (std::size_t m = 0; m < 3; ++m) {
        for (const std::vector<Month>* run : {&refused, &allowed}) {
            EXPECT_EQ((*run)[m].control, s.guest) << m;
            if (m == 0) continue;
            EXPECT_EQ((*run)[m].allowed, 1) << m;
            EXPECT_GT((*run)[m].status, 0) << m;
            EXPECT_GT((*run)[m].used, 0) << m;
            EXPECT_EQ((*run)[m].short_, 0) << m;
        }
    }
}

}  // namespace

}  // namespace vt::turn::test

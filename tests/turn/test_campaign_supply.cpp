// Supply lines through another race's system on a generated campaign: the second race's fleets
// stand in the first race's home, which the second race knows as the first race's, given to it
// as a survey transfer gives one. Played for three months: the referee's permission for the
// second race to trace supply through the first race's territory opens the system to it, and
// supply reaches it once a way through systems the race's records let it into stands.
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
    // permission it lets no supply in, nothing is drawn there and the guest's fleets there are
    // short. The permission opens it, but the systems between it and the guest's own worlds are
    // no race's in the guest's records, and supply crosses none of them: none reaches it yet.
    EXPECT_EQ(refused[0].allowed, 0);
    EXPECT_EQ(refused[0].status, 0);
    EXPECT_EQ(refused[0].used, 0);
    EXPECT_GT(refused[0].short_, 0);
    EXPECT_EQ(allowed[0].allowed, 1);
    EXPECT_EQ(allowed[0].status, 0);
    EXPECT_EQ(allowed[0].used, 0);
    EXPECT_GT(allowed[0].short_, 0);
    // At the month's end the owner's standing survey exchange with the guest hands the guest the
    // owner's knowledge, and a system the guest recorded as the owner's it records as its own,
    // the owner's worlds around it among them: from then on supply flows there along them, with
    // or without the permission.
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

// Every race's record of who controls each system, on the campaign as made and after each of
// three months, is what the game's own steps leave: the race's home and the worlds it settled
// name the race, a system another race gave it names what the giver told it, and a system it
// merely entered names no one. A record naming a race names one that lives there, or the race
// itself where a standing survey exchange gave it a record naming the giver. Each race draws
// supply only where its records let it: SupplyAllowed follows the record and the controller's
// permission, and no supply stands or is drawn in a closed system that is no source of the race.
TEST_F(CampaignSupply, ControlRecordsAreTheStepsOwnAndSupplyIsDrawnOnlyWhereTheyLetIt) {
    const std::string lives =
        "EXISTS (SELECT 1 FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE st.SystemID = v.SystemID"
        " AND ((p.RaceID = v.ControlRaceID AND p.Population > 0) OR (p.RaceID2 = v.ControlRaceID AND p.Population2 > 0)))";
    const std::string exchanged =
        "(v.ControlRaceID = v.RaceID AND EXISTS (SELECT 1 FROM SurveyTransfer t JOIN RaceSysSurvey g ON g.RaceID = t.SendRaceID"
        " AND g.SystemID = v.SystemID WHERE t.ReceiveRaceID = v.RaceID AND g.ControlRaceID IN (t.SendRaceID, v.RaceID)))";
    const std::string players = "v.RaceID IN (SELECT RaceID FROM Race WHERE \"Default\" = 0 AND TechLevel > 0)";
    const std::string list = "SELECT IFNULL(group_concat(v.RaceID || '/' || v.SystemID || ':' || v.ControlRaceID, ' '), '') FROM RaceSysSurvey v WHERE ";
    auto text = [&](const std::string& sql) { return ctx().game->scalar(sql).toText(); };
    const fs::path folder = copy("records");
    for (int m = 0; m <= 3; ++m) {
        if (m > 0) {
            ASSERT_EQ(tools::runMonthsInFolder(folder, 1, 40 + static_cast<uint64_t>(m)).ended, 1);
        }
        open(folder);
        ASSERT_GT(num("SELECT COUNT(*) FROM RaceSysSurvey v WHERE " + players + " AND v.ControlRaceID <> 0"), 0);
        // Before the first month no exchange has run: every record naming a race names one that lives there.
        EXPECT_EQ(text(list + players + " AND v.ControlRaceID <> 0 AND NOT " + lives + (m > 0 ? " AND NOT " + exchanged : "")), "")
            << "month " << m;
        // Its home and its worlds: a race records itself there.
        EXPECT_EQ(text(list + players + " AND v.ControlRaceID <> v.RaceID AND (v.SystemID = (SELECT SystemID FROM Race r WHERE r.RaceID = v.RaceID)"
                       " OR EXISTS (SELECT 1 FROM Planet p JOIN Star st ON st.StarID = p.StarID WHERE st.SystemID = v.SystemID"
                       " AND p.RaceID = v.RaceID AND p.Population > 0))"),
                  "")
            << "month " << m;
        if (m > 0) {
            // The month's supply network opens a system only where the record names the race or a race
            // allowing it (the exchange, later in the month, may since have made a closed one the race's).
            EXPECT_EQ(text(list + players + " AND v.SupplyAllowed = 1 AND v.ControlRaceID <> v.RaceID AND NOT EXISTS (SELECT 1 FROM"
                           " Relationship x WHERE x.RaceOneID = v.ControlRaceID AND x.RaceTwoID = v.RaceID AND x.AllowSupply = 1)"),
                      "")
                << "month " << m;
            // Supply stands and is drawn in a closed system only where the race's own sources are.
            EXPECT_EQ(text(list + players + " AND v.SupplyAllowed = 0 AND (v.SupplyStatus > 0 OR v.SupplyUsed > 0)"
                           " AND IFNULL(v.ProductionIncome, 0) + IFNULL(v.OccupationIncome, 0) <= 0"
                           " AND NOT EXISTS (SELECT 1 FROM Depot d WHERE d.RaceID = v.RaceID AND d.SystemID = v.SystemID)"),
                      "")
                << "month " << m;
            // No race is left without supply: each has some to draw.
            EXPECT_EQ(num("SELECT COUNT(*) FROM Race r WHERE r.\"Default\" = 0 AND r.TechLevel > 0 AND NOT EXISTS (SELECT 1 FROM"
                          " RaceSysSurvey v WHERE v.RaceID = r.RaceID AND v.SupplyStatus > v.SupplyUsed)"),
                      0)
                << "month " << m;
        }
        ctx().game.reset();
    }
}

}  // namespace

}  // namespace vt::turn::test

// A generated campaign keeps the game's rules from the start and after months of play: home yards
// that build, colliers and supply ships, yards placed in their systems, colonies only where a
// population may live, freight paid for, class figures as their designs give them, and letters
// and signatures that name everything.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "core/command.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/gamedb.h"
#include "core/gamesettings.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/settings.h"
#include "core/statereset.h"
#include "designs/records.h"
#include "designs/rules_edit.h"
#include "economy/ledger.h"
#include "games/games.h"
#include "maps/maplayout.h"
#include "research/techmodifiers.h"
#include "shipyards/lookups.h"
#include "support/access.h"
#include "vtdb/campaign_run.h"
#include "vtdb/month_run.h"
#include "vtdb/rulecheck.h"

namespace fs = std::filesystem;

namespace vt::turn::test {

namespace {

class CampaignRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("vt-campaign-rules-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        CampaignSize size;
        size.races = 3;
        size.systems = 60;
        size.seed = 7;
        size.fleets = 16;
        size.ships = 90;
        std::string password;
        tools::writeCampaign(root / "c", size, password);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    // The campaign as made is shared by the tests; one that plays months plays them on its own copy.
    void open(const fs::path& folder = root / "c") {
        const InstallSettings s = InstallSettings::load((folder / InstallSettings::kFileName).string());
        ctx().game = Database::open((folder / "Veltrane.mdb").string(), s.databasePassword);
    }
    void TearDown() override { ctx().game.reset(); }
    long long num(const std::string& sql, const Params& p = {}) { return ctx().game->scalar(sql, p).toLongOr(-1); }

    // Everything `vtdb check` reports.
    std::vector<std::string> problems() {
        std::vector<std::string> out = checkGameDatabase(*ctx().game);
        for (auto& o : removal::orphanRows(*ctx().game)) out.push_back("orphan rows " + o);
        for (auto& r : tools::ruleProblems()) out.push_back(r);
        return out;
    }

    static fs::path root;
};

fs::path CampaignRules::root;

TEST_F(CampaignRules, MadeAsTheRulesAllow) {
    open();
    EXPECT_EQ(problems(), std::vector<std::string>{});
    const long long races = num("SELECT COUNT(*) FROM Race WHERE \"Default\" = 0");
    ASSERT_EQ(races, 3);
    // Each home complex is in its race's home system and its fleet holds a dock with modules.
    EXPECT_EQ(num("SELECT COUNT(*) FROM Shipyards y JOIN Race r ON r.RaceID = y.RaceID WHERE y.SystemID = r.SystemID"), races);
    EXPECT_EQ(num("SELECT COUNT(DISTINCT y.ShipyardID) FROM Shipyards y JOIN Ship s ON s.FleetID = y.ComplexFleetID"
                  " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ShipComponent k ON k.ShipDesignID = c.DesignID"
                  " JOIN TechSystem t ON t.TechSystemID = k.TechSystemID WHERE t.ShipyardType = 1 AND c.Collier = 0"),
              races);
    // The supply network stands from the start: each home yard has supply to draw for a task.
    EXPECT_EQ(num("SELECT COUNT(*) FROM Shipyards y JOIN RaceSysSurvey v ON v.RaceID = y.RaceID AND v.SystemID = y.SystemID"
                  " WHERE v.SupplyStatus - v.SupplyUsed <= 0"),
              0);
    // Colliers and supply ships stand in the fleets.
    for (const char* flag : {"Collier", "SupplyShip"})
        EXPECT_GE(num(std::string("SELECT COUNT(DISTINCT s.RaceID) FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE c.") +
                      flag + " = 1"),
                  races)
            << flag;
    // Every colony is on a body that may hold one, outside the other races' homes.
    EXPECT_EQ(num("SELECT COUNT(*) FROM Planet p JOIN Star st ON st.StarID = p.StarID JOIN Race r ON r.SystemID = st.SystemID"
                  " WHERE p.RaceID <> 0 AND p.RaceID <> r.RaceID"),
              0);
    // Cash tasks charge their freight, not their money; the colonists came from a named world.
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks WHERE TaskType = 3"), 2 * races);
    EXPECT_EQ(num("SELECT COUNT(*) FROM EconomicTurns WHERE MiscExp <> 0"), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks WHERE TaskType = 0 AND BodyID > 0 AND DestBodyID > 0"), races);
    // The ledger's production is the sum of the systems' as the map shows them, the home system's
    // among them.
    EXPECT_EQ(num("SELECT COUNT(*) FROM EconomicTurns e WHERE e.Income <= 0 OR ABS(e.Income - (SELECT SUM(v.ProductionIncome)"
                  " FROM RaceSysSurvey v WHERE v.RaceID = e.RaceID)) > 0.005"),
              0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Race r JOIN RaceSysSurvey v ON v.RaceID = r.RaceID AND v.SystemID = r.SystemID"
                  " WHERE r.\"Default\" = 0 AND v.ProductionIncome > 0"),
              races);
    // Trade partners hold a treaty that carries trade (state 6 or above 7), both ways, in full
    // communication: the relations window shows the trade the ledgers book.
    EXPECT_GE(num("SELECT COUNT(*) FROM Trade"), races - 1);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Trade t, (SELECT 1 AS forward UNION ALL SELECT 0) d WHERE NOT EXISTS (SELECT 1 FROM Relationship r"
                  " WHERE r.RaceOneID = CASE WHEN d.forward THEN t.Race1ID ELSE t.Race2ID END"
                  " AND r.RaceTwoID = CASE WHEN d.forward THEN t.Race2ID ELSE t.Race1ID END"
                  " AND r.CommunicationStateID = 6 AND (r.PoliticalStateID = 6 OR r.PoliticalStateID > 7)"
                  " AND r.GameID = (SELECT GameID FROM Race WHERE RaceID = r.RaceOneID))"),
              0);
    // Work on a ship is work at the yard: each task that names a ship (a repair, a refit and a
    // reactivation a race) finds it in its yard's system.
    EXPECT_EQ(num("SELECT COUNT(*) FROM ShipyardTask WHERE ShipID > 0"), 3 * races);
    EXPECT_EQ(num("SELECT COUNT(*) FROM ShipyardTask t JOIN Ship s ON s.ShipID = t.ShipID JOIN Fleet f ON f.FleetID = s.FleetID"
                  " JOIN Shipyards y ON y.ShipyardID = t.ShipyardID JOIN Fleet yf ON yf.FleetID = y.ComplexFleetID"
                  " WHERE f.SystemID = yf.SystemID AND s.MapGroupID IN (SELECT MapGroupID FROM MapGroup WHERE FleetID = f.FleetID)"),
              3 * races);
    // Signatures: seniority, rank and a name that repeats neither.
    for (long long y = num("SELECT MIN(ShipyardID) FROM Shipyards"); y > 0;
         y = num("SELECT COALESCE(MIN(ShipyardID), 0) FROM Shipyards WHERE ShipyardID > ?", {y})) {
        const std::string signature = shipyards::GetShipyardCmdrName(ShipyardId(y));
        EXPECT_EQ(signature.find("Captain Captain"), std::string::npos) << signature;
        EXPECT_EQ(signature.find(" of Home Yards"), std::string::npos) << signature;
        EXPECT_NE(signature.find("C.O. "), std::string::npos) << signature;
    }
}

// Each race's map as made: no system drawn over another of the same race's map, none left of
// or above the map's origin.
TEST_F(CampaignRules, NoSystemStandsOnAnotherOnARacesMap) {
    open();
    EXPECT_GT(num("SELECT COUNT(*) FROM RaceSysSurvey"), 60);
    EXPECT_EQ(num("SELECT COUNT(*) FROM RaceSysSurvey a JOIN RaceSysSurvey b ON b.RaceID = a.RaceID AND b.SystemID > "
                  "a.SystemID WHERE abs(a.Xcor - b.Xcor) < ? AND abs(a.Ycor - b.Ycor) < ?",
                  {Variant(kSystemSpacing), Variant(kSystemSpacing)}),
              0);
    EXPECT_EQ(num("SELECT MIN(MIN(Xcor), MIN(Ycor)) FROM RaceSysSurvey"), kSystemSpacing);
}

TEST_F(CampaignRules, StillKeptAfterThreeMonths) {
    const fs::path played = root / "played";
    fs::remove_all(played);
    fs::copy(root / "c", played, fs::copy_options::recursive);
    EXPECT_EQ(tools::runMonthsInFolder(played, 3, 99).ended, 3);
    open(played);
    EXPECT_EQ(problems(), std::vector<std::string>{});
    // The home yards are replenishment sources: magazines are refilled by yard tasks.
    EXPECT_GT(num("SELECT COUNT(*) FROM ShipyardTask WHERE TaskDescription = 'Magazine Replenishment'"), 0);
    // The freight letters name every place and never report 0 PTU as transported.
    const long long letters = num("SELECT COUNT(*) FROM Message WHERE Subject = 'CFN Task Completed'");
    EXPECT_GT(letters, 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Message WHERE Subject = 'CFN Task Completed' AND (MessageText LIKE '% from  in %'"
                  " OR MessageText LIKE '% to  in %' OR MessageText LIKE '%' || char(10) || '0 PTU have%')"),
              0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Message WHERE MessageText LIKE '%Captain Captain%'"), 0);
    // The campaign's repairs were done.
    EXPECT_GT(num("SELECT COUNT(*) FROM Message WHERE Subject LIKE '% repaired by %'"), 0);
}

// A new maintenance rate reaches the designs made after it: the classes already made keep the
// maintenance they were made with, and the check finds nothing wrong with them.
TEST_F(CampaignRules, ANewMaintenanceRateLeavesTheClassesMadeBeforeSound) {
    const fs::path changed = root / "maintenance";
    fs::remove_all(changed);
    fs::copy(root / "c", changed, fs::copy_options::recursive);
    open(changed);
    resetStateForStartUp();  // nothing of the tests before: their game, month and log-on
    game() = readGameSettings(readGameRow(GameId(ctx().game->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0))));
    reloadRules();
    const auto maintenance = [&] { return ctx().game->scalar("SELECT SUM(MaintenanceCost) FROM ShipClass").toDoubleOr(-1); };
    const double before = maintenance();
    ASSERT_GT(before, 0);
    SaveMaintenance save{vt::test::spaceMaster(), {1, 100, 37.5, 2, 50, 1, 99, 3}};
    const CommandResult r = run(save);
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_DOUBLE_EQ(maintenance(), before);
    EXPECT_EQ(problems(), std::vector<std::string>{});
    // A maintenance no rate gives (above the whole cost) is still found.
    ctx().game->execute("UPDATE ShipClass SET MaintenanceCost = Cost * 2 WHERE ShipClassID = (SELECT MIN(ShipClassID) FROM ShipClass"
                        " WHERE PrefabID = 0)");
    const std::vector<std::string> found = problems();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("has MaintenanceCost"), std::string::npos) << found[0];
}

// New tech modifier prices reach designs saved from then on: the classes made before keep their
// costs, and the check finds them sound at any prices the window may store.
TEST_F(CampaignRules, NewTechModifierPricesLeaveTheClassesMadeBeforeSound) {
    const fs::path changed = root / "modifiers";
    fs::remove_all(changed);
    fs::copy(root / "c", changed, fs::copy_options::recursive);
    open(changed);
    resetStateForStartUp();
    game() = readGameSettings(readGameRow(GameId(ctx().game->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0))));
    reloadRules();
    const auto costs = [&] { return ctx().game->scalar("SELECT SUM(Cost) FROM ShipClass").toDoubleOr(-1); };
    const double before = costs();
    for (const research::ModifierValues& prices : {research::ModifierValues{3, 4, 5, 2, 12, 0.3, 20, 30, 40},
                                                   research::ModifierValues{0, 0, 0, 0, 0, 0, 0, 0, 0}}) {
        research::SaveModifiers save{vt::test::spaceMaster(), research::modifierFigures(prices)};
        const CommandResult r = run(save);
        ASSERT_TRUE(r.done) << r.refusal;
        EXPECT_DOUBLE_EQ(costs(), before);
        EXPECT_EQ(problems(), std::vector<std::string>{});
    }
}

// The referee may price the options at the ends of their columns: the check finds the campaign
// sound there, a class whose cost those prices would take past what its column holds is refused
// rather than stored capped, and a class made once the prices are lowered is sound, the check
// still finding a figure its design does not give.
TEST_F(CampaignRules, AtTheLargestTechModifierPricesTheCampaignIsSoundAndNoClassIsStoredCapped) {
    const fs::path changed = root / "largest-modifiers";
    fs::remove_all(changed);
    fs::copy(root / "c", changed, fs::copy_options::recursive);
    open(changed);
    resetStateForStartUp();
    game() = readGameSettings(readGameRow(GameId(ctx().game->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0))));
    reloadRules();
    const auto savePrices = [&](const research::ModifierValues& prices) {
        research::SaveModifiers save{vt::test::spaceMaster(), research::modifierFigures(prices)};
        const CommandResult r = run(save);
        ASSERT_TRUE(r.done) << r.refusal;
    };
    const research::ModifierValues largest{3.4e38, 3.4e38, 3.4e38, 3.4e38, 32767, 3.4e38, 32767, 32767, 32767};
    savePrices(largest);
    EXPECT_EQ(problems(), std::vector<std::string>{});

    // A copy of a design with engines, given the options its control sheet need not show.
    const long long source = num("SELECT DesignID FROM ShipClass WHERE Speed > 0 AND PrefabID = 0 ORDER BY ShipClassID LIMIT 1");
    ASSERT_GT(source, 0);
    CopyDesign copy{vt::test::spaceMaster(), ShipDesignId(static_cast<int32_t>(source))};
    ASSERT_TRUE(run(copy).done);
    ctx().game->execute("UPDATE ShipDesign SET AtmosCap = 1, AdvMan = 1, XORacks = 1 WHERE ShipDesignID = ?",
                        {Variant(copy.made)});
    const RaceId race(static_cast<int32_t>(num("SELECT RaceID FROM ShipDesign WHERE ShipDesignID = ?", {Variant(copy.made)})));
    const long long classes = num("SELECT COUNT(*) FROM ShipClass");
    CreateClass capped{vt::test::spaceMaster(), copy.made, false, race, "Dearest", {}};
    EXPECT_EQ(run(capped).refusal, kClassCostTooLarge);
    EXPECT_EQ(num("SELECT COUNT(*) FROM ShipClass"), classes);
    EXPECT_EQ(problems(), std::vector<std::string>{});

    // Sound still once the prices are lowered, where the class is made; a figure no price moves is
    // held as its design gives it.
    savePrices({3, 4, 5, 2, 12, 0.3, 20, 30, 40});
    EXPECT_EQ(problems(), std::vector<std::string>{});
    CreateClass create{vt::test::spaceMaster(), copy.made, false, race, "Dearest", {}};
    const CommandResult made = run(create);
    ASSERT_TRUE(made.done) << made.refusal;
    EXPECT_EQ(problems(), std::vector<std::string>{});
    ctx().game->execute("UPDATE ShipClass SET TL = TL + 1 WHERE ShipClassID = ?", {Variant(create.made)});
    const std::vector<std::string> found = problems();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("(Dearest) has TL"), std::string::npos) << found[0];
}

// The month starts where the economics window and the turn results showed the old one to end,
// and cash shipments arriving change no balance: their money moved inside the race's treasury.
TEST_F(CampaignRules, TheNextMonthStartsAtTheBalanceShown) {
    const fs::path played = root / "balance";
    fs::remove_all(played);
    fs::copy(root / "c", played, fs::copy_options::recursive);
    struct Shown {
        long long race;
        double balance, arriving;
    };
    std::vector<Shown> shown;
    open(played);
    game() = readGameSettings(readGameRow(GameId(ctx().game->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0))));
    double arrivingAll = 0;
    for (long long r = num("SELECT MIN(RaceID) FROM EconomicTurns"); r > 0;
         r = num("SELECT COALESCE(MIN(RaceID), 0) FROM EconomicTurns WHERE RaceID > ?", {r})) {
        const double arriving =
            ctx().game->scalar("SELECT COALESCE(SUM(ItemAmount), 0) FROM CFNTasks WHERE RaceID = ? AND TaskType = 3 AND Duration <= 1", {r})
                .toDoubleOr(-1);
        shown.push_back({r, economy::readLedger(RaceId(static_cast<int32_t>(r))).balance(), arriving});
        arrivingAll += arriving;
    }
    ctx().game.reset();
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_GT(arrivingAll, 0) << "no cash arrives in the campaign's first month";
    EXPECT_EQ(tools::runMonthsInFolder(played, 1, 5).ended, 1);
    open(played);
    for (const Shown& s : shown) {
        SCOPED_TRACE("race " + std::to_string(s.race));
        const double start = ctx().game->scalar("SELECT StartingBalance FROM EconomicTurns WHERE RaceID = ?", {s.race}).toDoubleOr(-1e9);
        EXPECT_EQ(economy::money(start), economy::money(s.balance));
        EXPECT_DOUBLE_EQ(ctx().game->scalar("SELECT MiscIncome FROM EconomicTurns WHERE RaceID = ?", {s.race}).toDoubleOr(-1), 0);
    }
    EXPECT_EQ(num("SELECT COUNT(*) FROM CFNTasks WHERE Duration < 1"), 0);
}

}  // namespace

}  // namespace vt::turn::test

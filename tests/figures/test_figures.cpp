// A figure a referee sees in two windows is the same figure: on a generated campaign after two
// months, the windows' own row and figure functions agree on industrial units, income, fleet
// maintenance, system supply, the home system's name, warp link capacities, research costs and
// crew grades.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

#include <unistd.h>

#include "core/context.h"
#include "core/gamedb.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/gamesettings.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/settings.h"
#include "economy/ledger.h"
#include "economy/monthsteps.h"
#include "economy/populations.h"
#include "fleets/fleetdata.h"
#include "games/games.h"
#include "maps/systemlist.h"
#include "messages/analysis.h"
#include "races/race.h"
#include "research/economiclevel.h"
#include "research/research.h"
#include "support/access.h"
#include "universe/systemstats.h"
#include "universe/warpgrid.h"
#include "vtdb/campaign_run.h"
#include "vtdb/month_run.h"
#include "vtdb/rulecheck.h"

namespace fs = std::filesystem;

namespace vt::test {

namespace {

class FiguresAgree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("vt-figures-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        CampaignSize size;
        size.races = 3;
        size.systems = 60;
        size.seed = 11;
        size.fleets = 16;
        size.ships = 90;
        std::string password;
        tools::writeCampaign(root / "c", size, password);
        ASSERT_EQ(tools::runMonthsInFolder(root / "c", 2, 5).ended, 2);
        // A ship lost in battle stays in its fleet, destroyed: no window maintains it.
        const InstallSettings s = InstallSettings::load((root / "c" / InstallSettings::kFileName).string());
        auto db = Database::open((root / "c" / "Veltrane.mdb").string(), s.databasePassword);
        db->execute("UPDATE Ship SET Destroyed = 1 WHERE ShipID = (SELECT MIN(ShipID) FROM Ship WHERE FleetID IN"
                    " (SELECT FleetID FROM Fleet WHERE ShowFleet > 0 AND ReadinessID > 0))");
        ASSERT_EQ(db->changes(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override {
        const InstallSettings s = InstallSettings::load((root / "c" / InstallSettings::kFileName).string());
        ctx().game = Database::open((root / "c" / "Veltrane.mdb").string(), s.databasePassword);
        const long gameID = ctx().game->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
        game() = readGameSettings(readGameRow(GameId(gameID)));
        spaceMaster();
        for (long long r : ids("SELECT RaceID FROM Race WHERE GameID = " + std::to_string(gameID) + " AND \"Default\" = 0 ORDER BY RaceID"))
            races.push_back(static_cast<int32_t>(r));
        ASSERT_EQ(races.size(), 3u);
    }
    void TearDown() override { ctx().game.reset(); }

    std::vector<long long> ids(const std::string& sql) {
        std::vector<long long> out;
        for (Recordset rs = ctx().game->openRecordset(sql, {}, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
            out.push_back(rs.field(0).toLongLong());
        return out;
    }
    long long num(const std::string& sql) { return ctx().game->scalar(sql).toLongOr(-1); }
    static double number(const std::string& text) {
        double v = 0;
        EXPECT_TRUE(text.empty() || parseNumber(text, v)) << text;
        return v;
    }

    static fs::path root;
    std::vector<int32_t> races;
};

fs::path FiguresAgree::root;

// The racial system analysis and the population grid (Dynamic Economics) count the same IU in
// each system, and no population holds more than its half of its PU.
TEST_F(FiguresAgree, IndustrialUnitsPerSystem) {
    EXPECT_EQ(num("SELECT COUNT(*) FROM (SELECT Population, IU FROM Planet WHERE RaceID <> 0 UNION ALL"
                  " SELECT Population2, IU2 FROM Planet WHERE RaceID2 <> 0 UNION ALL SELECT Population, IU FROM Moon WHERE RaceID <> 0)"
                  " WHERE IU > CAST(Population / 2 AS INTEGER)"),
              0);
    int compared = 0;
    for (int32_t race : races) {
        std::map<int32_t, double> grid;
        for (const economy::PopulationRow& r : economy::populationGrid(spaceMaster(), RaceId(race), true, false).rows)
            grid[r.systemID.value()] += number(r.cells[economy::kPopIU]);
        const auto stats = CalculateSystemStats(spaceMaster(), RaceId(race));
        EXPECT_FALSE(stats.empty());
        for (const SystemStatsRow& s : stats) {
            EXPECT_EQ(static_cast<double>(s.IU), grid[s.SystemID.value()]) << "race " << race << " system " << s.Name;
            ++compared;
        }
    }
    EXPECT_GT(compared, 3);
    // A population that shrinks keeps its IU (growth sells none), and the month counts them only
    // up to half its PU: `vtdb check` calls that no broken rule.
    const long long planet = num("SELECT MIN(PlanetID) FROM Planet WHERE RaceID <> 0 AND Population < 1000");
    ctx().game->execute("UPDATE Planet SET IU = IU + 1000 WHERE PlanetID = ?", {planet});
    const auto problems = tools::ruleProblems();
    ctx().game->execute("UPDATE Planet SET IU = IU - 1000 WHERE PlanetID = ?", {planet});
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Race Comparison's income columns are the ledger's lines; its total is what the race earned.
TEST_F(FiguresAgree, RaceComparisonIncomeIsTheLedgers) {
    const auto rows = analysis::raceComparison(false);
    ASSERT_EQ(rows.size(), races.size());
    for (const analysis::CompareRow& c : rows) {
        const economy::Ledger l = economy::readLedger(RaceId(c.RaceID));
        ASSERT_TRUE(l.found);
        EXPECT_GT(l.production, 0);
        EXPECT_EQ(economy::money(c.production), economy::money(l.production));
        EXPECT_EQ(economy::money(c.occupation), economy::money(l.occupied));
        EXPECT_EQ(economy::money(c.trade), economy::money(l.trade));
        EXPECT_EQ(economy::money(c.total()), economy::money(l.earnedIncome()));
        // The ledger's "Total Income" adds the rest of the month's money to it.
        EXPECT_NEAR(l.totalIncome() - l.earnedIncome(),
                    economy::shownSum({l.startingBalance, l.sellIU, l.scrapMissiles, l.scrapShips, l.cfnIncome, l.cfnSales, l.miscIncome,
                                       l.transferIn}),
                    1e-6);
    }
}

// The galactic map's "Fleet Maintenance" of a system is the sum of the fleet window's "Monthly"
// of the shown fleets there (8.4, not 8.0 in whole MCr); its supply is the fleet window's
// "System Supply".
TEST_F(FiguresAgree, FleetMaintenanceAndSupplyOnTheMapAndInTheFleetWindow) {
    int fleetsSeen = 0;
    for (int32_t race : races) {
        SystemList map{RaceId(race)};
        std::map<int32_t, double> monthly;
        for (long long fleet : ids("SELECT FleetID FROM Fleet WHERE ShowFleet > 0 AND RaceID = " + std::to_string(race))) {
            const long system = static_cast<long>(num("SELECT SystemID FROM Fleet WHERE FleetID = " + std::to_string(fleet)));
            const long readiness = static_cast<long>(num("SELECT ReadinessID FROM Fleet WHERE FleetID = " + std::to_string(fleet)));
            const fleets::ShipListing l = fleets::listShips(spaceMaster(), RaceId(race), FleetId(static_cast<int32_t>(fleet)), 0, {});
            const double shown = fleets::fleetMaintenance(l.maintenance, ReadinessId(static_cast<int32_t>(readiness)));
            EXPECT_EQ(FixedText(shown, 1), FixedText(economy::fleetMaintenance(l.maintenance, static_cast<int32_t>(readiness)), 1));
            // The whole MCr of the fleet is the window's figure to the nearest MCr (the modifier is
            // narrowed there, the product here, so a half can go either way).
            EXPECT_LE(std::fabs(economy::GetFleetMaintenance(FleetId(static_cast<int32_t>(fleet))) - shown), 0.5 + 1e-3) << "fleet " << fleet;
            monthly[static_cast<int32_t>(system)] += shown;
            const fleets::SupplyBox box = fleets::systemSupplyBox(spaceMaster(), RaceId(race), SystemId(static_cast<int32_t>(system)), shown, true);
            System* s = map.find(SystemId(static_cast<int32_t>(system)));
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(box.text, FixedText(s->SupplyStatus, 1)) << "system " << system;
            ++fleetsSeen;
        }
        for (auto& s : map) {
            const auto it = monthly.find(s->SystemID.value());
            EXPECT_EQ(FixedText(s->FleetMaint, 1), FixedText(it == monthly.end() ? 0.0 : it->second, 1))
                << "race " << race << " system " << s->SystemName;
        }
    }
    EXPECT_GE(fleetsSeen, 16);
}

// The race window lists every system by its number to choose a home from (its own rule); the
// maps name the home as the race does.
TEST_F(FiguresAgree, HomeSystemName) {
    for (int32_t race : races) {
        const int32_t home = static_cast<int32_t>(num("SELECT SystemID FROM Race WHERE RaceID = " + std::to_string(race)));
        const std::string name = GetSystemName(RaceId(race), SystemId(home));
        ASSERT_FALSE(name.empty());
        const std::string number = std::to_string(num("SELECT SystemNumber FROM System WHERE SystemID = " + std::to_string(home)));
        // The race window lists it by the race's name, and by its number for no race.
        int listed = 0;
        for (const FillItem& i : homeSystemItems())
            if (i.itemData == home) {
                EXPECT_EQ(i.text, "System " + number);
                ++listed;
            }
        for (const FillItem& i : homeSystemItems(RaceId(race)))
            if (i.itemData == home) {
                EXPECT_EQ(i.text, name);
                ++listed;
            }
        EXPECT_EQ(listed, 2);
        SystemList map{RaceId(race)};
        ASSERT_NE(map.find(SystemId(home)), nullptr);
        EXPECT_EQ(map.find(SystemId(home))->SystemName, name);
    }
}

// Each end of a link keeps the type it was rolled with and shows its own capacity in the system
// window; the maps show the link's, the same seen from either end.
TEST_F(FiguresAgree, WarpLinkCapacities) {
    int links = 0;
    for (int32_t race : races) {
        SystemList map{RaceId(race)};
        std::map<int32_t, const SystemListWarpPoint*> byID;
        for (const auto& w : map.warpPoints()) byID[w.WarpPointID.value()] = &w;
        for (const auto& w : map.warpPoints()) {
            bool inGrid = false;
            for (const WarpRow& r : warpRows(w.SystemID, RaceId(race)))
                if (r.WarpPointID == w.WarpPointID) {
                    EXPECT_EQ(r.type, std::to_string(w.WarpPointType));
                    EXPECT_EQ(r.capacity, std::to_string(w.Capacity));
                    inGrid = true;
                }
            EXPECT_TRUE(inGrid);
            if (!w.ExitSystemID) continue;
            EXPECT_EQ(w.LineCapacity, linkCapacity(w.WarpPointType, w.ExitWarpPointType));
            const long long far = num("SELECT WPLink FROM WarpPoint WHERE WarpPointID = " + std::to_string(w.WarpPointID.value()));
            if (auto it = byID.find(static_cast<int32_t>(far)); it != byID.end() && it->second->ExitSystemID) {
                EXPECT_EQ(it->second->LineCapacity, w.LineCapacity);
                ++links;
            }
        }
    }
    EXPECT_GT(links, 0);
}

// Research money is shown in the ledger's form ("120.00", "187.50"), and the research window's
// total is the ledger's research of the month.
TEST_F(FiguresAgree, ResearchFigures) {
    const std::regex money(R"(-?\d+\.\d\d)");
    int shown = 0;
    for (int32_t race : races) {
        std::vector<std::string> costs;
        for (const research::GridRow& r : research::researchGrid(spaceMaster(), RaceId(race), false)) {
            costs.push_back(r.cost);
            if (!r.cost.empty()) {
                EXPECT_TRUE(std::regex_match(r.cost, money)) << r.cost;
                ++shown;
            }
        }
        const long long type = num("SELECT ResearchType FROM Race WHERE ResearchStatus IN (1, 2) AND RaceID = " + std::to_string(race));
        if (type <= 0) continue;
        const auto f = research::elFigures(vt::test::spaceMaster(), RaceId(race), ELResearchTypeId(static_cast<int32_t>(type)));
        ASSERT_TRUE(f);
        if (!f->costed) continue;
        for (const std::string* t : {&f->startUp, &f->paid, &f->monthly, &f->outstanding})
            EXPECT_TRUE(std::regex_match(*t, money)) << *t;
        ++shown;
        // The window's "Total Research Cost" is the economics window's "Research", to the cent.
        // Read as the program reads it: std::stod follows the locale, which stops at "." in German.
        const std::string total = research::totalCostText(research::totalResearchCost(f->outstanding, f->monthly, costs));
        EXPECT_TRUE(std::regex_match(total, money)) << total;
        EXPECT_EQ(economy::money(LeadingNumber(total)), economy::money(economy::readLedger(RaceId(race)).research));
    }
    EXPECT_GT(shown, 0);
}

// A ship's magazine holds no more than its class's magazines take (200 each), so the ammunition
// window's "Mg Space Used" never stands above its capacity for a ship the unit window shows loaded.
TEST_F(FiguresAgree, MagazinesHoldWhatTheirClassHasRoomFor) {
    const char* loaded = "SELECT s.ShipID, SUM(w.Number * w.MgSpace) AS used,"
                         " 200 * (c.MagazineCapacity + c.MagazineCapacitySF) AS room FROM Ship s"
                         " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ShipWeapon w ON w.ShipID = s.ShipID"
                         " GROUP BY s.ShipID";
    EXPECT_GT(num(std::string("SELECT COUNT(*) FROM (") + loaded + ") WHERE used > 0"), 0);
    EXPECT_EQ(num(std::string("SELECT COUNT(*) FROM (") + loaded + ") WHERE used > room + 0.001"), 0);
}

// Crew grades stay on the grade table through the months: every ship names a grade row, and
// `vtdb check` finds nothing to report.
TEST_F(FiguresAgree, CrewGradesOnTheirTable) {
    EXPECT_GT(num("SELECT COUNT(*) FROM Ship"), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Ship s WHERE NOT EXISTS (SELECT 1 FROM CrewGrade g WHERE g.CrewGradeID = s.CrewGradeID)"), 0);
    EXPECT_GT(num("SELECT COUNT(*) FROM Ship WHERE Shakedown = 1 OR GradeMod <> 0"), 0);
    // Everything `vtdb check` reports.
    std::vector<std::string> problems = checkGameDatabase(*ctx().game);
    for (auto& o : removal::orphanRows(*ctx().game)) problems.push_back("orphan rows " + o);
    for (auto& r : tools::ruleProblems()) problems.push_back(r);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// A class holds what its design holds, a ship's sheet is its class's design's, the turn report's
// trade is the ledger's; `vtdb check` names each fault of the kinds the campaign maker once made.
TEST_F(FiguresAgree, ClassesShipsAndReportsAgreeWithTheirSources) {
    // Colliers and tenders: ships of their own class with that class's sheet, not a damaged look
    // (unless the months since damaged them).
    EXPECT_GT(num("SELECT COUNT(*) FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE c.Collier = 1 OR c.SupplyShip = 1"), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE (c.Collier = 1 OR c.SupplyShip = 1)"
                  " AND s.CurrentControl <> c.DesignCode AND NOT EXISTS (SELECT 1 FROM DamagedDesignComp d WHERE d.ShipID = s.ShipID)"),
              0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID WHERE (c.Collier = 1 OR c.SupplyShip = 1)"
                  " AND s.ShipName NOT LIKE c.ClassName || ' 0%'"),
              0);  // "Destroyer Tender 001", not "Survey Ship 006"
    // Loadouts only where a design has magazines; some have them.
    EXPECT_GT(num("SELECT COUNT(DISTINCT ShipClassID) FROM ClassOrdnance"), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM ClassOrdnance o JOIN ShipClass c ON c.ShipClassID = o.ShipClassID WHERE c.MagazineCapacity = 0"), 0);
    // The month's turn report states the ledger's trade, and there is trade to state.
    const long long turn = num("SELECT GameTurn FROM Game WHERE GameID = (SELECT MIN(GameID) FROM Game)");
    EXPECT_GT(num("SELECT COUNT(*) FROM ReportTurn t JOIN EconomicTurns e ON e.RaceID = t.RaceID WHERE t.GameTurn = " + std::to_string(turn) +
                  " AND e.Trade > 0 AND ABS(t.Trade - e.Trade) < 0.005"),
              0);
    ASSERT_EQ(tools::ruleProblems(), std::vector<std::string>{});

    const long long cls = num("SELECT MIN(ShipClassID) FROM ShipClass WHERE MagazineCapacity > 0");
    const long long ship = num("SELECT MIN(ShipID) FROM Ship WHERE Destroyed = 0 AND ShipClassID = " + std::to_string(cls) +
                               " AND NOT EXISTS (SELECT 1 FROM DamagedDesignComp d WHERE d.ShipID = Ship.ShipID)");
    const long long otherOrder = num("SELECT MIN(o.DesignCompOrderID) FROM DesignCompOrder o WHERE o.ShipDesignID <>"
                                     " (SELECT DesignID FROM ShipClass WHERE ShipClassID = " + std::to_string(cls) + ")");
    const long long race = races.front();
    const long long wp = num("SELECT MIN(WarpPointID) FROM WarpPoint WHERE WPLink > 0");
    ASSERT_GT(ship, 0);
    const std::string s = std::to_string(ship), c = std::to_string(cls), t = std::to_string(turn), r = std::to_string(race);
    const std::string g = std::to_string(num("SELECT MIN(GameID) FROM Game"));
    const struct {
        std::string fault, undo, expected;
    } cases[] = {
        {"UPDATE ShipClass SET MagazineCapacity = MagazineCapacity + 1 WHERE ShipClassID = " + c,
         "UPDATE ShipClass SET MagazineCapacity = MagazineCapacity - 1 WHERE ShipClassID = " + c, "class " + c + " ("},
        // The maintenance is judged against every rate the settings allow: one above the whole cost
        // or below nothing is no rate's.
        {"UPDATE ShipClass SET MaintenanceCost = MaintenanceCost + Cost * 2 WHERE ShipClassID = " + c,
         "UPDATE ShipClass SET MaintenanceCost = MaintenanceCost - Cost * 2 WHERE ShipClassID = " + c, "class " + c + " ("},
        {"UPDATE ShipClass SET MaintenanceCost = -MaintenanceCost - 1 WHERE ShipClassID = " + c,
         "UPDATE ShipClass SET MaintenanceCost = -MaintenanceCost - 1 WHERE ShipClassID = " + c, "class " + c + " ("},
        {"UPDATE Ship SET CurrentControl = '[1] Sx2 [4]' WHERE ShipID = " + s,
         "UPDATE Ship SET CurrentControl = (SELECT DesignCode FROM ShipClass WHERE ShipClassID = " + c + ") WHERE ShipID = " + s,
         "ship " + s + " ("},
        {"INSERT INTO DamagedDesignComp (ShipID, DesignCompOrderID, NumberDamaged) VALUES (" + s + ", " + std::to_string(otherOrder) + ", 1)",
         "DELETE FROM DamagedDesignComp WHERE ShipID = " + s, "ship " + s + " ("},
        {"UPDATE ReportTurn SET Trade = Trade + 1 WHERE GameTurn = " + t + " AND RaceID = " + r,
         "UPDATE ReportTurn SET Trade = Trade - 1 WHERE GameTurn = " + t + " AND RaceID = " + r, "turn report of race " + r},
        {"UPDATE WarpPoint SET WPLink = 0 WHERE WarpPointID = (SELECT WPLink FROM WarpPoint WHERE WarpPointID = " + std::to_string(wp) + ")",
         "UPDATE WarpPoint SET WPLink = " + std::to_string(wp) + " WHERE WarpPointID = (SELECT WPLink FROM WarpPoint WHERE WarpPointID = " +
             std::to_string(wp) + ")",
         "warp point " + std::to_string(wp) + " of system"},
        {"INSERT INTO CFNTasks (CFNTaskID, GameID, RaceID, Duration, Description) VALUES (999999, " + g + ", " + r + ", -2, 'Transport 5MC Cash')",
         "DELETE FROM CFNTasks WHERE CFNTaskID = 999999", "freight task 999999 (Transport 5MC Cash) stands at Duration -2"},
    };
    for (const auto& k : cases) {
        ctx().game->execute(k.fault);
        const auto problems = tools::ruleProblems();
        ctx().game->execute(k.undo);
        ASSERT_FALSE(problems.empty()) << k.fault;
        EXPECT_EQ(problems.front().rfind(k.expected, 0), 0u) << k.fault << "\n" << problems.front();
    }
    EXPECT_EQ(tools::ruleProblems(), std::vector<std::string>{});
    // A repair or a reactivation of a ship whose fleet is away from the yard is a task Add Task
    // stores on its question's Yes, and the month works it there: nothing to report.
    const long long yard = num("SELECT MIN(ShipyardID) FROM Shipyards");
    const long long away = num("SELECT MIN(s.ShipID) FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID WHERE f.SystemID > 0 AND f.SystemID <>"
                               " (SELECT yf.SystemID FROM Shipyards y JOIN Fleet yf ON yf.FleetID = y.ComplexFleetID WHERE y.ShipyardID = " +
                               std::to_string(yard) + ")");
    ASSERT_GT(away, 0);
    // A ship the referee saved with its Current box emptied keeps no sheet, as he left it.
    ctx().game->execute("UPDATE Ship SET CurrentControl = NULL WHERE ShipID = " + s);
    EXPECT_EQ(tools::ruleProblems(), std::vector<std::string>{});
    ctx().game->execute("UPDATE Ship SET CurrentControl = (SELECT DesignCode FROM ShipClass WHERE ShipClassID = " + c + ") WHERE ShipID = " + s);
    for (int kind : {4, 8}) {
        ctx().game->execute("INSERT INTO ShipyardTask (TaskID, GameID, RaceID, ShipyardID, TaskTypeID, ShipID, TaskDescription) VALUES (999999, " +
                            g + ", " + r + ", " + std::to_string(yard) + ", " + std::to_string(kind) + ", " + std::to_string(away) + ", 'Work')");
        EXPECT_EQ(tools::ruleProblems(), std::vector<std::string>{}) << kind;
        ctx().game->execute("DELETE FROM ShipyardTask WHERE TaskID = 999999");
    }
}

}  // namespace

}  // namespace vt::test

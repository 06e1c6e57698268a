// Turn Results of a 20-race campaign of 400 fleets and 20,000 ships: every race's rows read on
// this thread, then the 20 PDFs laid out and written side by side (the argument: worker threads).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include "bench_db.h"
#include "bench_size.h"
#include "core/access.h"
#include "core/context.h"
#include "core/session.h"
#include "results/turnresults.h"
#include "support/gameinhand.h"

namespace {

void BM_TurnResults(benchmark::State& state) {
    const int kRaces = vt::bench::size(20, 3), kFleets = vt::bench::size(400, 6), kShips = vt::bench::size(20000, 40);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vt_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);  // fonts; lives until the program ends
    auto db = freshBenchDatabase("vt-bench-results");
    vt::ctx().game = db;
    {
        vt::Transaction t(*db);
        db->execute("INSERT INTO Game (GameID, GameName, GameTurn) VALUES (1, 'Bench', 3)");
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?)"
            " INSERT INTO Race (RaceID, GameID, RaceTitle, RaceName, GovTypeID) SELECT 100 + i, 1, 'Race ' || i, 'R' || i, 1 FROM k",
            {kRaces});
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 200)"
            " INSERT INTO System (SystemID, GameID, SystemNumber) SELECT i, 1, i FROM k");
        db->execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name) SELECT r.RaceID, s.SystemID, 'Star ' || s.SystemID FROM Race r, System s");
        db->execute("INSERT INTO ShipDesign (ShipDesignID, RaceID, Name, HullTypeID) SELECT RaceID, RaceID, 'Design', 15 FROM Race WHERE GameID = 1");
        db->execute(
            "INSERT INTO ShipClass (ShipClassID, RaceID, DesignID, ClassName, HullTypeID) SELECT RaceID, RaceID, RaceID, 'Class ' || RaceID, 15"
            " FROM Race WHERE GameID = 1");
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?)"
            " INSERT INTO Fleet (FleetID, RaceID, FleetName, SystemID, ReadinessID) SELECT i, 100 + i % ? + 1, 'Fleet ' || i, i % 200 + 1, 3 FROM k",
            {kFleets, kRaces});
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?)"
            " INSERT INTO Ship (RaceID, FleetID, ShipClassID, ShipName, CrewGradeID) SELECT f.RaceID, f.FleetID, f.RaceID, 'Ship ' || i, i % 7 + 1"
            " FROM k JOIN Fleet f ON f.FleetID = i % ? + 1",
            {kShips, kFleets});
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 10)"
            " INSERT INTO Message (RaceID, MessageTypeID, Author, Subject, MessageText, \"Time\", ArrivalTurn)"
            " SELECT r.RaceID, 2, 'Commodore', 'Fleet Arrival', 'Fleet ' || i || ' has arrived as ordered.', 'Turn 3, Imp ' || i, 3"
            " FROM k, Race r WHERE r.GameID = 1");
        db->execute("INSERT INTO EconomicTurns (RaceID, Income) SELECT RaceID, 1000 FROM Race WHERE GameID = 1");
        t.commit();
    }
    vt::bench::setGameInHand(vt::GameId(1), 3);
    vt::logon().bSM = true;  // the referee writes them
    std::vector<vt::RaceId> races;
    for (const auto& r : vt::results::resultRaces(vt::GameId(1))) races.push_back(r.raceID);
    const auto folder = std::filesystem::path(db->path()).parent_path() / vt::results::kFolderName;
    std::size_t files = 0;
    for (auto _ : state) {
        const auto sheets = vt::results::readSheets(vt::currentAccess(), vt::GameId(1), {3, std::nullopt}, races, "");
        files = vt::results::writeSheets(sheets, folder, {}, static_cast<int>(state.range(0))).files.size();
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = static_cast<double>(files);
    vt::ctx().game.reset();
}
BENCHMARK(BM_TurnResults)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

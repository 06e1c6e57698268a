// The fleet order of battle tree of the largest race of a 20,000-ship campaign: four races,
// 800 fleets, the first race holding half the ships, with small craft on the carriers.
#include <benchmark/benchmark.h>

#include "bench_size.h"

#include "bench_db.h"
#include "command/oob.h"
#include "core/context.h"
#include "core/session.h"
#include "core/access.h"
#include "support/gameinhand.h"

namespace {

const int kShips = vt::bench::size(20000, 60);
const int kFleets = vt::bench::size(800, 8);
// The races' ids lie above those of the native races every new game database holds.
constexpr int kRace = 100;

void BM_FleetOrderOfBattle(benchmark::State& state) {
    auto db = freshBenchDatabase("vt-bench-oob");
    vt::ctx().game = db;
    {
        vt::Transaction t(*db);
        db->execute("INSERT INTO Game (GameID, GameName) VALUES (1, 'Bench')");
        for (int r = 1; r <= 4; ++r)
            db->execute("INSERT INTO Race (RaceID, GameID, RaceTitle, RaceName, GovTypeID) VALUES (?, 1, ?, ?, 1)",
                        {kRace + r, "Race " + std::to_string(r), "R" + std::to_string(r)});
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 200)"
            " INSERT INTO System (SystemID, GameID, SystemNumber) SELECT i, 1, i FROM k");
        db->execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name) SELECT r.RaceID, s.SystemID, 'Star ' || s.SystemID FROM Race r, System s"
                    " WHERE r.GameID = 1");
        for (int c = 1; c <= 6; ++c) {
            db->execute("INSERT INTO ShipDesign (ShipDesignID, RaceID, Name, HullTypeID) VALUES (?, ?, ?, 15)", {c, kRace + 1, "Design " + std::to_string(c)});
            db->execute(
                "INSERT INTO ShipClass (ShipClassID, RaceID, DesignID, ClassName, HullTypeID, HullSpaces, HangarBays, AvailableHolds)"
                " VALUES (?, ?, ?, ?, 15, ?, ?, ?)",
                {c, kRace + 1, c, "Class " + std::to_string(c), 10 * c, c % 3 == 0 ? 2 : 0, c % 2});
        }
        // Half the fleets (and so half the ships) belong to race 1.
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?)"
            " INSERT INTO Fleet (FleetID, RaceID, FleetName, SystemID, ReadinessID) SELECT i, ? + CASE WHEN i % 2 = 0 THEN 1 ELSE i % 3 + 2 END,"
            " 'Fleet ' || i, i % 200 + 1, 3 FROM k",
            {kFleets, kRace});
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?)"
            " INSERT INTO Ship (RaceID, FleetID, ShipClassID, ShipName, CrewGradeID) SELECT ?, i % ? + 1, i % 6 + 1, 'Ship ' || i, 4 FROM k",
            {kShips, kRace + 1, kFleets});
        db->execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ShipID, 1, 6 FROM Ship WHERE ShipClassID IN (3, 6)");
        db->execute("INSERT INTO ShipItem (ShipID, ExpendID, NumExpend) SELECT ShipID, 1, 2 FROM Ship WHERE ShipClassID = 1");
        t.commit();
    }
    vt::bench::setGameInHand(vt::GameId(1));
    vt::logon().bSM = true;  // read as the Space Master
    std::size_t nodes = 0;
    for (auto _ : state) {
        vt::command::Tree t = vt::command::fleetOrderOfBattle(vt::currentAccess(), vt::RaceId{kRace + 1}, 100, true);
        nodes = t.nodes.size();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    vt::ctx().game.reset();
}
BENCHMARK(BM_FleetOrderOfBattle)->Unit(benchmark::kMillisecond);

}  // namespace

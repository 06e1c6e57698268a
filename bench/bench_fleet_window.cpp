// Opening the fleet window on a fleet of 500 ships (offscreen): the race's lists, the ship list
// with its sums, the organisation text and the fleet tree.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include <QApplication>
#include <memory>

#include "bench_db.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "fleets/ui/frmFleets.h"
#include "support/gameinhand.h"

namespace {


void BM_OpenFleetWindow(benchmark::State& state) {
    vt::bench::offscreenApplication();
    static vt::bench::BenchDialogs quiet;
    vt::ctx().dialogs = &quiet;
    auto db = freshBenchDatabase("vt-bench-fleet-window");
    vt::ctx().game = db;
    const int ships = static_cast<int>(state.range(0));
    {
        vt::Transaction t(*db);
        db->execute("INSERT INTO Game (GameID, GameName) VALUES (1, 'Bench')");
        db->execute("INSERT INTO Race (RaceID, GameID, RaceTitle, RaceName, GovTypeID, BaseGradeID) VALUES (1, 1, 'Terrans', 'Terrans', 1, 4)");
        db->execute("INSERT INTO System (SystemID, GameID, SystemNumber) VALUES (1, 1, 1)");
        db->execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name) VALUES (1, 1, 'Sol')");
        db->execute("INSERT INTO ShipDesign (ShipDesignID, RaceID, Name, HullTypeID) VALUES (1, 1, 'Escort', 15)");
        db->execute(
            "INSERT INTO ShipClass (ShipClassID, RaceID, DesignID, ClassName, HullTypeID, HullSpaces, MaintenanceCost, DesignCode, HangarBays)"
            " VALUES (1, 1, 1, 'Kestrel', 15, 20, 1.5, '[2] Ax4 [6]', 1)");
        db->execute("INSERT INTO Fleet (FleetID, RaceID, FleetName, SystemID, ReadinessID) VALUES (1, 1, 'Grand Fleet', 1, 3)");
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?)"
            " INSERT INTO Ship (RaceID, FleetID, ShipClassID, ShipName, CrewGradeID, CurrentControl)"
            " SELECT 1, 1, 1, 'Kestrel ' || i, 4, '[2] Ax4 [6]' FROM k",
            {ships});
        db->execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ShipID, 1, 2 FROM Ship");
        t.commit();
    }
    vt::bench::setGameInHand(vt::GameId(1));
    vt::logon().nDefaultRaceID = vt::RaceId{1};
    vt::logon().sDefaultRaceTitle = "Terrans";
    for (auto _ : state) {
        auto w = std::make_unique<vt::ui::frmFleets>();
        benchmark::DoNotOptimize(w->nFleetID());
        state.PauseTiming();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->close();
        w.reset();
        state.ResumeTiming();
    }
    vt::ctx().game.reset();
    vt::ctx().dialogs = nullptr;
}
BENCHMARK(BM_OpenFleetWindow)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

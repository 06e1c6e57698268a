// Opening the shipyard complexes window (offscreen) on a complex with 200 tasks: the race's lists,
// the complex's modules and free capacities, the task grid and the task panel's first kind.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include <QApplication>
#include <memory>

#include "bench_db.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/services.h"
#include "core/session.h"
#include "shipyards/ui/frmShipyard.h"
#include "support/gameinhand.h"

namespace {


void BM_OpenShipyardWindow(benchmark::State& state) {
    vt::bench::offscreenApplication();
    static vt::bench::BenchDialogs quiet;
    vt::ctx().dialogs = &quiet;
    auto db = freshBenchDatabase("vt-bench-shipyard-window");
    vt::ctx().game = db;
    const int tasks = static_cast<int>(state.range(0));
    {
        vt::Transaction t(*db);
        db->execute("INSERT INTO Game (GameID, GameName) VALUES (1, 'Bench')");
        db->execute("INSERT INTO Race (RaceID, GameID, RaceTitle, RaceName, GovTypeID, TechLevel) VALUES (1, 1, 'Terrans', 'Terrans', 1, 3)");
        db->execute("INSERT INTO System (SystemID, GameID, SystemNumber) VALUES (1, 1, 1)");
        db->execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name, SupplyStatus) VALUES (1, 1, 'Sol', 5000)");
        db->execute("INSERT INTO ShipDesign (ShipDesignID, RaceID, Name, HullTypeID, DesignTypeID) VALUES (1, 1, 'Dock', 14, 4)");
        db->execute("INSERT INTO ShipComponent (ShipDesignID, TechSystemID, NumberOfSystems) VALUES (1, 46, 20)");
        db->execute("INSERT INTO ShipDesign (ShipDesignID, RaceID, Name, HullTypeID, DesignTypeID) VALUES (2, 1, 'Escort', 15, 1)");
        db->execute("INSERT INTO ShipClass (ShipClassID, RaceID, DesignID, ClassName, HullTypeID, DesignTypeID, HullSpaces, Cost)"
                    " VALUES (1, 1, 1, 'Dock', 14, 4, 100, 500), (2, 1, 2, 'Kestrel', 15, 1, 20, 120)");
        db->execute("INSERT INTO Fleet (FleetID, RaceID, FleetName, SystemID, ReadinessID) VALUES (1, 1, 'Yards', 1, 3)");
        db->execute("INSERT INTO Ship (RaceID, FleetID, ShipClassID, ShipName) VALUES (1, 1, 1, 'Dock 001')");
        db->execute("INSERT INTO Shipyards (ShipyardID, RaceID, ShipyardName, ComplexFleetID, FleetID) VALUES (1, 1, 'Home Yards', 1, 1)");
        db->execute(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?)"
            " INSERT INTO ShipyardTask (GameID, RaceID, ShipyardID, SystemID, TaskTypeID, ClassID, FleetID, UnitName, TaskDescription,"
            " Cost, TotalSpaces, BuildRate) SELECT 1, 1, 1, 1, 1 + (i % 3), 2, 1, 'Kestrel ' || i, 'Build Kestrel', 120, 20, 1 FROM k",
            {tasks});
        t.commit();
    }
    vt::bench::setGameInHand(vt::GameId(1));
    vt::logon().nDefaultRaceID = vt::RaceId{1};
    for (auto _ : state) {
        auto w = std::make_unique<vt::ui::frmShipyard>(vt::OpenArgs{});
        benchmark::DoNotOptimize(w->panel().tasks.size());
        state.PauseTiming();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->close();
        w.reset();
        state.ResumeTiming();
    }
    vt::ctx().game.reset();
    vt::ctx().dialogs = nullptr;
}
BENCHMARK(BM_OpenShipyardWindow)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

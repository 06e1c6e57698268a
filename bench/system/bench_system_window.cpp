// Showing a system of 20 planets and 100 moons in the full-size system window: the whole showing
// of the system list's choice (lists, grids, the first planet's moons), offscreen. Reported in
// milliseconds per showing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAbstractItemModel>
#include <QTableView>

#include "../bench_db.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/session.h"
#include "core/state.h"
#include "support/gameinhand.h"
#include "universe/ui/frmSystem1024.h"

namespace {

constexpr int kPlanets = 20;
constexpr int kMoonsEach = 5;

// One game, one race, two systems of 20 planets with 5 moons each; the race has probed and
// surveyed both, and named every fourth planet.
int64_t fill(vt::Database& db) {
    db.execute("INSERT INTO Game (GameName, GameTurn) VALUES ('Bench', 1)");
    db.execute("INSERT INTO Race (GameID, RaceName, RaceTitle, HI4 ) VALUES (1, 'Humans', 'Humans', 1)");
    db.execute("INSERT INTO Race (GameID, RaceName, RaceTitle) VALUES (1, 'Others', 'Others')");
    int64_t first = 0;
    for (int s = 1; s <= 2; ++s) {
        db.execute("INSERT INTO System (GameID, SystemNumber, SystemTypeID) VALUES (1, ?, 4)", {s});
        const int64_t sys = db.lastInsertId();
        if (s == 1) first = sys;
        db.execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name, Probe, HWPoints, NHWPoints, AstPoints, "
                   "DetailedPoints) VALUES (1, ?, ?, 1, 50, 50, 50, 200)",
                   {sys, "System " + std::to_string(s)});
        db.execute("INSERT INTO Star (SystemID, StarTypeID, CompanionDist) VALUES (?, 3, 0)", {sys});
        const int64_t star = db.lastInsertId();
        for (int p = 1; p <= kPlanets; ++p) {
            db.execute("INSERT INTO Planet (StarID, Name, \"Type\", Distance, Radian, EnvValueID, MinContentID, "
                       "HabIndex, NumMoons, RaceID, Population, RaceID2, Population2) "
                       "VALUES (?, ?, 'T', ?, ?, 1, 3, 4, ?, ?, ?, ?, ?)",
                       {star, "Planet " + std::to_string(p), p, p % 12 + 1, kMoonsEach, p % 3 == 0 ? 2 : 0,
                        p * 40.0, p % 5 == 0 ? 1 : 0, p * 3.0});
            const int64_t planet = db.lastInsertId();
            if (p % 4 == 0)
                db.execute("INSERT INTO PlanetName (RaceID, PlanetID, PlanetName) VALUES (1, ?, ?)",
                           {planet, "Named " + std::to_string(p)});
            for (int m = 1; m <= kMoonsEach; ++m)
                db.execute("INSERT INTO Moon (PlanetID, Name, \"Type\", Distance, Radian, EnvValueID, MinContentID, "
                           "Population) VALUES (?, ?, 'O1', ?, ?, 5, 2, ?)",
                           {planet, "Moon " + std::to_string(m), m, m, m * 1.5});
        }
        for (int w = 1; w <= 6; ++w) {
            db.execute("INSERT INTO WarpPoint (SystemID, WarpPointType, Distance, Radian) VALUES (?, 3, ?, ?)",
                       {sys, w * 4, w});
            db.execute("INSERT INTO RaceWPSurvey (RaceID, WarpPointID, Charted) VALUES (1, ?, 1)", {db.lastInsertId()});
        }
    }
    return first;
}

void BM_ShowSystem1024(benchmark::State& state) {
    auto db = freshBenchDatabase("vt-bench-system-window");
    vt::ctx().game = db;
    const int64_t first = fill(*db);
    vt::bench::setGameInHand(vt::GameId(1));
    vt::logon().nDefaultRaceID = vt::RaceId{1};
    vt::logon().bSM = true;
    vt::habitability().RaceHI[4] = 1;
    vt::habitability().nHIMode = 1;
    vt::OpenArgs args;
    args.systemID = vt::SystemId{static_cast<int32_t>(first)};
    vt::ui::frmSystem1024 w(args);
    int next = 1;
    for (auto _ : state) {
        w.MoveToSystem(vt::SystemId(static_cast<int32_t>(first + next)));  // the other system, then back
        next = next == 1 ? 0 : 1;
    }
    // What one showing put on screen, as a check that the figure is of a full showing.
    auto* planets = w.findChild<QTableView*>("grdPrimaryPlanets");
    auto* moons = w.findChild<QTableView*>("grdMoons");
    if (!planets || !planets->model() || !moons || !moons->model()) {
        state.SkipWithError("the system window has no planet or moon grid");
        vt::ctx().game.reset();
        return;
    }
    const QAbstractItemModel& m = *planets->model();
    int shown = 0;
    while (shown < m.rowCount() && !m.index(shown, 0).data().toString().isEmpty()) ++shown;
    state.counters["planets"] = shown;
    state.counters["moon rows"] = moons->model()->rowCount();
    vt::ctx().game.reset();
}
BENCHMARK(BM_ShowSystem1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

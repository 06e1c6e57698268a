// Opening the galactic map window on a galaxy of 2,000 systems, all known to the viewing race,
// and one zoom step with its redraw; loading and drawing that galaxy whole; the system mapping
// window on it; the hex map's heaviest redraw. The galaxy is a campaign made by the program's own
// generation (as "vtdb campaign" makes it); the race is then given every system's record.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include "bench_size.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/state.h"
#include "maps/mapdraw.h"
#include "maps/systemlist.h"
#include "maps/ui/frmAltMap.h"
#include "maps/ui/frmMap.h"
#include "maps/ui/frmSystemMap.h"
#include "support/gameinhand.h"
#include "vtdb/campaign_run.h"

namespace {


vt::bench::BenchDialogs quiet;
long viewer = 0;

// The campaign, made once per run; the first race knows every system.
void galaxy() {
    static bool made = false;
    if (made) return;
    made = true;
    vt::bench::offscreenApplication();
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-map";
    std::filesystem::remove_all(dir);
    vt::CampaignSize size;
    size.races = 3;
    size.systems = 2000;
    size.seed = 20261217;
    std::string password;
    vt::bench::shrink(size);
    const vt::CampaignResult r = vt::tools::writeCampaign(dir, size, password);
    const auto settings = vt::InstallSettings::load((dir / vt::InstallSettings::kFileName).string());
    vt::ctx().settings = settings;
    vt::ctx().game = vt::Database::open((dir / "Veltrane.mdb").string(), settings.databasePassword);
    vt::ctx().dialogs = &quiet;
    auto& db = *vt::ctx().game;
    const long race = r.raceIDs.front();
    viewer = race;
    db.execute("insert into RaceSysSurvey (RaceID, SystemID, Name, Xcor, Ycor) "
               "select ?, S.SystemID, 'S' || S.SystemNumber, (S.SystemNumber % 50) * 700, (S.SystemNumber / 50) * 700 "
               "from System S where not exists (select 1 from RaceSysSurvey R where R.RaceID = ? and "
               "R.SystemID = S.SystemID)",
               {vt::Variant(race), vt::Variant(race)});
    vt::bench::takeFileGame(db);
    vt::logon().nDefaultRaceID = vt::RaceId{static_cast<int32_t>(race)};
}

void BM_MapOpen(benchmark::State& state) {
    galaxy();
    int64_t systems = 0;
    for (auto _ : state) {
        auto* w = static_cast<vt::ui::frmAltMap*>(vt::ui::frmAltMap::make({}));
        w->resize(1600, 1000);
        w->show();
        w->RefreshView();
        benchmark::DoNotOptimize(w->grab());
        systems = w->MapSystems()->Count();
        state.PauseTiming();
        w->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["systems"] = static_cast<double>(systems);
}
BENCHMARK(BM_MapOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MapZoomStep(benchmark::State& state) {
    galaxy();
    auto* w = static_cast<vt::ui::frmAltMap*>(vt::ui::frmAltMap::make({}));
    w->resize(1600, 1000);
    w->show();
    w->RefreshView();
    bool in = true;
    for (auto _ : state) {
        w->MapSystems()->Zoom(in);
        benchmark::DoNotOptimize(w->grab());
        in = !in;
    }
    w->close();
    QApplication::processEvents();
}
BENCHMARK(BM_MapZoomStep)->Unit(benchmark::kMillisecond)->Iterations(20);

// The system mapping window on the same 2,000 known systems: its load with the first display
// (survey information) and the warp lines, shown and painted once.
void BM_SystemMappingOpen(benchmark::State& state) {
    galaxy();
    vt::windowValues().nMapScale = 100;
    int64_t boxes = 0;
    for (auto _ : state) {
        auto* w = new vt::ui::frmMap({});
        w->show();
        benchmark::DoNotOptimize(w->grab());
        boxes = static_cast<int64_t>(w->boxes().boxes.size());
        state.PauseTiming();
        w->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["systems"] = static_cast<double>(boxes);
}
BENCHMARK(BM_SystemMappingOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// The galaxy's systems read for the race and drawn whole at zoom 1 on a screen of 2000 by 1600
// pixels with every layer on.
void BM_GalaxyLoadAndDraw(benchmark::State& state) {
    galaxy();
    vt::MapOptions o;
    o.nShowNames = o.nShowSystemNumbers = o.nShowFleets = o.nShowCombatFleets = o.nShowUnexploredWP = 1;
    o.nShowWPSurvey = o.nShowBodySurvey = o.nShowProduction = o.nShowAvailableAsteroids = o.nShowO2 = 1;
    o.nHabDisplayMode = 2;
    const vt::MapPictures pictures = vt::standardMapPictures();
    QImage img(2000, 1600, QImage::Format_RGB32);
    int64_t systems = 0;
    for (auto _ : state) {
        vt::SystemList list(vt::RaceId(static_cast<int32_t>(viewer)), true);
        list.view().nMapWidth = 36000;
        list.view().nMapHeight = 29000;
        QPainter p(&img);
        benchmark::DoNotOptimize(vt::drawMap(p, list, list.view(), o, pictures));
        systems = list.Count();
    }
    state.counters["systems"] = static_cast<double>(systems);
}
BENCHMARK(BM_GalaxyLoadAndDraw)->Unit(benchmark::kMillisecond)->Iterations(5);

// The hex map of the busiest system zoomed out to its smallest hexes: one redraw and paint.
void BM_HexMapRedraw(benchmark::State& state) {
    galaxy();
    vt::OpenArgs a;
    a.systemID = vt::SystemId{static_cast<int32_t>(vt::ctx().game->scalar(
        "select St.SystemID from Planet P join Star St on St.StarID = P.StarID group by St.SystemID order by count(*) desc, "
        "St.SystemID limit 1").toLongOr(0))};
    auto* w = new vt::ui::frmSystemMap(a);
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 768);
    w->show();
    QApplication::processEvents();
    for (int i = 0; i < 10; ++i) {
        QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier);
        QApplication::sendEvent(w, &minus);
    }
    for (auto _ : state) {
        w->UpdateMap();
        benchmark::DoNotOptimize(w->grab());
    }
    state.counters["hex width"] = w->hex().W;
    w->close();
    delete w;
}
BENCHMARK(BM_HexMapRedraw)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

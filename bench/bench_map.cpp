// The galactic map's first draw as the menu opens it, on the campaign VT_BENCH_CAMPAIGN names (else
// on a galaxy of 2,000 systems, all known to the viewing race); one zoom step with its redraw;
// loading and drawing that galaxy whole; the system mapping window on it; the hex map's heaviest
// redraw. The galaxy is a campaign made by the program's own generation (as "vtdb campaign" makes
// it); the race is then given every system's record.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include "bench_profile.h"
#include "bench_size.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/keycommands_ui.h"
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

// The game the map opens on: a copy of the campaign VT_BENCH_CAMPAIGN names (its first race the
// default), made once, else the galaxy above. Each round opens it again as the program opens a
// game, so the map reads through a connection that has read nothing yet.
struct MapGame {
    std::filesystem::path file;
    vt::InstallSettings settings;
    vt::RaceId race;
    bool galaxy = false;
};

const MapGame& mapGame() {
    static MapGame g = [] {
        vt::bench::offscreenApplication();
        // Windows are made ready as they show, as the program has them (fitted to the screen,
        // their mnemonics given).
        vt::ui::installKeyDispatcher();
        MapGame m;
        const char* dir = std::getenv("VT_BENCH_CAMPAIGN");
        if (!dir) {
            galaxy();
            m.file = vt::ctx().game->path();
            m.settings = vt::ctx().settings;
            m.race = vt::RaceId{static_cast<int32_t>(viewer)};
            m.galaxy = true;
            return m;
        }
        vt::ctx().dialogs = &quiet;
        const std::filesystem::path from(dir);
        // Copied again only when the campaign is newer: a fresh copy of a large file is still
        // being written out while the rounds run.
        const auto here = std::filesystem::temp_directory_path() / "vt-bench-map-campaign";
        m.file = here / "Veltrane.mdb";
        if (!std::filesystem::exists(m.file) ||
            std::filesystem::last_write_time(from / "Veltrane.mdb") > std::filesystem::last_write_time(m.file)) {
            std::filesystem::remove_all(here);
            std::filesystem::create_directories(here);
            std::filesystem::copy_file(from / "Veltrane.mdb", m.file);
        }
        m.settings = vt::InstallSettings::load((from / vt::InstallSettings::kFileName).string());
        auto db = vt::Database::open(m.file.string(), m.settings.databasePassword);
        m.race = vt::RaceId{static_cast<int32_t>(
            db->scalar("SELECT min(RaceID) FROM Race WHERE GameID = (SELECT min(GameID) FROM Game)").toLong())};
        return m;
    }();
    return g;
}

void reopen(const MapGame& g) {
    vt::ctx().game.reset();
    vt::ctx().settings = g.settings;
    if (const auto problem = vt::openGameDatabase(g.file.string())) throw std::runtime_error(*problem);
    vt::bench::StatementProfile::attach(vt::ctx().game->handle());
    vt::bench::takeFileGame(*vt::ctx().game);
    vt::logon().nDefaultRaceID = g.race;
}

// What the other benchmarks here read: the galaxy as galaxy() opened it, when it was made. The
// game opened last closes here, while the libraries it uses are still there.
void leave(const MapGame& g, std::shared_ptr<vt::Database> before, const vt::InstallSettings& settings) {
    vt::ctx().game.reset();
    vt::ctx().settings = settings;
    if (g.galaxy) {
        vt::ctx().game = vt::Database::open(g.file.string(), settings.databasePassword);
        vt::bench::takeFileGame(*vt::ctx().game);
        vt::logon().nDefaultRaceID = g.race;
    } else if (before) {
        vt::ctx().game = std::move(before);
        vt::bench::takeFileGame(*vt::ctx().game);
    }
}

// Sees the map surface's paint go by; once the event loop has delivered it, the map is drawn.
class PaintSeen : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) seen = true;
        return false;
    }
};

// What a round times, apart so that a profiler can be told to count it alone (callgrind's
// --toggle-collect=*openAndDraw*): the menu's opening, then the event loop until the map has painted.
[[gnu::noinline]] vt::ui::frmAltMap* openAndDraw(bool& painted) {
    vt::ui::frmAltMap::OpenGGM({});
    auto* w = vt::ui::frmAltMap::loaded();
    if (!w) return nullptr;
    PaintSeen paint;
    w->findChild<QWidget*>("picMap")->installEventFilter(&paint);
    for (int i = 0; i < 1000 && !paint.seen; ++i) QApplication::processEvents();
    w->findChild<QWidget*>("picMap")->removeEventFilter(&paint);
    painted = paint.seen;
    return w;
}

// The galactic map's first draw, as the menu opens it: the window made, shown at its own size on
// the default race's home system, and the event loop run until the map surface has painted.
// One round a repetition, on a game just opened; the window is closed and gone before the next.
// The program's screen is QT_QPA_PLATFORM=offscreen:configfile=tests/support/screen-1366x768.json;
// the plain offscreen screen is 800 by 600.
constexpr int kMapOpenRounds = 25;

void BM_MapOpen(benchmark::State& state) {
    static int round = 0;
    const MapGame& g = mapGame();
    // Another benchmark's galaxy stays open aside, unless it is the game opened here.
    std::shared_ptr<vt::Database> before = g.galaxy ? nullptr : vt::ctx().game;
    const vt::InstallSettings settings = vt::ctx().settings;
    reopen(g);
    if (round++ == 0) vt::bench::StatementProfile::clear();
    int64_t systems = 0;
    QSize surface;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bool painted = false;
        auto* w = openAndDraw(painted);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!w) {
            state.SkipWithError("the map did not open");
            break;
        }
        if (!painted) state.SkipWithError("the map surface never painted");
        systems = w->MapSystems()->Count();
        surface = w->findChild<QWidget*>("picMap")->size();
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["systems"] = static_cast<double>(systems);
    state.counters["map width"] = surface.width();
    state.counters["map height"] = surface.height();
    if (round == kMapOpenRounds) vt::bench::StatementProfile::print("galactic map's first draw, per round", round, 24);
    leave(g, std::move(before), settings);
}
BENCHMARK(BM_MapOpen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(vt::bench::size(kMapOpenRounds, 1))
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->DisplayAggregatesOnly(true);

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

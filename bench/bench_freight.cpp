// The month's freight phase with 2,000 tasks due or running, on a campaign of 10 races and 500
// systems made by the program's own campaign maker. Each run is rolled back.
#include <benchmark/benchmark.h>

#include "bench_size.h"

#include <filesystem>

#include "core/context.h"
#include "core/db/database.h"
#include "core/settings.h"
#include "core/monthrun.h"
#include "freight/completion.h"
#include "support/gameinhand.h"
#include "vtdb/campaign_run.h"

namespace {

std::filesystem::path campaign() {
    static std::filesystem::path made;
    if (!made.empty()) return made;
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-freight";
    std::filesystem::remove_all(dir);
    vt::CampaignSize size;
    size.races = 10;
    size.systems = 500;
    size.seed = 20261217;
    std::string password;
    vt::bench::shrink(size);
    vt::tools::writeCampaign(dir, size, password);
    made = dir / "Veltrane.mdb";
    return made;
}

void BM_UpdateCFNTasks2000(benchmark::State& state) {
    const auto path = campaign();
    vt::ctx().game = vt::Database::open(path.string(), vt::InstallSettings::load((path.parent_path() / vt::InstallSettings::kFileName).string()).databasePassword);
    vt::Database& db = *vt::ctx().game;
    vt::bench::takeFileGameAndMonth(db);
    // 2,000 tasks copied from the campaign's own, half of them due: money, colonists, and more.
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000 / (SELECT COUNT(*) FROM CFNTasks))"
               " INSERT INTO CFNTasks (GameID, RaceID, TaskType, ItemAmount, Duration, StartSystemID, DestSystemID, BodyType,"
               " DestBodyType, O2Bodies, NumAst, Description)"
               " SELECT GameID, RaceID, TaskType, ItemAmount, 1 + i % 2, StartSystemID, DestSystemID, BodyType, DestBodyType, O2Bodies,"
               " NumAst, Description FROM CFNTasks, n");
    // The month's dialogs, as the freight phase runs within the month: told messages are kept.
    vt::month::BatchDialogs quiet;
    vt::ctx().dialogs = &quiet;
    int64_t left = 0;
    for (auto _ : state) {
        db.begin();
        vt::freight::UpdateCFNTasks();
        state.PauseTiming();
        left = db.scalar("SELECT COUNT(*) FROM CFNTasks").toLongOr(0);
        db.rollback();
        state.ResumeTiming();
    }
    state.counters["tasks"] = static_cast<double>(db.scalar("SELECT COUNT(*) FROM CFNTasks").toLongOr(0));
    state.counters["tasks left"] = static_cast<double>(left);
    vt::ctx().game.reset();
    vt::ctx().dialogs = nullptr;
}
BENCHMARK(BM_UpdateCFNTasks2000)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

}  // namespace

// The month's income refresh and every race's supply network on a campaign of 20 races and 2,000
// systems made by the program's own campaign maker (populations, depots and the supply rules
// included). Each run is rolled back, so every run starts from the same records.
#include <benchmark/benchmark.h>

#include "bench_size.h"

#include <filesystem>

#include "core/context.h"
#include "core/db/database.h"
#include "core/settings.h"
#include "economy/income.h"
#include "supply/network.h"
#include "support/gameinhand.h"
#include "vtdb/campaign_run.h"

namespace {

std::filesystem::path campaign() {
    static std::filesystem::path made;
    if (!made.empty()) return made;
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-supply";
    std::filesystem::remove_all(dir);
    vt::CampaignSize size;
    size.races = 20;
    size.systems = 2000;
    size.seed = 20261217;
    size.fleets = 200;
    size.ships = 1000;
    std::string password;
    vt::bench::shrink(size);
    vt::tools::writeCampaign(dir, size, password);
    made = dir / "Veltrane.mdb";
    return made;
}

void BM_IncomesAndSupplyNetwork(benchmark::State& state) {
    const auto path = campaign();
    vt::ctx().game = vt::Database::open(path.string(), vt::InstallSettings::load((path.parent_path() / vt::InstallSettings::kFileName).string()).databasePassword);
    vt::Database& db = *vt::ctx().game;
    vt::bench::takeFileGameAndMonth(db);
    int64_t supplied = 0;
    for (auto _ : state) {
        db.begin();
        vt::economy::UpdateSystemIncomes();
        vt::supply::AllRacesSystemSupply();
        state.PauseTiming();
        supplied = db.scalar("SELECT COUNT(*) FROM RaceSysSurvey WHERE SupplyStatus > 0").toLongOr(0);
        db.rollback();
        state.ResumeTiming();
    }
    state.counters["supplied systems"] = static_cast<double>(supplied);
    state.counters["survey rows"] = static_cast<double>(db.scalar("SELECT COUNT(*) FROM RaceSysSurvey").toLongOr(0));
    vt::ctx().game.reset();
}
BENCHMARK(BM_IncomesAndSupplyNetwork)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(2.0));

}  // namespace

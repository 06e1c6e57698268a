// Making a campaign of 20 races and 2,000 systems with the program's own generation: the races as
// the race window's New makes them, each with a generated home system, the rest found through
// warp points. Reported in seconds per campaign.
#include <benchmark/benchmark.h>

#include "bench_size.h"

#include <filesystem>

#include "vtdb/campaign_run.h"

namespace {

void BM_Campaign(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-campaign";
    vt::CampaignSize size;
    size.races = static_cast<int>(state.range(0));
    size.systems = static_cast<int>(state.range(1));
    size.seed = 20261217;
    int64_t systems = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        std::string password;
        vt::bench::shrink(size);
        vt::CampaignResult r = vt::tools::writeCampaign(dir, size, password);
        systems += r.systems;
        benchmark::DoNotOptimize(r);
    }
    std::filesystem::remove_all(dir);
    state.counters["systems"] = benchmark::Counter(static_cast<double>(systems), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Campaign)->Args({20, 2000})->Args({3, 50})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

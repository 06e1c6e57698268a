// Turn Results of every race of a campaign made by "vtdb campaign" (VT_BENCH_CAMPAIGN names its
// folder, relative to the folder the benchmark starts in or whole; without it this skips): the
// page check of the file and every race's rows read on this thread, and one PDF a race laid out
// and written side by side on as many threads as the process may use (run it under `taskset -c
// 0,1` for two cores). BM_CampaignTurnResults reads every race first and then writes, as the
// Turn Results window does; BM_CampaignTurnResultsAsRead lays out each race as soon as it is
// read, as `vtdb results` does. A campaign ended for a month (`--months 1`, or `vtdb month`) has
// the month's letters, most of a race's pages. The game file is copied into a temporary folder
// once, so the campaign is left as made and the PDFs go beside the copy. CPU is the whole
// process's, every thread's; counters: the files, the sheets' size and the PDFs' size in MB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_db.h"
#include "bench_folderkey.h"
#include "bench_dialogs.h"
#include "core/access.h"
#include "core/context.h"
#include "core/session.h"
#include "results/turnresults.h"
#include "support/gameinhand.h"

namespace fs = std::filesystem;

namespace {

void campaignTurnResults(benchmark::State& state, bool asRead) {
    const char* from = std::getenv("VT_BENCH_CAMPAIGN");
    if (!from) {
        state.SkipWithError("VT_BENCH_CAMPAIGN names no campaign folder");
        return;
    }
    const fs::path campaign = fs::absolute(from);
    vt::bench::offscreenApplication();
    const fs::path dir = fs::temp_directory_path() / "vt-bench-campaign-results";
    fs::remove_all(dir);
    fs::create_directories(dir);
    copyToDisk(campaign / "Veltrane.mdb", dir / "Veltrane.mdb");
    const std::string key = folderKey(campaign);
    const std::string keyBefore = vt::ctx().settings.databasePassword;
    vt::ctx().settings.databasePassword = key;
    vt::ctx().game = vt::Database::open((dir / "Veltrane.mdb").string(), key);
    const vt::bench::GameInHand inHand = vt::bench::takeFileGameAndMonth(*vt::ctx().game);
    vt::logon().bSM = true;  // the referee writes them
    std::vector<vt::RaceId> races;
    for (const auto& r : vt::results::openGameRaces()) races.push_back(r.raceID);
    const vt::results::ResultTurn month{inHand.month, std::nullopt};
    std::vector<fs::path> files;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (asRead) {
            files = vt::results::writeForOpenGame(vt::currentAccess(), month, races);
        } else {
            const auto sheets = vt::results::readOpenGameSheets(vt::currentAccess(), month, races);
            files = vt::results::writeSheets(sheets, vt::results::openGameFolder()).files;
            bytes = 0;
            for (const auto& s : sheets.races) bytes += s.html.size();
        }
    }
    std::uintmax_t pdf = 0;
    for (const auto& f : files) pdf += fs::file_size(f);
    state.counters["files"] = static_cast<double>(files.size());
    if (!asRead) state.counters["sheetsMB"] = static_cast<double>(bytes) / 1e6;
    state.counters["pdfMB"] = static_cast<double>(pdf) / 1e6;
    vt::ctx().game.reset();
    vt::ctx().settings.databasePassword = keyBefore;
    fs::remove_all(dir);
}

void BM_CampaignTurnResults(benchmark::State& state) { campaignTurnResults(state, false); }
void BM_CampaignTurnResultsAsRead(benchmark::State& state) { campaignTurnResults(state, true); }
BENCHMARK(BM_CampaignTurnResults)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();
BENCHMARK(BM_CampaignTurnResultsAsRead)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();

}  // namespace

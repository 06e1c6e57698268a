// Turn Results of every race of a campaign made by "vtdb campaign" (VT_BENCH_CAMPAIGN names its
// folder, relative to the folder the benchmark starts in or whole; without it this skips): the
// page check of the file, every race's rows read on this thread, then one PDF a race laid out and
// written side by side on as many threads as the process may use (run it under `taskset -c 0,1`
// for two cores). A campaign ended for a month (`--months 1`, or `vtdb month`) has the month's
// letters, most of a race's pages. The game file is copied into a temporary folder once, so the
// campaign is left as made and the PDFs go beside the copy; counters: the files and the sheets'
// size in MB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_db.h"
#include "bench_dialogs.h"
#include "core/access.h"
#include "core/context.h"
#include "core/currentgame.h"
#include "core/session.h"
#include "results/turnresults.h"
#include "support/currentgame.h"

namespace fs = std::filesystem;

namespace {

void BM_CampaignTurnResults(benchmark::State& state) {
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
    const long long gameID = vt::ctx().game->scalar("SELECT GameID FROM Game ORDER BY GameID LIMIT 1").toLong();
    vt::setCurrentGameId(vt::GameId(static_cast<int32_t>(gameID)));
    vt::setCurrentGameTurn(static_cast<int>(vt::ctx().game->scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {gameID}).toLongOr(0)));
    vt::logon().bSM = true;  // the referee writes them
    std::vector<vt::RaceId> races;
    for (const auto& r : vt::results::openGameRaces()) races.push_back(r.raceID);
    const vt::results::ResultTurn month{vt::currentGameTurn(), std::nullopt};
    std::size_t files = 0, bytes = 0;
    for (auto _ : state) {
        const auto sheets = vt::results::readOpenGameSheets(vt::currentAccess(), month, races);
        files = vt::results::writeSheets(sheets, vt::results::openGameFolder()).files.size();
        bytes = 0;
        for (const auto& s : sheets.races) bytes += s.html.size();
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["sheetsMB"] = static_cast<double>(bytes) / 1e6;
    vt::ctx().game.reset();
    vt::ctx().settings.databasePassword = keyBefore;
    fs::remove_all(dir);
}
BENCHMARK(BM_CampaignTurnResults)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

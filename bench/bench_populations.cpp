// The population grid of the race with the most populations in a campaign of 20 races and 2,000
// systems made by the program's own campaign maker (goal: under 0.2 s).
#include <benchmark/benchmark.h>

#include "bench_size.h"

#include <filesystem>

#include "core/context.h"
#include "core/db/database.h"
#include "core/settings.h"
#include "core/session.h"
#include "economy/populations.h"
#include "support/gameinhand.h"
#include "vtdb/campaign_run.h"

namespace {

void BM_PopulationGridOfTheLargestRace(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-populations";
    std::filesystem::remove_all(dir);
    vt::CampaignSize size;
    size.races = 20;
    size.systems = 2000;
    size.seed = 20261218;
    std::string password;
    vt::bench::shrink(size);
    vt::tools::writeCampaign(dir, size, password);
    vt::ctx().game = vt::Database::open((dir / "Veltrane.mdb").string(),
                                        vt::InstallSettings::load((dir / vt::InstallSettings::kFileName).string()).databasePassword);
    vt::Database& db = *vt::ctx().game;
    const vt::GameId game = vt::bench::takeFileGame(db);
    const int32_t race = static_cast<int32_t>(
        db.scalar("SELECT RaceID FROM (SELECT RaceID, COUNT(*) AS N FROM (SELECT RaceID FROM Planet WHERE RaceID > 0 UNION ALL"
                  " SELECT RaceID2 FROM Planet WHERE RaceID2 > 0 UNION ALL SELECT RaceID FROM Moon WHERE RaceID > 0)"
                  " WHERE RaceID IN (SELECT RaceID FROM Race WHERE GameID = ? AND \"Default\" = 0) GROUP BY RaceID)"
                  " ORDER BY N DESC LIMIT 1",
                  {game})
            .toLongOr(0));
    size_t rows = 0;
    vt::logon().bSM = true;  // the Space Master's access, which sees every race
    const vt::RaceAccess access = vt::currentAccess();
    for (auto _ : state) rows = vt::economy::populationGrid(access, vt::RaceId{race}, true, false).rows.size();
    state.counters["rows"] = static_cast<double>(rows);
    vt::ctx().game.reset();
}
BENCHMARK(BM_PopulationGridOfTheLargestRace)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

}  // namespace

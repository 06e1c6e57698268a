// The research of a campaign of 10 races and 500 systems made by the program's own campaign
// maker: the month's research cost of every race, and the research window's New Tech list and
// grid for every race. The cost runs are rolled back.
#include <benchmark/benchmark.h>

#include "bench_size.h"

#include <filesystem>
#include <vector>

#include "core/access.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/rules/catalogue.h"
#include "core/settings.h"
#include "core/session.h"
#include "research/cost.h"
#include "research/research.h"
#include "support/gameinhand.h"
#include "vtdb/campaign_run.h"

namespace {

std::filesystem::path researchCampaign() {
    static std::filesystem::path made;
    if (!made.empty()) return made;
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-research";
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

std::vector<vt::RaceId> openCampaign() {
    const auto path = researchCampaign();
    vt::ctx().game = vt::Database::open(path.string(), vt::InstallSettings::load((path.parent_path() / vt::InstallSettings::kFileName).string()).databasePassword);
    vt::reloadRules();
    vt::Database& db = *vt::ctx().game;
    vt::bench::takeFileGame(db);
    std::vector<vt::RaceId> races;
    for (const auto& r : vt::research::researchRaces()) races.push_back(r.RaceID);
    return races;
}

void BM_ResearchCostAllRaces(benchmark::State& state) {
    const auto races = openCampaign();
    vt::Database& db = *vt::ctx().game;
    for (auto _ : state) {
        db.begin();
        for (vt::RaceId r : races) benchmark::DoNotOptimize(vt::research::UpdateRaceResearchCost(r));
        db.rollback();
    }
    state.counters["races"] = static_cast<double>(races.size());
    state.counters["research rows"] = static_cast<double>(db.scalar("SELECT COUNT(*) FROM RaceTech WHERE Researching > 0").toLongOr(0));
    vt::ctx().game.reset();
}
BENCHMARK(BM_ResearchCostAllRaces)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

void BM_ResearchWindowListsAllRaces(benchmark::State& state) {
    const auto races = openCampaign();
    std::size_t entries = 0;
    vt::logon().bSM = true;  // the Space Master's access, which sees every race
    const vt::RaceAccess access = vt::currentAccess();
    for (auto _ : state) {
        entries = 0;
        for (vt::RaceId r : races) {
            const auto facts = vt::research::raceFacts(r);
            entries += vt::research::newTechList(access, r, facts->TechLevel, facts->GovTypeID, false, vt::research::ListKind::Research).size();
            entries += vt::research::researchGrid(access, r, false).size();
        }
    }
    state.counters["entries"] = static_cast<double>(entries);
    vt::ctx().game.reset();
}
BENCHMARK(BM_ResearchWindowListsAllRaces)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

}  // namespace

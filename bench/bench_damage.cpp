// 1,000 volleys of damage through the component order against ships of a campaign of 20,000
// ships made as `vtdb campaign` makes it (8 races, 400 systems, 800 fleets of the races' own
// designs). Each volley is one action as the program commits it: the damage with its control
// sheet and repair cost, then the destruction check. Each run starts from a copy of the campaign.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include "bench_db.h"
#include "bench_folderkey.h"

#include "bench_size.h"

#include <filesystem>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/dialogs.h"
#include "core/rules/catalogue.h"
#include "core/installsettings.h"
#include "damage/damage.h"
#include "support/gameinhand.h"
#include "vtdb/campaign_run.h"

namespace {

const int kShips = vt::bench::size(20000, 40);
const int kVolleys = vt::bench::size(1000, 20);


std::filesystem::path campaign() {
    static std::filesystem::path made;
    if (!made.empty()) return made;
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-damage";
    std::filesystem::remove_all(dir);
    vt::CampaignSize size;
    size.races = 8;
    size.systems = 400;
    size.fleets = 800;
    size.ships = kShips;
    size.seed = 20261217;
    std::string password;
    vt::bench::shrink(size);
    vt::tools::writeCampaign(dir, size, password);
    made = dir / "Veltrane.mdb";
    return made;
}

void BM_DamageVolleys(benchmark::State& state) {
    const auto source = campaign();
    const auto work = source.parent_path() / "Damage.mdb";
    vt::bench::BenchDialogs silent({.yes = true});
    vt::ctx().dialogs = &silent;
    int64_t ships = 0, destroyed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vt::ctx().game.reset();
        std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);
        vt::ctx().game = vt::Database::open(work.string(), folderKey(source.parent_path()));
        vt::reloadRules();
        vt::bench::takeFileGame(*vt::ctx().game);
        std::vector<int32_t> ids;
        for (vt::Recordset rs = vt::ctx().game->openRecordset("SELECT ShipID FROM Ship ORDER BY ShipID", {}, vt::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            ids.push_back(rs.field(0).toLong());
        ships = static_cast<int64_t>(ids.size());
        destroyed = 0;
        state.ResumeTiming();
        for (int v = 0; v < kVolleys; ++v) {
            vt::Transaction t(*vt::ctx().game);
            int32_t points = 3 + v % 7;
            const vt::ShipId ship{ids[static_cast<size_t>(v) * 7919 % ids.size()]};
            benchmark::DoNotOptimize(vt::damage::cmdApplyDamage(ship, v % 4, points, v % 2, true, false));
            destroyed += vt::damage::CheckForDestruction(ship) ? 1 : 0;
            t.commit();
        }
    }
    vt::ctx().game.reset();
    vt::ctx().dialogs = nullptr;
    state.counters["volleys"] = kVolleys;
    state.counters["ships"] = static_cast<double>(ships);
    state.counters["destroyed"] = static_cast<double>(destroyed);
}
BENCHMARK(BM_DamageVolleys)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

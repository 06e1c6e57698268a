// One automatic design run on a campaign race made by the program's own campaign maker: the
// whole design, its order, control sheet, class and texts, written and rolled back each time.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include "bench_db.h"
#include "bench_folderkey.h"

#include "bench_size.h"

#include <filesystem>

#include "autodesign/designrun.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/rules/catalogue.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "support/gameinhand.h"
#include "vtdb/campaign_run.h"

namespace {


void BM_AutomaticDesignRun(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-autodesign";
    std::filesystem::remove_all(dir);
    vt::CampaignSize size;
    size.races = 2;
    size.systems = 40;
    size.seed = 20261217;
    std::string password;
    vt::bench::shrink(size);
    vt::tools::writeCampaign(dir, size, password);
    vt::ctx().game = vt::Database::open((dir / "Veltrane.mdb").string(), folderKey(dir));
    vt::reloadRules();
    vt::Database& db = *vt::ctx().game;
    vt::bench::takeFileGame(db);
    vt::logon().nDefaultRaceID = vt::RaceId{static_cast<int32_t>(db.scalar("SELECT MIN(RaceID) FROM DesignPhil").toLongOr(0))};
    vt::bench::BenchDialogs naming({.yes = true, .input = std::string("Bench Class")});
    vt::ctx().dialogs = &naming;
    int64_t built = 0;
    for (auto _ : state) {
        db.begin();
        built += vt::autodesign::CreateShipDesign(vt::currentAccess(), vt::logon().nDefaultRaceID, 1, false, true) ? 1 : 0;
        db.rollback();
    }
    state.counters["built"] = static_cast<double>(built);
    vt::ctx().dialogs = nullptr;
    vt::ctx().game.reset();
}
BENCHMARK(BM_AutomaticDesignRun)->Unit(benchmark::kMillisecond);

}  // namespace

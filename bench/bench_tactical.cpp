// One tactical impulse on the battle map with 200 map groups of two races in one system, sensors
// included, on a campaign made by the campaign maker (the first two races' groups meet there).
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include "bench_size.h"

#include <filesystem>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/gamedb.h"
#include "core/settings.h"
#include "core/session.h"
#include "support/gameinhand.h"
#include "tactical/battlemap.h"
#include "vtdb/campaign_run.h"

namespace {

namespace fs = std::filesystem;

// The impulse asks nothing on this data; should it, nothing waits for an answer.
vt::bench::BenchDialogs quiet({.yes = true});

static void BM_TacticalImpulse(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "vt-bench-tactical";
    fs::remove_all(dir);
    vt::CampaignSize size;
    size.races = 2;
    size.systems = 60;
    size.seed = 7;
    size.fleets = 200;
    size.ships = 800;
    std::string password;
    vt::bench::shrink(size);
    const vt::CampaignResult made = vt::tools::writeCampaign(dir, size, password);
    const auto settings = vt::InstallSettings::load((dir / vt::InstallSettings::kFileName).string());
    vt::ctx().settings = settings;
    vt::ctx().game = vt::Database::open((dir / "Veltrane.mdb").string(), settings.databasePassword);
    vt::ctx().dialogs = &quiet;
    vt::bench::takeFileGame(*vt::ctx().game);
    vt::tactical::BattleMap m;
    m.viewRaceID = vt::RaceId(made.raceIDs.at(0));
    vt::runAction("bench", [&] {
        m.LoadAllRaces();
        const auto* g = &m.sides.item(1).item(1);
        m.systemID = g->GroupSystemID;
        m.bodies.SetupSystem(vt::SystemId{m.systemID}, vt::RaceId{m.viewRaceID});
        m.items.LoadItems(vt::SystemId{m.systemID});
        m.LoadSystemGroupShips(vt::SystemId{m.systemID});
    });
    int groups = 0;
    for (const auto& s : m.sides)
        for (const auto& g : s) groups += g.GroupSystemID == m.systemID;
    state.counters["groups"] = groups;
    vt::logon().bSM = true;
    const vt::RaceAccess everySide = vt::currentAccess();
    for (auto _ : state) vt::runAction("bench", [&] { m.advance(1, everySide); });
    vt::ctx().game.reset();
    vt::ctx().dialogs = nullptr;
    fs::remove_all(dir);
}
BENCHMARK(BM_TacticalImpulse)->Unit(benchmark::kMillisecond);

}  // namespace

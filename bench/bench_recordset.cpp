// The cost of the record layer on a campaign-sized table: open, walk and find.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/db/recordset.h"
#include "core/gamedb.h"
#include "bench_db.h"

namespace {

std::shared_ptr<vt::Database> campaign() {
    static std::shared_ptr<vt::Database> db;
    if (db) return db;
    db = freshBenchDatabase("vt-bench");
    vt::Transaction t(*db);
    for (int i = 0; i < 20000; ++i)
        db->execute("INSERT INTO Ship (RaceID, FleetID, ShipName) VALUES (?, ?, ?)",
                    {i % 12 + 1, i % 400 + 1, "Ship " + std::to_string(i)});
    t.commit();
    return db;
}

void BM_OpenFleetShips(benchmark::State& state) {
    auto db = campaign();
    int fleet = 1;
    for (auto _ : state) {
        vt::Recordset rs = db->openRecordset("select * from Ship where FleetID = ?", {fleet++ % 400 + 1});
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_OpenFleetShips);

void BM_FindInRaceShips(benchmark::State& state) {
    auto db = campaign();
    vt::Recordset rs = db->openRecordset("select * from Ship where RaceID = ?", {3});
    for (auto _ : state) benchmark::DoNotOptimize(rs.findFirst("ShipName = ?", {"ship 19994"}));
}
BENCHMARK(BM_FindInRaceShips);

}  // namespace

// One movement impulse of 2,000 moving fleets (patrols, arrivals at the end of their paths and
// survey fleets among them) on a galaxy of 2,000 systems known to four races, with the interaction
// report, committed as the program commits it. Each run starts from a copy of the same database,
// on the disk before the clock starts.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include "bench_profile.h"

#include <filesystem>

#include "bench_db.h"
#include "core/context.h"
#include "core/dialogs.h"
#include "core/startup.h"
#include "fleets/impulse.h"
#include "support/gameinhand.h"

namespace {

constexpr int kSystems = 2000;
constexpr int kFleets = 2000;
constexpr int kRaces = 4;

// The impulse shows no box on this data; should it, nothing waits for an answer.

std::filesystem::path galaxy() {
    static std::filesystem::path made;
    if (!made.empty()) return made;
    auto db = freshBenchDatabase("vt-bench-impulse");
    made = db->path();
    vt::Transaction t(*db);
    db->execute("INSERT INTO Game (GameID, GameName, GameTurn, GameImpulse, Populations, SensorNets) VALUES (1, 'Bench', 3, 1, 1, 1)");
    // The new database already holds the native races: the bench's races come after them.
    const int first = static_cast<int>(db->scalar("SELECT coalesce(max(RaceID), 0) FROM Race").toLongOr(0)) + 1;
    const auto raceOf = [first](int n) { return first + n - 1; };  // n from 1 to kRaces
    for (int r = 1; r <= kRaces; ++r) {
        db->execute("INSERT INTO Race (RaceID, GameID, RaceTitle, RaceName) VALUES (?, 1, ?, ?)",
                    {raceOf(r), "Race " + std::to_string(r), "R" + std::to_string(r)});
        db->execute("INSERT INTO ReportTurn (GameID, RaceID, GameTurn) VALUES (1, ?, 3)", {raceOf(r)});
    }
    for (int s = 1; s <= kSystems; ++s) {
        db->execute("INSERT INTO System (SystemID, GameID, SystemNumber) VALUES (?, 1, ?)", {s, s});
        db->execute("INSERT INTO Star (SystemID) VALUES (?)", {s});
        if (s % 10 == 0) db->execute("INSERT INTO Planet (StarID, RaceID) VALUES (?, ?)", {static_cast<long>(db->lastInsertId()), raceOf(s % kRaces + 1)});
        for (int r = 1; r <= kRaces; ++r)
            db->execute("INSERT INTO RaceSysSurvey (RaceID, SystemID, Name, SensorNet) VALUES (?, ?, ?, ?)",
                        {raceOf(r), s, "Star " + std::to_string(s), (s + r) % 25 == 0 ? 1 : 0});
    }
    for (int f = 1; f <= kFleets; ++f) {
        const int race = raceOf(f % kRaces + 1);
        const bool surveys = f % 50 == 0;
        const bool patrol = f % 10 == 0 && !surveys;
        const bool arrives = f % 5 == 0 && !patrol && !surveys;
        db->execute("INSERT INTO Fleet (FleetID, RaceID, FleetName, SystemID, Speed, ShowFleet, Patrol, ArrivalMessage, AutoSurveyHab) "
                    "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)",
                    {f, race, "Fleet " + std::to_string(f), (f * 7) % kSystems + 1, f % 3 == 0 ? 8 : 6, patrol ? 1 : 0, arrives ? 1 : 0,
                     surveys ? 1 : 0});
        const int steps = arrives ? 1 : 4;
        for (int m = 1; m <= steps; ++m)
            db->execute("INSERT INTO FleetMove (FleetID, MoveOrder, SystemID) VALUES (?, ?, ?)", {f, m, (f * 13 + m * 101) % kSystems + 1});
        if (surveys) {
            db->execute("INSERT INTO SystemSurvey (RaceID, SystemID, SurveyID) VALUES (?, ?, 2)", {race, (f * 13 + 101) % kSystems + 1});
            db->execute("INSERT INTO Ship (FleetID, RaceID, ShipName) VALUES (?, ?, 'Scout')", {f, race});
        }
    }
    t.commit();
    return made;
}

void BM_Impulse(benchmark::State& state) {
    const auto source = galaxy();
    const auto work = source.parent_path() / "Impulse.mdb";
    vt::bench::BenchDialogs silent({.yes = true});
    vt::ctx().dialogs = &silent;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vt::ctx().game.reset();
        copyToDisk(source, work);
        vt::ctx().settings.databasePassword = vt::InstallSettings{}.databasePassword;
        // As the program opens a game: its write-ahead log begun, the file marked in use.
        if (const auto problem = vt::openGameDatabase(work.string())) {
            state.SkipWithError(problem->c_str());
            break;
        }
        vt::bench::setGameInHand(vt::GameId(1), 3);
        vt::bench::setImpulseInHand(3);  // speed 8 makes two steps in impulse 3
        vt::bench::StatementProfile::attach(vt::ctx().game->handle());
        state.ResumeTiming();
        vt::Transaction t(*vt::ctx().game);
        steps += vt::fleets::playImpulse().fleetSteps;
        t.commit();
    }
    vt::bench::StatementProfile::print("the impulse, per run", static_cast<int>(state.iterations()), 20);
    vt::ctx().game.reset();
    vt::ctx().dialogs = nullptr;
    state.counters["fleet steps"] = benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Impulse)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

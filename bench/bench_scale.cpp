// The program's hot paths on a campaign made by "vtdb campaign" (VT_BENCH_CAMPAIGN names its
// folder; without it these benchmarks skip): start-up to the main window, the galactic map,
// the fleet window on a fleet of 500 ships, one movement impulse with every fleet moving, and a
// run of impulses in a row (VT_BENCH_IMPULSES, 300 by default) with the wall and processor time
// and the pages written of its first and last ten impulses,
// and the race comparison, the fleet analysis, the sector analysis and the system summary.
// The campaign is left as made; the moving fleets and the 500-ship fleet go into a copy,
// Bench.mdb beside it, made once and reused; the impulses run on a copy of it that is on the disk
// before the clock starts, so their commits do not pay for writing the copy back. VT_BENCH_PROFILE
// lists, after the fleet window, after one impulse and after the first and the last ten impulses
// in a row, and after the galactic map, the statements that took the most time, and gives each
// single impulse's time and the pages it read and wrote.
// VT_BENCH_KEEP_IMPULSE names where the file after one impulse is kept.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include "bench_db.h"

#include "bench_profile.h"
#include "bench_size.h"
#include "netchanges.h"
#include "wholeprocess.h"
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "core/access.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/dialogs.h"
#include "core/db/pagecheck.h"
#include "core/gamedb.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/session.h"
#include "core/ui/MDI.h"
#include "fleets/impulse.h"
#include "fleets/movement.h"
#include "fleets/ui/frmFleets.h"
#include "maps/ui/frmAltMap.h"
#include "messages/analysis.h"
#include "messages/fleetstats.h"
#include "messages/summary.h"
#include "support/gameinhand.h"

namespace fs = std::filesystem;

namespace {

vt::bench::BenchDialogs quiet({.threeWay = vt::Answer::Yes});

constexpr long kBenchFleetShips = 500;

struct Campaign {
    fs::path dir, bench;
    std::string key;
    long gameID = 0, raceID = 0, fleetID = 0;
};

void application() {
    vt::bench::offscreenApplication();
    vt::ctx().dialogs = &quiet;
}

// Every fleet patrols four of its race's known systems at speed 6 or 8; race 1 gets a fleet of
// 500 ships of its first class.
void prepare(vt::Database& db, const Campaign& c) {
    vt::Transaction t(db);
    db.execute("UPDATE Fleet SET Patrol = 1, Speed = CASE WHEN FleetID % 3 = 0 THEN 8 ELSE 6 END");
    db.execute("DELETE FROM FleetMove");
    db.execute("CREATE TEMP TABLE Known (RaceID INTEGER, N INTEGER, SystemID INTEGER, PRIMARY KEY (RaceID, N))");
    db.execute("INSERT INTO temp.Known SELECT r.RaceID, (SELECT count(*) FROM RaceSysSurvey q WHERE q.RaceID = r.RaceID AND "
               "q.SystemID < r.SystemID), r.SystemID FROM RaceSysSurvey r");
    db.execute("WITH k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 4) "
               "INSERT INTO FleetMove (FleetID, MoveOrder, SystemID) SELECT f.FleetID, k.i, (SELECT n.SystemID FROM temp.Known n "
               "WHERE n.RaceID = f.RaceID AND n.N = (f.FleetID * 7 + k.i * 13) % (SELECT count(*) FROM temp.Known m WHERE m.RaceID = "
               "f.RaceID)) FROM Fleet f, k");
    db.execute("DROP TABLE temp.Known");
    db.execute("INSERT INTO Fleet (RaceID, FleetName, SystemID, ReadinessID, ShowFleet) SELECT RaceID, 'Bench Fleet', SystemID, 3, 1 "
               "FROM Fleet WHERE RaceID = ? ORDER BY FleetID LIMIT 1",
               {c.raceID});
    const long fleet = static_cast<long>(db.lastInsertId());
    std::string columns;
    for (const auto& col : db.tableInfo("Ship").columns)
        if (col.name != "ShipID" && col.name != "FleetID") columns += ", " + col.name;
    db.execute("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) INSERT INTO Ship (FleetID" + columns +
                   ") SELECT ?" + columns + " FROM k, (SELECT * FROM Ship WHERE RaceID = ? ORDER BY ShipID LIMIT 1)",
               {kBenchFleetShips, fleet, c.raceID});
    t.commit();
}

const Campaign* campaign(benchmark::State& state) {
    static Campaign c;
    static bool tried = false;
    if (tried) return c.gameID ? &c : nullptr;
    tried = true;
    const char* dir = std::getenv("VT_BENCH_CAMPAIGN");
    if (!dir) {
        state.SkipWithError("VT_BENCH_CAMPAIGN names no campaign folder");
        return nullptr;
    }
    application();
    // Start-up runs in the campaign's folder: a relative name is taken from where the run began.
    c.dir = fs::absolute(dir);
    c.bench = c.dir / "Bench.mdb";
    c.key = vt::InstallSettings::load((c.dir / vt::InstallSettings::kFileName).string()).databasePassword;
    vt::ctx().settings = vt::InstallSettings::load((c.dir / vt::InstallSettings::kFileName).string());
    const bool fresh = !fs::exists(c.bench);
    if (fresh) fs::copy_file(c.dir / "Veltrane.mdb", c.bench);
    auto db = vt::Database::open(c.bench.string(), c.key);
    vt::addNewTables(*db);  // as start-up does for a file made by an older program
    c.gameID = db->scalar("SELECT GameID FROM Game ORDER BY GameID LIMIT 1").toLong();
    c.raceID = db->scalar("SELECT min(RaceID) FROM Race WHERE GameID = ?", {c.gameID}).toLong();
    if (fresh) prepare(*db, c);
    c.fleetID = db->scalar("SELECT max(FleetID) FROM Fleet WHERE FleetName = 'Bench Fleet'").toLong();
    return &c;
}

// Opened as the program opens a game (its write-ahead log begun, the file marked in use).
void openGame(const Campaign& c, const fs::path& file) {
    vt::ctx().game.reset();
    if (const auto problem = vt::openGameDatabase(file.string())) throw vt::VtError(vt::err::CannotOpen, vt::kProgramSource, *problem);
    vt::bench::StatementProfile::attach(vt::ctx().game->handle());
    vt::bench::takeFileGameAndMonth(*vt::ctx().game, vt::GameId(static_cast<int32_t>(c.gameID)), 1);
    vt::logon().nDefaultRaceID = vt::RaceId{static_cast<int32_t>(c.raceID)};
    vt::logon().sDefaultRaceTitle = vt::ctx().game->scalar("SELECT RaceTitle FROM Race WHERE RaceID = ?", {c.raceID}).toTextOr("");
}

// The program's start-up in the campaign's folder, as many times as the state asks; `before`
// runs (untimed) ahead of each.
void startUps(benchmark::State& state, const Campaign& c, const std::function<void()>& before = {}) {
    const fs::path was = fs::current_path();
    fs::current_path(c.dir);
    for (auto _ : state) {
        if (before) {
            state.PauseTiming();
            before();
            state.ResumeTiming();
        }
        vt::ui::MDI mdi;
        mdi.setInformationInterval(0);
        mdi.startUp();
        mdi.show();
        QApplication::processEvents();
        state.PauseTiming();
        vt::ctx().game.reset();
        vt::ctx().report.reset();
        state.ResumeTiming();
    }
    fs::current_path(was);
}

void BM_ScaleStartUp(benchmark::State& state) {
    if (const Campaign* c = campaign(state)) startUps(state, *c);
}
BENCHMARK(BM_ScaleStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same after a close that was not clean: the file still carries the mark of a connection that
// had it open, so start-up takes its longer look at the pages.
void BM_ScaleStartUpAfterUncleanClose(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    startUps(state, *c, [c] {
        auto db = vt::Database::open((c->dir / "Veltrane.mdb").string(), c->key);
        vt::markInUseUntilClosed(*db);
        db->setOnClose(nullptr);
    });
}
BENCHMARK(BM_ScaleStartUpAfterUncleanClose)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScaleMapOpen(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    openGame(*c, c->bench);
    vt::bench::StatementProfile::clear();
    int64_t systems = 0;
    for (auto _ : state) {
        auto* w = static_cast<vt::ui::frmAltMap*>(vt::ui::frmAltMap::make({}));
        w->resize(1600, 1000);
        w->show();
        w->RefreshView();
        benchmark::DoNotOptimize(w->grab());
        systems = w->MapSystems()->Count();
        state.PauseTiming();
        vt::bench::StatementProfile::label("closed");
        w->close();
        QApplication::processEvents();
        vt::bench::StatementProfile::label("");
        state.ResumeTiming();
    }
    state.counters["systems"] = static_cast<double>(systems);
    vt::bench::StatementProfile::print("galactic map open (its closing marked), per run", static_cast<int>(state.iterations()), 16);
    vt::ctx().game.reset();
}
BENCHMARK(BM_ScaleMapOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScaleFleetWindow(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    openGame(*c, c->bench);
    vt::OpenArgs args;
    args.fleetID = vt::FleetId{static_cast<int32_t>(c->fleetID)};
    for (auto _ : state) {
        auto w = std::make_unique<vt::ui::frmFleets>(args);
        benchmark::DoNotOptimize(w->nFleetID());
        state.PauseTiming();
        if (w->nFleetID() != vt::FleetId{static_cast<int32_t>(c->fleetID)}) state.SkipWithError("the fleet window did not open on the bench fleet");
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->close();
        w.reset();
        state.ResumeTiming();
    }
    vt::bench::StatementProfile::print("fleet window", 1, 12);
    vt::ctx().game.reset();
}
BENCHMARK(BM_ScaleFleetWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// What one impulse cost: wall and processor time, the pages it wrote and those it read from the
// file (each decrypted; how many depends on what start-up's page check read before it).
struct ImpulseCost {
    double ms = 0, cpu = 0;
    int pages = 0, read = 0;
};

// One impulse on a fresh copy of the prepared file, committed as the program commits it.
ImpulseCost impulse() {
    ImpulseCost c;
    int high = 0;
    sqlite3_db_status(vt::ctx().game->handle(), SQLITE_DBSTATUS_CACHE_WRITE, &c.pages, &high, 1);
    sqlite3_db_status(vt::ctx().game->handle(), SQLITE_DBSTATUS_CACHE_MISS, &c.read, &high, 1);
    const double cpu = cpuMs();
    const auto start = std::chrono::steady_clock::now();
    vt::Transaction t(*vt::ctx().game);
    vt::fleets::playImpulse();
    t.commit();
    c.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    c.cpu = cpuMs() - cpu;
    sqlite3_db_status(vt::ctx().game->handle(), SQLITE_DBSTATUS_CACHE_WRITE, &c.pages, &high, 1);
    sqlite3_db_status(vt::ctx().game->handle(), SQLITE_DBSTATUS_CACHE_MISS, &c.read, &high, 1);
    return c;
}

void BM_ScaleImpulse(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    const fs::path work = c->dir / "Impulse.mdb";
    ImpulseCost sum;
    for (auto _ : state) {
        state.PauseTiming();
        vt::ctx().game.reset();
        copyToDisk(c->bench, work);
        openGame(*c, work);
        vt::bench::setImpulseInHand(3);
        state.ResumeTiming();
        const ImpulseCost one = impulse();
        sum.pages += one.pages;
        sum.read += one.read;
        // Each run's own figures: the pages read before it (start-up's check) vary from run to run.
        if (vt::bench::StatementProfile::wanted())
            std::fprintf(stderr, "-- one impulse: %.1f ms, %.1f ms processor, %d pages read, %d written\n", one.ms, one.cpu, one.read, one.pages);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["pages written"] = sum.pages / runs;
    state.counters["pages read"] = sum.read / runs;
    vt::bench::StatementProfile::print("one impulse, per run", static_cast<int>(state.iterations()), 20);
    vt::ctx().game.reset();
    // To compare what an impulse wrote ("vtdb dump") between two builds of the program.
    if (const char* keep = std::getenv("VT_BENCH_KEEP_IMPULSE")) fs::copy_file(work, keep, fs::copy_options::overwrite_existing);
    fs::remove(work);
}
BENCHMARK(BM_ScaleImpulse)->Unit(benchmark::kMillisecond)->Iterations(3);

// The impulse's floor: what any impulse must read, each row once, and its net changes (the file
// after one impulse against the one before, table by table) written as row values in one commit.
// The reads: the game's row, its races and the movement table; every fleet (whether it is due,
// where it stands for the interaction report) and every path row; the ships that hold a fleet,
// through their index; the sensor nets; and, for each moved fleet, its race's name of the system it
// came to (the travel log's and the report's) and that system's number. Each read touches the
// values the impulse uses of its rows inside the engine, "(c1 IS NULL) + ... < 0", so nothing is
// copied out, and reads them as the impulse may: a name through the index that holds it.
std::vector<std::string> impulseFloorReads(long gameID, bool moved) {
    const auto touch = [](const std::string& alias, std::initializer_list<const char*> columns) {
        std::string sum;
        for (const char* c : columns) sum += (sum.empty() ? "(" : " + (") + alias + "." + c + " IS NULL)";
        return sum + " < 0";
    };
    const std::string game = std::to_string(gameID);
    std::vector<std::string> out{
        "SELECT count(*) FROM main.Game g WHERE g.GameID = " + game + " AND " +
            touch("g", {"GameID", "GameTurn", "GameImpulse", "InteractionsOnly", "NotAllied", "SensorNets", "Populations", "Occupied"}),
        "SELECT count(*) FROM main.Race r WHERE r.GameID = " + game + " AND " + touch("r", {"RaceID", "RaceTitle", "UnreadMessages"}),
        "SELECT count(*) FROM main.MoveImpulses i WHERE " +
            touch("i", {"Speed", "Impulse1", "Impulse2", "Impulse3", "Impulse4", "Impulse5", "Impulse6"}),
        "SELECT count(*) FROM main.Fleet f WHERE " +
            touch("f", {"FleetID", "RaceID", "FleetName", "SystemID", "Speed", "Patrol", "ArrivalMessage", "AutoSurveyWP", "AutoSurveyHab",
                        "AutoSurveyNonHab", "AutoSurveyAst", "ShowFleet"}),
        "SELECT count(*) FROM main.FleetMove m WHERE " + touch("m", {"FleetID", "MoveOrder", "SystemID"}),
        std::string("SELECT count(*) FROM main.Ship s INDEXED BY ix_Ship_Stalled WHERE ") + vt::fleets::kStalledSheetSql + " AND " +
            touch("s", {"FleetID", "ShipName"}),
        "SELECT count(*) FROM main.RaceSysSurvey k INDEXED BY ix_RaceSysSurvey_SensorNet WHERE k.SensorNet = 1 AND " +
            touch("k", {"SystemID", "RaceID", "Name"})};
    if (moved) {
        out.push_back("SELECT count(*) FROM (SELECT DISTINCT RaceID, SystemID FROM d.upd_Fleet) u CROSS JOIN main.RaceSysSurvey k ON k.RaceID = "
                      "u.RaceID AND k.SystemID = u.SystemID WHERE " + touch("k", {"RaceID", "SystemID", "Name"}));
        out.push_back("SELECT count(*) FROM (SELECT DISTINCT SystemID FROM d.upd_Fleet) u CROSS JOIN main.System s ON s.SystemID = u.SystemID "
                      "WHERE " + touch("s", {"SystemID", "SystemNumber"}));
    }
    return out;
}

// One timed side of the impulse against its floor: wall and processor time.
struct SideTime {
    double ms = 0, cpu = 0;
};

// The floor on the game the connection in hand holds, in one transaction. Not inlined, so that
// callgrind's --toggle-collect can name it (and impulseSide the impulse).
[[gnu::noinline]] SideTime floorSide(const std::vector<std::string>& reads, const std::vector<std::string>& writes) {
    vt::Database& db = *vt::ctx().game;
    const double cpu = cpuMs();
    const auto start = std::chrono::steady_clock::now();
    vt::Transaction t(db);
    long long counted = 0;
    // VT_BENCH_TABLES: each statement's time, given after the floor's.
    std::vector<std::pair<const std::string*, double>> each;
    const bool listed = std::getenv("VT_BENCH_TABLES") != nullptr;
    auto at = std::chrono::steady_clock::now();
    const auto lap = [&](const std::string& sql) {
        if (!listed) return;
        const auto now = std::chrono::steady_clock::now();
        each.emplace_back(&sql, std::chrono::duration<double, std::milli>(now - at).count());
        at = now;
    };
    for (const std::string& r : reads) {
        counted += db.scalar(r).toLongOr(0);
        lap(r);
    }
    for (const std::string& w : writes) {
        db.execute(w);
        lap(w);
    }
    t.commit();
    const SideTime took{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), cpuMs() - cpu};
    static const std::string commit = "COMMIT";
    lap(commit);
    benchmark::DoNotOptimize(counted);
    for (const auto& [sql, ms] : each) std::fprintf(stderr, "   %7.2f ms  %.110s\n", ms, sql->c_str());
    return took;
}

[[gnu::noinline]] SideTime impulseSide() {
    const ImpulseCost c = impulse();
    return {c.ms, c.cpu};
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The impulse against its floor: one impulse (impulse 3, every fleet patrolling) on a fresh copy of
// the prepared file, opened as the program opens a game, and its net changes found; then
// VT_BENCH_ROUNDS rounds (3 unless given; the order swapped each round) of the impulse and of its
// floor, each on a fresh copy on the disk, the floor on the same file, key and cache, opened as the
// impulse opens it, its triggers dropped first (their effects are in the net changes). The first
// floor's file is compared with the impulse's: a difference is an error. The figures are the
// medians of the impulse's and the floor's processor time and wall, and their ratios.
// VT_BENCH_TABLES lists the net change by table.
void BM_ImpulseAgainstFloor(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    const char* roundsText = std::getenv("VT_BENCH_ROUNDS");
    const int rounds = vt::bench::tiny() ? 1 : roundsText && std::atoi(roundsText) > 0 ? std::atoi(roundsText) : 3;
    const fs::path after = c->dir / "ImpulseAfter.mdb", work = c->dir / "ImpulseFloor.mdb", diff = c->dir / "ImpulseChanges.db";
    for (auto _ : state) {
        state.PauseTiming();
        // The net change of one impulse.
        copyToDisk(c->bench, after);
        openGame(*c, after);
        vt::bench::setImpulseInHand(3);
        impulseSide();
        const std::vector<vt::bench::TableChange> changes = vt::bench::writeNetChanges(c->bench.string(), c->key, vt::ctx().game->handle(), diff);
        vt::ctx().game.reset();
        bool moved = false;
        long rows = 0;
        for (const auto& t : changes) {
            moved = moved || (t.table == "Fleet" && t.changed > 0);
            rows += t.added + t.changed + t.removed;
            if (std::getenv("VT_BENCH_TABLES")) {
                std::string columns;
                for (size_t i : t.changedColumns) columns += " " + t.columns[i];
                std::fprintf(stderr, "  %-24s +%ld ~%ld -%ld%s\n", t.table.c_str(), t.added, t.changed, t.removed, columns.c_str());
            }
        }
        const std::vector<std::string> writes = vt::bench::changeStatements(changes);
        std::vector<double> impulseCpu, impulseMs, floorCpu, floorMs, cpuRatio, wallRatio;
        for (int round = 0; round < rounds; ++round) {
            SideTime sides[2];
            for (const int side : round % 2 ? std::vector<int>{1, 0} : std::vector<int>{0, 1}) {
                const fs::path file = side == 0 ? work.parent_path() / "ImpulseRun.mdb" : work;
                copyToDisk(c->bench, file);
                openGame(*c, file);
                vt::bench::setImpulseInHand(3);
                if (side == 0) {
                    state.ResumeTiming();
                    sides[0] = impulseSide();
                    state.PauseTiming();
                } else {
                    vt::Database& db = *vt::ctx().game;
                    vt::bench::dropTriggers(db);
                    db.execute("ATTACH DATABASE " + vt::bench::literal(diff.string()) + " AS d KEY ''");
                    const std::vector<std::string> reads = impulseFloorReads(c->gameID, moved);
                    // The floor prepares its statements in its time, as the impulse does; the
                    // schema changed by the drop is read again before.
                    db.scalar("SELECT count(*) FROM sqlite_master");
                    sides[1] = floorSide(reads, writes);
                    if (round == 0) {
                        vt::PageKeys::prepare(after.string(), c->key);
                        auto a = vt::Database::open(after.string(), c->key);
                        if (!vt::bench::netChanges(db.handle(), a->handle(), false).empty())
                            state.SkipWithError("the floor's file differs from the impulse's");
                    }
                    db.execute("DETACH DATABASE d");
                }
                vt::ctx().game.reset();
            }
            impulseCpu.push_back(sides[0].cpu);
            impulseMs.push_back(sides[0].ms);
            floorCpu.push_back(sides[1].cpu);
            floorMs.push_back(sides[1].ms);
            cpuRatio.push_back(sides[1].cpu > 0 ? sides[0].cpu / sides[1].cpu : 0);
            wallRatio.push_back(sides[1].ms > 0 ? sides[0].ms / sides[1].ms : 0);
            std::fprintf(stderr, "-- round %d: impulse %.1f ms, %.1f ms processor; floor %.1f ms, %.1f ms processor; load %.1f\n", round + 1,
                         sides[0].ms, sides[0].cpu, sides[1].ms, sides[1].cpu, vt::bench::loadNow());
        }
        state.counters["impulse cpu ms"] = medianOf(impulseCpu);
        state.counters["impulse ms"] = medianOf(impulseMs);
        state.counters["floor cpu ms"] = medianOf(floorCpu);
        state.counters["floor ms"] = medianOf(floorMs);
        state.counters["cpu vs floor"] = medianOf(cpuRatio);
        state.counters["wall vs floor"] = medianOf(wallRatio);
        state.counters["net rows"] = static_cast<double>(rows);
        state.counters["load"] = vt::bench::loadNow();
        state.counters["cores"] = vt::bench::allowedCores();
        for (const fs::path& p : {after, work, work.parent_path() / "ImpulseRun.mdb", diff}) {
            for (const std::string& side : vt::Database::sideFiles(p.string())) fs::remove(side);
            fs::remove(p);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImpulseAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScaleImpulsesInARow(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    const char* n = std::getenv("VT_BENCH_IMPULSES");
    const int count = n ? std::atoi(n) : 300;
    const fs::path work = c->dir / "Impulses.mdb";
    for (auto _ : state) {
        state.PauseTiming();
        copyToDisk(c->bench, work);
        openGame(*c, work);
        state.ResumeTiming();
        ImpulseCost firstTen, lastTen;
        int mostPages = 0;
        for (int i = 0; i < count; ++i) {
            vt::bench::setImpulseInHand(i % 6 + 1);
            if (i == 10) vt::bench::StatementProfile::print("the first ten impulses", 1, 12);
            if (i == count - 10) vt::bench::StatementProfile::clear();
            const ImpulseCost c = impulse();
            ImpulseCost* sum = i < 10 ? &firstTen : i >= count - 10 ? &lastTen : nullptr;
            if (sum) {
                sum->ms += c.ms / 10;
                sum->cpu += c.cpu / 10;
                sum->pages += c.pages;
            }
            mostPages = std::max(mostPages, c.pages);
        }
        state.counters["first 10 ms"] = firstTen.ms;
        state.counters["last 10 ms"] = lastTen.ms;
        state.counters["first 10 cpu ms"] = firstTen.cpu;
        state.counters["last 10 cpu ms"] = lastTen.cpu;
        state.counters["first 10 pages"] = firstTen.pages / 10.0;
        state.counters["last 10 pages"] = lastTen.pages / 10.0;
        state.counters["most pages"] = mostPages;
        vt::bench::StatementProfile::print("the last ten impulses", 1, 12);
    }
    vt::ctx().game.reset();
    fs::remove(work);
}
BENCHMARK(BM_ScaleImpulsesInARow)->Unit(benchmark::kSecond)->Iterations(1);

// The race comparison over every charted race, in people.
void BM_ScaleRaceComparison(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    openGame(*c, c->bench);
    std::size_t races = 0;
    for (auto _ : state) {
        vt::Transaction t(*vt::ctx().game);
        races = vt::analysis::raceComparison(true).size();
    }
    vt::bench::StatementProfile::print("race comparison, five runs", 1, 12);
    state.counters["races"] = static_cast<double>(races);
    vt::ctx().game.reset();
}
BENCHMARK(BM_ScaleRaceComparison)->Unit(benchmark::kMillisecond)->Iterations(5);

// The fleet analysis of every race, by hull type with the unarmed ships and by class.
void BM_ScaleFleetAnalysis(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    openGame(*c, c->bench);
    std::vector<vt::RaceId> races;
    for (const auto& r : vt::fleetstats::statsRaces()) races.push_back(r.RaceID);
    vt::fleetstats::Options byHull, byClass;
    byHull.unarmed = true;
    byClass.breakdown = vt::fleetstats::Breakdown::Class;
    std::size_t ships = 0;
    vt::logon().bSM = true;  // the Space Master's access, which sees every race
    const vt::RaceAccess access = vt::currentAccess();
    for (auto _ : state) {
        vt::Transaction t(*vt::ctx().game);
        ships = 0;
        for (vt::RaceId race : races) {
            ships += static_cast<std::size_t>(vt::fleetstats::fleetStats(access, race, byHull).ships);
            ships += static_cast<std::size_t>(vt::fleetstats::fleetStats(access, race, byClass).ships);
        }
    }
    vt::bench::StatementProfile::print("fleet analysis of every race, five runs", 1, 12);
    state.counters["races"] = static_cast<double>(races.size());
    state.counters["ships"] = static_cast<double>(ships);
    vt::ctx().game.reset();
}
BENCHMARK(BM_ScaleFleetAnalysis)->Unit(benchmark::kMillisecond)->Iterations(5);

// The sector figures of the first race.
void BM_ScaleSectorAnalysis(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    openGame(*c, c->bench);
    std::size_t sectors = 0;
    vt::logon().bSM = true;
    const vt::RaceAccess access = vt::currentAccess();
    for (auto _ : state) {
        vt::Transaction t(*vt::ctx().game);
        sectors = vt::analysis::sectorFigures(access, vt::RaceId(static_cast<int32_t>(c->raceID)), false).rows.size();
    }
    state.counters["sectors"] = static_cast<double>(sectors);
    vt::ctx().game.reset();
}
BENCHMARK(BM_ScaleSectorAnalysis)->Unit(benchmark::kMillisecond)->Iterations(5);

// The system summary of every race with survey information.
void BM_ScaleSystemSummary(benchmark::State& state) {
    const Campaign* c = campaign(state);
    if (!c) return;
    openGame(*c, c->bench);
    std::size_t systems = 0;
    for (auto _ : state) {
        vt::Transaction t(*vt::ctx().game);
        systems = vt::summary::systemSummary(true).rows.size();
    }
    vt::bench::StatementProfile::print("system summary, five runs", 1, 12);
    state.counters["systems"] = static_cast<double>(systems);
    vt::ctx().game.reset();
}
BENCHMARK(BM_ScaleSystemSummary)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The month on the program's own campaign of 20 races, 2,000 systems, 400 fleets and 20,000 ships
// (seed 7, as `vtdb campaign DIR --races 20 --systems 2000 --seed 7 --fleets 400 --ships 20000`);
// VT_BENCH_SCALE=10 makes it ten times the fleets and ships on 16,000 systems (about a minute to
// make). The single steps and the whole month run rolled back, so every run starts from the same
// month; TwelveMonths ends twelve months (VT_BENCH_MONTHS: fewer; VT_BENCH_KEPT: the copies kept) one
// after another on a copy and prints each month's wall and processor time and SQLite's counts
// (statements, rows changed, pages read and written; VT_BENCH_STEPS: its larger steps' times).
// VT_BENCH_PROFILE lists, after the whole month (and each month against its floor), the statements
// that took the most time.
// VT_BENCH_FROM names a campaign folder (one TwelveMonths left after some months, say) that the
// single steps and the whole month run on instead, so a later month's steps can be compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_dialogs.h"
#include "bench_monthfolders.h"
#include "bench_profile.h"
#include "bench_size.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/gamesettings.h"
#include "core/rules/catalogue.h"
#include "economy/income.h"
#include "economy/monthsteps.h"
#include "core/monthrun.h"
#include "games/games.h"
#include "turn/childtasks.h"
#include "turn/endturn.h"
#include "turn/construction.h"
#include "turn/crews.h"
#include "turn/upkeep.h"
#include "supply/supplyships.h"
#include "shipyards/monthcapacity.h"
#include "supply/network.h"
#include "supply/replenish.h"
#include "vtdb/campaign_run.h"

namespace {

// The steps tell nothing a benchmark waits for; a message (a month that failed, say) is printed.

using vt::bench::campaignFolder;
using vt::bench::openCampaign;
using vt::bench::processCpuMs;


vt::Database& month() {
    static bool open = false;
    static vt::bench::BenchDialogs quiet({.printMessages = true});
    if (open) return *vt::ctx().game;
    vt::ctx().game = openCampaign(campaignFolder("steps"));
    vt::ctx().dialogs = &quiet;
    vt::Database& db = *vt::ctx().game;
    vt::game().nGameID = vt::GameId(db.scalar("SELECT MIN(GameID) FROM Game").toLongOr(0));
    vt::game().nGameTurn = db.scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {vt::game().nGameID}).toLongOr(0);
    vt::game().bUseGrade = true;
    // What the month's run adds before these steps: the coming month's report rows.
    db.execute("INSERT INTO ReportTurn (GameID, RaceID, GameTurn, RaceName) SELECT GameID, RaceID, ?, RaceTitle FROM Race"
               " WHERE GameID = ? AND \"Default\" = 0",
               {static_cast<long>(vt::game().nGameTurn + 1), vt::game().nGameID});
    open = true;
    return db;
}

void addCounters(benchmark::State& state, const vt::Database::Counters& before, const vt::Database::Counters& after, int runs) {
    const double n = runs > 0 ? runs : 1;
    state.counters["statements"] = static_cast<double>(after.statements - before.statements) / n;
    state.counters["rows changed"] = static_cast<double>(after.rowsChanged - before.rowsChanged) / n;
    state.counters["pages read"] = static_cast<double>(after.pagesRead - before.pagesRead) / n;
    state.counters["pages written"] = static_cast<double>(after.pagesWritten - before.pagesWritten) / n;
}

void runRolledBack(benchmark::State& state, const std::function<void()>& step) {
    vt::Database& db = month();
    for (auto _ : state) {
        db.begin();
        // As in the month's run (see Database::setOrFail).
        db.setOrFail(true);
        step();
        db.setOrFail(false);
        state.PauseTiming();
        db.rollback();
        vt::reloadRules();
        state.ResumeTiming();
    }
    state.counters["ships"] = static_cast<double>(db.scalar("SELECT COUNT(*) FROM Ship").toLongOr(0));
    state.counters["tasks"] = static_cast<double>(db.scalar("SELECT COUNT(*) FROM ShipyardTask").toLongOr(0));
}

#define MONTH_STEP(name, body)                                                    \
    void BM_##name(benchmark::State& state) { runRolledBack(state, [] { body; }); } \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0))

MONTH_STEP(UpdateCrewGrades, vt::turn::UpdateCrewGrades());
MONTH_STEP(UpdateCommanders, vt::turn::UpdateCommanders());
MONTH_STEP(UpdateBattleFleetCost, vt::economy::UpdateBattleFleetCost());
MONTH_STEP(UpdateConstruction, vt::turn::UpdateConstruction());
MONTH_STEP(SmallCraftAndOrdnanceTasks, vt::turn::UpdateSCTasks(); vt::turn::UpdateOrdnanceTasks());
MONTH_STEP(CheckShipyardCapacity, vt::shipyards::CheckShipyardCapacity());
MONTH_STEP(SetStartingBalance, vt::economy::SetStartingBalance());
MONTH_STEP(UpdateTurnIncome, vt::economy::UpdateTurnIncome());
MONTH_STEP(UpdateSystemIncomes, vt::economy::UpdateSystemIncomes());
MONTH_STEP(CalculateTurnCFNIncome, vt::economy::CalculateTurnCFNIncome());
MONTH_STEP(TradeTurnsAndHistory, vt::economy::UpdateTradeTurns(); vt::economy::CreateTradeHistory());
MONTH_STEP(UpdateChartDetails, vt::economy::UpdateChartDetails());
MONTH_STEP(ReplenishAllMagazines, vt::supply::ReplenishAllMagazines({}));
MONTH_STEP(AllRacesSystemSupply, vt::supply::AllRacesSystemSupply({}));
// The maintenance under the supply rules, as the month runs it.
MONTH_STEP(Maintenance, vt::turn::UpdateTurnSupply(nullptr, nullptr); vt::supply::LoadAllSupplyShips());
// Every step in the order of the month's run.
MONTH_STEP(AllStepsInOrder, vt::turn::UpdateCrewGrades(); vt::turn::UpdateCommanders(); vt::economy::UpdateBattleFleetCost();
           vt::turn::UpdateConstruction(); vt::turn::UpdateSCTasks(); vt::turn::UpdateOrdnanceTasks(); vt::shipyards::CheckShipyardCapacity();
           vt::economy::SetStartingBalance(); vt::economy::UpdateTurnIncome(); vt::economy::UpdateSystemIncomes();
           vt::economy::CalculateTurnCFNIncome(); vt::economy::UpdateTradeTurns(); vt::economy::CreateTradeHistory();
           vt::economy::UpdateChartDetails());

// Counts SQLite's statements and rows changed of each step: a step's figures run from its
// announcement to the next one's (the last to the end of the run, see finish).
class CountingProgress : public vt::month::ProgressSink {
public:
    explicit CountingProgress(vt::Database& db) : db_(db) {}
    void announce(const std::string& caption, bool, int, int) override {
        finish();
        caption_ = caption;
        vt::bench::StatementProfile::label(caption);
        at_ = db_.counters();
    }
    void line(const std::string&) override {}
    void finish() {
        if (caption_.empty()) return;
        const vt::Database::Counters now = db_.counters();
        statements[caption_] += now.statements - at_.statements;
        changed[caption_] += now.rowsChanged - at_.rowsChanged;
        caption_.clear();
    }
    std::map<std::string, long long> statements, changed;

private:
    vt::Database& db_;
    std::string caption_;
    vt::Database::Counters at_;
};

// The whole month as "Next Turn" runs it: every registered step in order, with the game's own
// settings (supply rules and missile tracking on). The first run reads the file; later ones find
// its pages in the cache. Each step's time, statements and rows changed are counters.
void BM_WholeMonth(benchmark::State& state) {
    vt::Database& db = month();
    const int turn = vt::game().nGameTurn;
    vt::game() = vt::readGameSettings(vt::readGameRow(vt::game().nGameID));
    vt::game().nGameTurn = turn;
    CountingProgress counting(db);
    vt::month::BatchDialogs batch;
    std::map<std::string, double> perStep;
    int runs = 0;
    vt::bench::StatementProfile::attach(db.handle());
    vt::Database::Counters before = db.counters(), after;
    for (auto _ : state) {
        db.begin();
        vt::month::BatchContext c{vt::game().nGameID, vt::game().nGameTurn, counting, batch};
        for (const auto& t : vt::month::runPhases(c, vt::turn::monthSteps())) perStep[t.id] += t.seconds;
        counting.finish();
        ++runs;
        state.PauseTiming();
        after = db.counters();
        db.rollback();
        vt::reloadRules();
        state.ResumeTiming();
    }
    vt::bench::StatementProfile::detach(db.handle());
    vt::bench::StatementProfile::print("the whole month, per run", runs);
    for (const auto& [id, seconds] : perStep) state.counters[id + " ms"] = seconds * 1000.0 / runs;
    std::map<std::string, std::string> idOf;
    for (const vt::month::Phase& p : vt::turn::monthSteps()) idOf[p.caption] = p.id;
    for (const auto& [caption, n] : counting.statements) {
        const std::string id = idOf.count(caption) ? idOf[caption] : caption;
        state.counters[id + " statements"] = static_cast<double>(n) / runs;
        state.counters[id + " rows changed"] = static_cast<double>(counting.changed[caption]) / runs;
    }
    addCounters(state, before, after, runs);
}
BENCHMARK(BM_WholeMonth)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

// Twelve months ended and saved one after another on a fresh copy of the campaign, each in a new
// connection as the program's "Next Turn" after a start (the file read again): the later months
// carry the rows the earlier ones added. Each month's wall and processor time are printed, and the
// heaviest of months 2 on against month 2 (month 1 carries the campaign's first survey exchange).
void BM_TwelveMonths(benchmark::State& state) {
    // VT_BENCH_MONTHS runs fewer (the 10x campaign's first four months, say).
    const char* months = std::getenv("VT_BENCH_MONTHS");
    const int kMonths = months && std::atoi(months) > 0 && std::atoi(months) < 12 ? std::atoi(months) : 12;
    std::vector<double> ms(kMonths, 0), cpu(kMonths, 0);
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = campaignFolder("twelve");
        std::fprintf(stderr, "%-6s %10s %10s %12s %12s %11s %13s\n", "month", "ms", "cpu ms", "statements", "rows changed", "pages read",
                     "pages written");
        state.ResumeTiming();
        for (int m = 0; m < kMonths; ++m) {
            state.PauseTiming();
            auto saved = vt::ctx().game;
            vt::Dialogs* savedDialogs = vt::ctx().dialogs;
            static vt::bench::BenchDialogs quietDialogs({.printMessages = true});
            vt::ctx().dialogs = &quietDialogs;
            // The months keep their copies as a referee's do (VT_BENCH_KEPT: how many).
            const int savedKept = vt::ctx().settings.keptMonths;
            if (const char* kept = std::getenv("VT_BENCH_KEPT")) vt::ctx().settings.keptMonths = std::atoi(kept);
            vt::ctx().game = openCampaign(dir);
            vt::Database& db = *vt::ctx().game;
            const vt::GameId gameID(static_cast<int32_t>(db.scalar("SELECT MIN(GameID) FROM Game").toLongOr(0)));
            vt::game() = vt::readGameSettings(vt::readGameRow(gameID));
            vt::month::NoProgress quiet;
            const vt::Database::Counters before = db.counters();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const double cpuFrom = processCpuMs();
            const vt::turn::MonthResult r = vt::turn::runMonth(quiet);
            cpu[static_cast<size_t>(m)] = processCpuMs() - cpuFrom;
            ms[static_cast<size_t>(m)] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            const vt::Database::Counters after = db.counters();
            std::fprintf(stderr, "%-6d %10.1f %10.1f %12lld %12lld %11lld %13lld%s\n", m + 1, ms[static_cast<size_t>(m)], cpu[static_cast<size_t>(m)],
                         after.statements - before.statements, after.rowsChanged - before.rowsChanged, after.pagesRead - before.pagesRead,
                         after.pagesWritten - before.pagesWritten, r.ended ? "" : "  (not ended)");
            if (std::getenv("VT_BENCH_STEPS")) {  // the month's steps (wall ms) over 1% of it, the copy first
                std::string line = "       kept " + std::to_string(static_cast<long>(r.keptSeconds * 1000.0));
                for (const vt::month::PhaseTime& t : r.times)
                    if (t.seconds * 1000.0 > ms[static_cast<size_t>(m)] / 100.0) line += " " + t.id + " " + std::to_string(static_cast<long>(t.seconds * 1000.0));
                std::fprintf(stderr, "%s\n", line.c_str());
            }
            vt::ctx().game = saved;
            vt::ctx().dialogs = savedDialogs;
            vt::ctx().settings.keptMonths = savedKept;
            vt::reloadRules();
            state.ResumeTiming();
        }
    }
    state.counters["month 1 ms"] = ms.front();
    state.counters["last month ms"] = ms.back();
    state.counters["last month / month 1"] = ms.front() > 0 ? ms.back() / ms.front() : 0;
    if (kMonths > 2 && cpu[1] > 0) {
        const auto peak = std::max_element(cpu.begin() + 2, cpu.end());
        state.counters["peak cpu of months 3 on / month 2"] = *peak / cpu[1];
        std::fprintf(stderr, "the heaviest of months 3 to %d (cpu): month %ld, %.2f x month 2\n", kMonths,
                     static_cast<long>(peak - cpu.begin()) + 1, *peak / cpu[1]);
    }
}
BENCHMARK(BM_TwelveMonths)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

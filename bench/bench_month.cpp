// The month on the program's own campaign of 20 races, 2,000 systems, 400 fleets and 20,000 ships
// (seed 7, as `vtdb campaign DIR --races 20 --systems 2000 --seed 7 --fleets 400 --ships 20000`);
// VT_BENCH_SCALE=10 makes it ten times the fleets and ships on 16,000 systems (about a minute to
// make). The single steps and the whole month run rolled back, so every run starts from the same
// month; TwelveMonths ends twelve months (VT_BENCH_MONTHS: fewer) one after another on a copy and
// prints each month's time and SQLite's counts (statements, rows changed, pages read and written).
// VT_BENCH_PROFILE lists, after the whole month, the statements that took the most time.
// VT_BENCH_FROM names a campaign folder (one TwelveMonths left after some months, say) that the
// single steps and the whole month run on instead, so a later month's steps can be compared.
#include <benchmark/benchmark.h>

#include "bench_size.h"
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/rules/catalogue.h"
#include "core/settings.h"
#include "core/state.h"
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

// The steps tell nothing a benchmark waits for.
class Quiet : public vt::Dialogs {
public:
    void message(const std::string&, const std::string&) override {}
    bool yesNo(const std::string&, const std::string&) override { return false; }
    vt::Answer yesNoCancel(const std::string&, const std::string&) override { return vt::Answer::Cancel; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override { return std::nullopt; }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
};

int scale() {
    const char* v = std::getenv("VT_BENCH_SCALE");
    return v && std::atoi(v) == 10 ? 10 : 1;
}

// The campaign's folder, made once per scale and kept in the temporary folder; its pristine copy
// for the twelve months beside it.
std::filesystem::path campaignFolder(const std::string& use) {
    const auto dir = std::filesystem::temp_directory_path() / ("vt-bench-month-" + std::to_string(scale()) + "x-" + use);
    auto pristine = std::filesystem::temp_directory_path() / ("vt-bench-month-" + std::to_string(scale()) + "x-pristine");
    const char* from = use == "steps" ? std::getenv("VT_BENCH_FROM") : nullptr;
    if (from) pristine = from;
    if (!from && !std::filesystem::exists(pristine / "Veltrane.mdb")) {
        std::filesystem::remove_all(pristine);
        vt::CampaignSize size;
        size.races = 20;
        size.systems = 2000 * (scale() == 10 ? 8 : 1);
        size.seed = 7;
        size.fleets = 400 * scale();
        size.ships = 20000 * scale();
        std::string password;
        vt::bench::shrink(size);
        vt::tools::writeCampaign(pristine, size, password);
    }
    std::filesystem::remove_all(dir);
    std::filesystem::copy(pristine, dir);
    return dir;
}

std::shared_ptr<vt::Database> openCampaign(const std::filesystem::path& dir) {
    return vt::Database::open((dir / "Veltrane.mdb").string(),
                              vt::InstallSettings::load((dir / vt::InstallSettings::kFileName).string()).databasePassword);
}

vt::Database& month() {
    static bool open = false;
    static Quiet quiet;
    if (open) return *vt::ctx().game;
    vt::ctx().game = openCampaign(campaignFolder("steps"));
    vt::ctx().dialogs = &quiet;
    vt::Database& db = *vt::ctx().game;
    vt::game().nGameID = db.scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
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

// Time and runs per statement text, while VT_BENCH_PROFILE is set.
struct StatementTime {
    double ms = 0;
    long runs = 0;
};
std::map<std::string, StatementTime> profile;
std::string profiledStep;  // the caption of the step running, which leads each statement's line

// The text with each list of values in parentheses ("(?, ?, ?)", "(12,13)") as "(...)", so one
// statement made for lists of different lengths counts as one.
std::string withoutLists(const char* sql) {
    std::string out;
    for (const char* p = sql; *p; ++p) {
        if (*p == '(') {
            const char* q = p + 1;
            while (*q && (*q == '?' || *q == ',' || *q == ' ' || (*q >= '0' && *q <= '9'))) ++q;
            if (*q == ')' && q - p > 2) {
                out += "(...)";
                p = q;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

int traced(unsigned, void*, void* statement, void* nanoseconds) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    auto& t = profile["[" + profiledStep + "] " + (sql ? withoutLists(sql) : "?")];
    t.ms += static_cast<double>(*static_cast<sqlite3_int64*>(nanoseconds)) / 1e6;
    ++t.runs;
    return 0;
}

void printProfile(int runs) {
    std::vector<std::pair<std::string, StatementTime>> rows(profile.begin(), profile.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
    double total = 0;
    for (const auto& r : rows) total += r.second.ms;
    std::fprintf(stderr, "-- the statements that took the most time, per month (all: %.1f ms)\n", total / runs);
    for (size_t i = 0; i < rows.size() && i < 40; ++i)
        std::fprintf(stderr, "%9.1f ms %7ld x  %.300s\n", rows[i].second.ms / runs, rows[i].second.runs / runs, rows[i].first.c_str());
    profile.clear();
}

// Counts SQLite's statements and rows changed of each step: a step's figures run from its
// announcement to the next one's (the last to the end of the run, see finish).
class CountingProgress : public vt::month::ProgressSink {
public:
    explicit CountingProgress(vt::Database& db) : db_(db) {}
    void announce(const std::string& caption, bool, int, int) override {
        finish();
        caption_ = caption;
        profiledStep = caption;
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
    const bool profiling = std::getenv("VT_BENCH_PROFILE") != nullptr;
    if (profiling) sqlite3_trace_v2(db.handle(), SQLITE_TRACE_PROFILE, traced, nullptr);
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
    if (profiling) {
        sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
        printProfile(runs);
    }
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
// carry the rows the earlier ones added.
void BM_TwelveMonths(benchmark::State& state) {
    // VT_BENCH_MONTHS runs fewer (the 10x campaign's first four months, say).
    const char* months = std::getenv("VT_BENCH_MONTHS");
    const int kMonths = months && std::atoi(months) > 0 && std::atoi(months) < 12 ? std::atoi(months) : 12;
    std::vector<double> ms(kMonths, 0);
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = campaignFolder("twelve");
        std::fprintf(stderr, "%-6s %10s %12s %12s %11s %13s\n", "month", "ms", "statements", "rows changed", "pages read",
                     "pages written");
        state.ResumeTiming();
        for (int m = 0; m < kMonths; ++m) {
            state.PauseTiming();
            auto saved = vt::ctx().game;
            vt::Dialogs* savedDialogs = vt::ctx().dialogs;
            static Quiet quietDialogs;
            vt::ctx().dialogs = &quietDialogs;
            vt::ctx().game = openCampaign(dir);
            vt::Database& db = *vt::ctx().game;
            const long gameID = db.scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
            vt::game() = vt::readGameSettings(vt::readGameRow(gameID));
            vt::month::NoProgress quiet;
            const vt::Database::Counters before = db.counters();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const vt::turn::MonthResult r = vt::turn::runMonth(quiet);
            ms[static_cast<size_t>(m)] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            const vt::Database::Counters after = db.counters();
            std::fprintf(stderr, "%-6d %10.1f %12lld %12lld %11lld %13lld%s\n", m + 1, ms[static_cast<size_t>(m)],
                         after.statements - before.statements, after.rowsChanged - before.rowsChanged, after.pagesRead - before.pagesRead,
                         after.pagesWritten - before.pagesWritten, r.ended ? "" : "  (not ended)");
            vt::ctx().game = saved;
            vt::ctx().dialogs = savedDialogs;
            vt::reloadRules();
            state.ResumeTiming();
        }
    }
    state.counters["month 1 ms"] = ms.front();
    state.counters["last month ms"] = ms.back();
    state.counters["last month / month 1"] = ms.front() > 0 ? ms.back() / ms.front() : 0;
}
BENCHMARK(BM_TwelveMonths)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

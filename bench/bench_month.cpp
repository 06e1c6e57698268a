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
// single steps, the whole month and the month against its floor run on instead, so a later month's
// steps can be compared.
// MonthAgainstFloor ends VT_BENCH_MONTHS months (4 unless given) on a copy and sets each beside
// its floors: the month's net changes, found by comparing the file before and after it table by
// table, applied set-based in one transaction on a fresh connection to the copy from before, and
// floor (c), the same after every value the month reads is touched inside the engine (see
// readOnce; a table the month reads only through a partial index, in that index's rows);
// VT_BENCH_TABLES lists each month's net change and the floor's read by table.
#include <benchmark/benchmark.h>

#include "bench_dialogs.h"

#include "bench_profile.h"
#include "bench_monthcampaign.h"
#include "bench_size.h"
#include <sqlite3.h>
#include <sys/resource.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>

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
#include "core/db/pagecheck.h"
#include "core/dialogs.h"
#include "core/gamesettings.h"
#include "core/heap.h"
#include "core/rules/catalogue.h"
#include "core/settings.h"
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

int scale() { return vt::bench::monthScale(); }

// The campaign's folder, made once per scale and kept in the temporary folder; its pristine copy
// for the twelve months beside it.
std::filesystem::path campaignFolder(const std::string& use) {
    const auto dir = std::filesystem::temp_directory_path() / ("vt-bench-month-" + std::to_string(scale()) + "x-" + use);
    const char* from = use == "steps" || use == "floor" ? std::getenv("VT_BENCH_FROM") : nullptr;
    if (!from && use == "floor") from = std::getenv("VT_BENCH_CAMPAIGN");
    const std::filesystem::path pristine = from ? std::filesystem::absolute(from) : vt::bench::pristineMonthCampaign();
    std::filesystem::remove_all(dir);
    std::filesystem::copy(pristine, dir);
    return dir;
}

// The game of a campaign folder copied into `to` (made anew), without its kept months.
void copyGame(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from))
        if (e.is_regular_file()) std::filesystem::copy(e.path(), to / e.path().filename());
}

// The month's own checks open the game's files with the installation's key: the folder's. The
// page check's keys are made beside the open, as the program and vtdb make them, not in the month.
std::shared_ptr<vt::Database> openCampaign(const std::filesystem::path& dir) {
    vt::ctx().settings.databasePassword = vt::InstallSettings::load((dir / vt::InstallSettings::kFileName).string()).databasePassword;
    const std::string file = (dir / "Veltrane.mdb").string();
    vt::PageKeys::prepare(file, vt::ctx().settings.databasePassword);
    return vt::Database::open(file, vt::ctx().settings.databasePassword);
}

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

// The processor time of the whole process so far (every thread's, the system's part too), in ms.
double processCpuMs() {
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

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

// ---- The month against its floor -----------------------------------------------------------------

// A prepared statement of the raw library, finalized when it goes.
struct Raw {
    sqlite3_stmt* s = nullptr;
    Raw(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql);
    }
    ~Raw() { sqlite3_finalize(s); }
    bool step() {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
        return false;
    }
};

void rawExec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text + " in " + sql);
    }
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

bool sameValue(sqlite3_stmt* a, sqlite3_stmt* b, int i) {
    const int t = sqlite3_column_type(a, i);
    if (t != sqlite3_column_type(b, i)) return false;
    switch (t) {
        case SQLITE_NULL: return true;
        case SQLITE_INTEGER: return sqlite3_column_int64(a, i) == sqlite3_column_int64(b, i);
        case SQLITE_FLOAT: return sqlite3_column_double(a, i) == sqlite3_column_double(b, i);
        default: {
            const int n = sqlite3_column_bytes(a, i);
            return n == sqlite3_column_bytes(b, i) && std::memcmp(sqlite3_column_blob(a, i), sqlite3_column_blob(b, i), n) == 0;
        }
    }
}

// A table's net change: its rows added, changed (with the columns that changed) and removed.
struct TableChange {
    std::string table;
    std::vector<std::string> columns;
    std::set<size_t> changedColumns;
    long added = 0, changed = 0, removed = 0;
};

// The net change of every table from `before` to `after`, by row number; with `write` the rows go
// into the keyed tables new_T, upd_T and gone_T of the plain file attached to `before` as d.
std::vector<TableChange> netChanges(sqlite3* before, sqlite3* after, bool write) {
    std::vector<TableChange> out;
    std::vector<std::string> tables;
    for (Raw q(after, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"); q.step();)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
    for (const std::string& t : tables) {
        TableChange c;
        c.table = t;
        for (Raw q(after, "PRAGMA table_info(" + quoted(t) + ")"); q.step();)
            c.columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1)));
        const int n = static_cast<int>(c.columns.size());
        std::string list, marks = "?";
        for (const std::string& col : c.columns) {
            list += ", " + quoted(col);
            marks += ", ?";
        }
        std::unique_ptr<Raw> putNew, putChanged, putGone;
        if (write) {
            for (const char* kind : {"new_", "upd_"})
                rawExec(before, "CREATE TABLE d." + quoted(kind + t) + " (vt_row INTEGER PRIMARY KEY" + list + ")");
            rawExec(before, "CREATE TABLE d." + quoted("gone_" + t) + " (vt_row INTEGER PRIMARY KEY)");
            putNew = std::make_unique<Raw>(before, "INSERT INTO d." + quoted("new_" + t) + " VALUES (" + marks + ")");
            putChanged = std::make_unique<Raw>(before, "INSERT INTO d." + quoted("upd_" + t) + " VALUES (" + marks + ")");
            putGone = std::make_unique<Raw>(before, "INSERT INTO d." + quoted("gone_" + t) + " VALUES (?)");
        }
        auto put = [&](Raw& into, sqlite3_stmt* from, int columns) {
            sqlite3_reset(into.s);
            for (int i = 0; i <= columns; ++i) sqlite3_bind_value(into.s, i + 1, sqlite3_column_value(from, i));
            into.step();
        };
        Raw a(before, "SELECT rowid" + list + " FROM main." + quoted(t) + " ORDER BY rowid");
        Raw b(after, "SELECT rowid" + list + " FROM main." + quoted(t) + " ORDER BY rowid");
        bool hasA = a.step(), hasB = b.step();
        while (hasA || hasB) {
            const sqlite3_int64 ra = hasA ? sqlite3_column_int64(a.s, 0) : INT64_MAX;
            const sqlite3_int64 rb = hasB ? sqlite3_column_int64(b.s, 0) : INT64_MAX;
            if (ra < rb) {
                ++c.removed;
                if (write) put(*putGone, a.s, 0);
                hasA = a.step();
            } else if (rb < ra) {
                ++c.added;
                if (write) put(*putNew, b.s, n);
                hasB = b.step();
            } else {
                bool same = true;
                for (int i = 1; i <= n; ++i)
                    if (!sameValue(a.s, b.s, i)) {
                        same = false;
                        c.changedColumns.insert(static_cast<size_t>(i - 1));
                    }
                if (!same) {
                    ++c.changed;
                    if (write) put(*putChanged, b.s, n);
                }
                hasA = a.step();
                hasB = b.step();
            }
        }
        if (c.added + c.changed + c.removed > 0) out.push_back(std::move(c));
    }
    return out;
}

// The tables and columns the month's statements read, as the authorizer names them while they
// are prepared (a column name empty for a read of the row alone).
using ReadColumns = std::map<std::string, std::set<std::string>>;

// The texts of the statements the month compiled (see Database::setStatementObserver).
std::set<std::string>& compiledTexts() {
    static std::set<std::string> texts;
    return texts;
}

std::string lowered(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Whether `word` stands in `text` (both lower case) as a name of its own.
bool namesWord(const std::string& text, const std::string& word) {
    const auto inName = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if ((at == 0 || !inName(text[at - 1])) && (at + word.size() == text.size() || !inName(text[at + word.size()]))) return true;
    return false;
}

// A partial index the month reads a table through: its name and its condition.
struct PartialIndex {
    std::string name, where;
};
using PartialReads = std::map<std::string, std::vector<PartialIndex>>;

// The tables the month reads only through partial indexes (and by key), from the query plans of
// the statements it compiled: there it reads the index's rows alone, not the table. A table that
// a statement scans otherwise, that a trigger's body names, or that a statement whose plan is not
// known names, is read whole, as is every table the plans do not show.
PartialReads partialReads(sqlite3* db, const ReadColumns& reads, const std::set<std::string>& texts) {
    struct Index {
        std::string table;
        PartialIndex partial;  // `where` empty: not partial
    };
    std::map<std::string, Index> indexes;   // by lower-case name
    std::map<std::string, std::string> tables;  // lower-case name -> name
    for (Raw q(db, "SELECT type, name, tbl_name, sql FROM main.sqlite_master WHERE type IN ('table', 'index')"); q.step();) {
        const auto text = [&q](int i) { return std::string(sqlite3_column_text(q.s, i) ? reinterpret_cast<const char*>(sqlite3_column_text(q.s, i)) : ""); };
        if (text(0) == "table") {
            tables[lowered(text(1))] = text(1);
            continue;
        }
        Index ix{text(2), {text(1), ""}};
        const std::string sql = text(3);
        if (const size_t at = lowered(sql).find(" where "); at != std::string::npos) ix.partial.where = sql.substr(at + 7);
        indexes[lowered(text(1))] = ix;
    }
    std::map<std::string, std::set<std::string>> used;  // candidate (lower) -> partial indexes read through
    std::set<std::string> candidates, whole;
    for (const auto& [name, ix] : indexes)
        if (!ix.partial.where.empty() && reads.count(ix.table)) candidates.insert(lowered(ix.table));
    for (Raw q(db, "SELECT sql FROM main.sqlite_master WHERE type = 'trigger'"); q.step();) {
        const std::string body = lowered(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
        const size_t begin = body.find(" begin ");
        for (const std::string& t : candidates)
            if (begin != std::string::npos && namesWord(body.substr(begin), t)) whole.insert(t);
    }
    for (const std::string& text : texts) {
        const std::string low = lowered(text);
        std::set<std::string> named;
        for (const std::string& t : candidates)
            if (namesWord(low, t)) named.insert(t);
        if (named.empty()) continue;
        sqlite3_stmt* plan = nullptr;
        if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + text).c_str(), -1, &plan, nullptr) != SQLITE_OK) {
            sqlite3_finalize(plan);
            whole.insert(named.begin(), named.end());
            continue;
        }
        while (sqlite3_step(plan) == SQLITE_ROW) {
            const std::string detail = lowered(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
            const bool scan = detail.rfind("scan ", 0) == 0, search = detail.rfind("search ", 0) == 0;
            if (!scan && !search) continue;
            // SCAN|SEARCH [TABLE] name [AS alias] [USING [COVERING] INDEX ix | USING INTEGER PRIMARY KEY]
            std::string rest = detail.substr(scan ? 5 : 7);
            if (rest.rfind("table ", 0) == 0) rest = rest.substr(6);
            const std::string first = rest.substr(0, rest.find(' '));
            std::string index;
            if (const size_t at = detail.find(" index "); at != std::string::npos && detail.find("using ") < at) {
                index = detail.substr(at + 7);
                index = index.substr(0, index.find(' '));
            }
            std::string table;
            if (auto it = indexes.find(index); it != indexes.end()) table = lowered(it->second.table);
            else if (tables.count(first)) table = first;
            if (table.empty() && first == "subquery") continue;  // its own lines name its tables
            if (table.empty()) {
                // A name the plan gives by its alias: a scan of it may be any table the statement names.
                if (scan && index.empty()) whole.insert(named.begin(), named.end());
                continue;
            }
            if (!candidates.count(table)) continue;
            if (auto it = indexes.find(index); it != indexes.end() && !it->second.partial.where.empty()) used[table].insert(index);
            else if (scan) whole.insert(table);
        }
        sqlite3_finalize(plan);
    }
    PartialReads out;
    for (const auto& [table, through] : used) {
        if (whole.count(table)) continue;
        for (const std::string& ix : through) out[tables[table]].push_back(indexes[ix].partial);
    }
    return out;
}

// Floor (c)'s read: every value of every column the month reads (the rowid alone of a table read
// by row only), in every row of the tables it reads, taken inside the engine in its own type by one
// `SELECT count(*) FROM T WHERE (c1 IS NULL) + (c2 IS NULL) + ... < 0` a table: nothing is turned
// into text or copied out to the program, the least any month can read. A table the month reads
// only through partial indexes (`partial`) is read in their rows alone, through each index.
void readOnce(vt::Database& db, const ReadColumns& reads, const PartialReads& partial = {}) {
    std::set<std::string> mainTables;
    for (Raw q(db.handle(), "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"); q.step();)
        mainTables.emplace(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
    long long counted = 0;
    for (const auto& [table, columns] : reads) {
        if (!mainTables.count(table)) continue;
        std::string sum;
        int n = 0;
        for (const std::string& c : columns)
            if (!c.empty()) {
                sum += (sum.empty() ? "(" : " + (") + quoted(c) + " IS NULL)";
                ++n;
            }
        if (sum.empty()) sum = "(rowid IS NULL)";
        const auto at = std::chrono::steady_clock::now();
        std::vector<std::string> selects;
        if (auto it = partial.find(table); it != partial.end()) {
            for (const PartialIndex& ix : it->second) {
                const std::string tail = " WHERE (" + ix.where + ") AND " + sum + " < 0";
                // The planner takes the index when the condition is its own; else it finds its way.
                sqlite3_stmt* probe = nullptr;
                const std::string through = "SELECT count(*) FROM main." + quoted(table) + " INDEXED BY " + quoted(ix.name) + tail;
                const bool takes = sqlite3_prepare_v2(db.handle(), through.c_str(), -1, &probe, nullptr) == SQLITE_OK;
                sqlite3_finalize(probe);
                selects.push_back(takes ? through : "SELECT count(*) FROM main." + quoted(table) + tail);
            }
        } else {
            selects.push_back("SELECT count(*) FROM main." + quoted(table) + " WHERE " + sum + " < 0");
        }
        for (const std::string& select : selects) {
            Raw q(db.handle(), select);
            if (q.step()) counted += sqlite3_column_int64(q.s, 0);
        }
        if (std::getenv("VT_BENCH_TABLES"))  // the floor's read by table
            std::fprintf(stderr, "  read %-24s %3d columns %8.1f ms%s\n", table.c_str(), n,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - at).count(),
                         partial.count(table) ? "  (through its partial index)" : "");
    }
    benchmark::DoNotOptimize(counted);
}

// Applies the net changes held in d set-based in one transaction, one statement a table and kind
// of change: the removals first, then the changes (every changed column of a row set at once, as a
// row value), then the additions (so a changed key never meets its old holder), each OR FAIL as
// the month's own statements; the triggers were dropped before, as their effects are in the
// changes. With `reads`, the transaction first reads what the month read (floor (c): see readOnce).
void applyChanges(vt::Database& db, const std::vector<TableChange>& changes, const ReadColumns* reads = nullptr,
                  const PartialReads& partial = {}) {
    db.begin();
    if (reads) readOnce(db, *reads, partial);
    for (const TableChange& c : changes)
        if (c.removed)
            db.execute("DELETE FROM main." + quoted(c.table) + " WHERE rowid IN (SELECT vt_row FROM d." + quoted("gone_" + c.table) + ")");
    for (const TableChange& c : changes) {
        if (!c.changed) continue;
        std::string names, values;
        for (size_t i : c.changedColumns) {
            names += (names.empty() ? "" : ", ") + quoted(c.columns[i]);
            values += (values.empty() ? "u." : ", u.") + quoted(c.columns[i]);
        }
        const std::string target = c.changedColumns.size() > 1 ? "(" + names + ")" : names;
        db.execute("UPDATE OR FAIL main." + quoted(c.table) + " SET " + target + " = (SELECT " + values + " FROM d." +
                   quoted("upd_" + c.table) + " u WHERE u.vt_row = main." + quoted(c.table) + ".rowid) WHERE rowid IN (SELECT vt_row FROM d." +
                   quoted("upd_" + c.table) + ")");
    }
    for (const TableChange& c : changes) {
        if (!c.added) continue;
        std::string list;
        for (const std::string& col : c.columns) list += ", " + quoted(col);
        db.execute("INSERT OR FAIL INTO main." + quoted(c.table) + " (rowid" + list + ") SELECT vt_row" + list + " FROM d." +
                   quoted("new_" + c.table) + " ORDER BY vt_row");
    }
    db.commit();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Months ended one after another on a fresh copy, each set beside two floors applied
// VT_BENCH_FLOOR_RUNS times (3 unless given) on fresh copies of the file from before the month,
// their medians printed: the net changes written alone ("floor"), and floor (c), the values the
// month reads taken first (see readOnce and applyChanges). The months keep as many copies as the
// settings' default (12; VT_BENCH_KEPT: how many, 0 for none); the floors keep none, as a copy
// changes no row of the file. The first floor's file is then compared with the month's: a
// difference left is an error.
void BM_MonthAgainstFloor(benchmark::State& state) {
    vt::keepHeapForGames();  // as the programs run the month
    const char* monthsText = std::getenv("VT_BENCH_MONTHS");
    const int kMonths = monthsText && std::atoi(monthsText) > 0 ? std::atoi(monthsText) : 4;
    const char* runsText = std::getenv("VT_BENCH_FLOOR_RUNS");
    const int kRuns = vt::bench::tiny() ? 1 : runsText && std::atoi(runsText) > 0 ? std::atoi(runsText) : 3;
    std::vector<double> perRow, monthsMs, monthsCpu, floorsCpu;
    double firstRatio = 0, lastRatio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = campaignFolder("floor");
        const auto before = std::filesystem::path(dir.string() + "-before");
        const auto floorDir = std::filesystem::path(dir.string() + "-floor");
        const auto diffFile = std::filesystem::path(dir.string() + "-diff.db");
        const std::string key = vt::InstallSettings::load((dir / vt::InstallSettings::kFileName).string()).databasePassword;
        std::fprintf(stderr, "%-6s %10s %10s %7s %10s %7s %8s %12s %14s %14s\n", "month", "month ms", "floor ms", "ratio", "floor c ms",
                     "ratio c", "tables", "net rows", "month us/row", "floor us/row");
        for (int m = 0; m < kMonths; ++m) {
            copyGame(dir, before);
            auto saved = vt::ctx().game;
            vt::Dialogs* savedDialogs = vt::ctx().dialogs;
            const int savedKept = vt::ctx().settings.keptMonths;
            static vt::bench::BenchDialogs quietDialogs({.printMessages = true});
            vt::ctx().dialogs = &quietDialogs;
            // The month keeps its copies as a referee's does (VT_BENCH_KEPT: how many).
            if (const char* kept = std::getenv("VT_BENCH_KEPT")) vt::ctx().settings.keptMonths = std::atoi(kept);
            // Every statement of the connection from its opening on, so none the month reuses is missed.
            compiledTexts().clear();
            vt::Database::setStatementObserver([](std::string_view sql) { compiledTexts().emplace(sql); });
            vt::ctx().game = openCampaign(dir);
            vt::Database& db = *vt::ctx().game;
            vt::game() = vt::readGameSettings(vt::readGameRow(vt::GameId(static_cast<int32_t>(db.scalar("SELECT MIN(GameID) FROM Game").toLongOr(0)))));
            vt::month::NoProgress quiet;
            vt::bench::StatementProfile::attach(db.handle());
            ReadColumns reads;
            db.setAccessObserver([&reads](int action, const char* table, const char* column) {
                if (action == SQLITE_READ && table) reads[table].insert(column ? column : "");
            });
            const vt::Database::Counters monthFrom = db.counters();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const double cpuFrom = processCpuMs();
            const vt::turn::MonthResult r = vt::turn::runMonth(quiet);
            const double monthCpu = processCpuMs() - cpuFrom;
            const double monthMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            const vt::Database::Counters monthTo = db.counters();
            db.setAccessObserver(nullptr);
            vt::Database::setStatementObserver(nullptr);
            const PartialReads partial = partialReads(db.handle(), reads, compiledTexts());
            vt::bench::StatementProfile::detach(db.handle());
            vt::bench::StatementProfile::print("the month");
            vt::ctx().settings.keptMonths = savedKept;
            vt::ctx().dialogs = savedDialogs;
            vt::reloadRules();

            // The net changes into a plain file beside the copy.
            std::filesystem::remove(diffFile);
            std::vector<TableChange> changes;
            {
                // The game's connections open files without creating them: the plain file first.
                sqlite3* plain = nullptr;
                sqlite3_open_v2(diffFile.string().c_str(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
                rawExec(plain, "PRAGMA user_version = 1");
                sqlite3_close(plain);
                auto from = openCampaign(before);
                rawExec(from->handle(), "ATTACH DATABASE '" + diffFile.string() + "' AS d KEY ''");
                rawExec(from->handle(), "BEGIN");
                changes = netChanges(from->handle(), db.handle(), true);
                rawExec(from->handle(), "COMMIT");
            }
            long rows = 0;
            for (const TableChange& c : changes) rows += c.added + c.changed + c.removed;
            if (std::getenv("VT_BENCH_TABLES"))  // the month's net change by table
                for (const TableChange& c : changes) {
                    std::string columns;
                    for (size_t i : c.changedColumns) columns += " " + c.columns[i];
                    std::fprintf(stderr, "  %-24s +%ld ~%ld -%ld%s\n", c.table.c_str(), c.added, c.changed, c.removed, columns.c_str());
                }
            // Each floor on a fresh copy of the file from before the month, on a fresh connection
            // (same file, key and cache size), its triggers dropped; the first one is checked.
            vt::Database::Counters floorFrom, floorTo;
            double floorCpu = 0;
            auto floorRun = [&](const ReadColumns* withReads, bool check) {
                copyGame(before, floorDir);
                auto target = openCampaign(floorDir);
                std::vector<std::string> triggers;
                for (Raw q(target->handle(), "SELECT name FROM sqlite_master WHERE type = 'trigger'"); q.step();)
                    triggers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
                for (const std::string& t : triggers) target->execute("DROP TRIGGER " + quoted(t));
                rawExec(target->handle(), "ATTACH DATABASE '" + diffFile.string() + "' AS d KEY ''");
                floorFrom = target->counters();
                const auto at = std::chrono::steady_clock::now();
                const double cpuAt = processCpuMs();
                applyChanges(*target, changes, withReads, partial);
                floorCpu = processCpuMs() - cpuAt;
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - at).count();
                floorTo = target->counters();
                if (check && !netChanges(target->handle(), db.handle(), false).empty()) state.SkipWithError("the floor's file differs from the month's");
                return ms;
            };
            std::vector<double> floors, floorsC, floorsCCpu;
            for (int run = 0; run < kRuns; ++run) {
                floors.push_back(floorRun(nullptr, run == 0));
                floorsC.push_back(floorRun(&reads, false));
                floorsCCpu.push_back(floorCpu);
            }
            const double floorMs = median(floors), floorCMs = median(floorsC);
            const double ratio = floorMs > 0 ? monthMs / floorMs : 0;
            const double ratioC = floorCMs > 0 ? monthMs / floorCMs : 0;
            if (m == 0) firstRatio = ratio;
            lastRatio = ratio;
            if (m == 0) state.counters["vs_floor_c_m1"] = ratioC;
            if (m == 3) state.counters["vs_floor_c_m4"] = ratioC;
            monthsMs.push_back(monthMs);
            perRow.push_back(rows > 0 ? monthMs * 1000.0 / static_cast<double>(rows) : 0);
            std::fprintf(stderr, "%-6d %10.1f %10.1f %7.2f %10.1f %7.2f %8zu %12ld %14.2f %14.2f%s\n", m + 1, monthMs, floorMs, ratio, floorCMs,
                         ratioC, reads.size(), rows, perRow.back(), rows > 0 ? floorMs * 1000.0 / static_cast<double>(rows) : 0.0,
                         r.ended ? "" : ("  (not ended: " + r.refusal + ")").c_str());
            // Pages read from the file and written to it: what the month does beyond floor (c)'s.
            std::fprintf(stderr, "       pages read %lld written %lld; floor (c) read %lld written %lld\n", monthTo.pagesRead - monthFrom.pagesRead,
                         monthTo.pagesWritten - monthFrom.pagesWritten, floorTo.pagesRead - floorFrom.pagesRead,
                         floorTo.pagesWritten - floorFrom.pagesWritten);
            // Processor time (every thread's): a month that grows against month 2 while its floor
            // grows as much does the work its rules ask.
            monthsCpu.push_back(monthCpu);
            floorsCpu.push_back(median(floorsCCpu));
            std::fprintf(stderr, "       cpu ms month %.1f floor (c) %.1f ratio %.2f; against month 2: month %.2f floor (c) %.2f\n", monthCpu,
                         floorsCpu.back(), floorsCpu.back() > 0 ? monthCpu / floorsCpu.back() : 0.0,
                         m >= 1 && monthsCpu[1] > 0 ? monthCpu / monthsCpu[1] : 0.0, m >= 1 && floorsCpu[1] > 0 ? floorsCpu.back() / floorsCpu[1] : 0.0);
            vt::ctx().game = saved;
            state.ResumeTiming();
        }
        state.PauseTiming();
        for (const auto& p : {before, floorDir, diffFile}) std::filesystem::remove_all(p);
        state.ResumeTiming();
    }
    state.counters["month 1 / floor"] = firstRatio;
    state.counters["last month / floor"] = lastRatio;
    state.counters["last month / month 1 per row"] = perRow.size() > 1 && perRow.front() > 0 ? perRow.back() / perRow.front() : 0;
    state.counters["last month / month 1"] = monthsMs.size() > 1 && monthsMs.front() > 0 ? monthsMs.back() / monthsMs.front() : 0;
    if (monthsCpu.size() > 2 && monthsCpu[1] > 0 && floorsCpu[1] > 0) {
        const auto peak = std::max_element(monthsCpu.begin() + 2, monthsCpu.end());
        const size_t at = static_cast<size_t>(peak - monthsCpu.begin());
        state.counters["peak cpu of months 3 on / month 2"] = *peak / monthsCpu[1];
        std::fprintf(stderr, "the heaviest of months 3 to %zu (cpu): month %zu, %.2f x month 2; its floor (c) %.2f x month 2's\n", monthsCpu.size(),
                     at + 1, *peak / monthsCpu[1], floorsCpu[at] / floorsCpu[1]);
    }
}
BENCHMARK(BM_MonthAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

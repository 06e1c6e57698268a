// The month against its floor: MonthAgainstFloor ends VT_BENCH_MONTHS months (4 unless given) of
// the campaign (VT_BENCH_FROM: a campaign folder of one's own) on a copy, each month's dice from
// seeds 7, 8, 9, ... as `vtdb month DIR --seed S`, and sets each beside its floors: the month's net
// changes, found by comparing the file before and after it table by table, applied set-based in one
// transaction on a fresh connection to the copy from before, and floor (c), the same after every
// value the month reads is touched inside the engine (see floorReads; a table the month reads only
// through a partial index, in that index's rows). Then the same month and floor (c) each run as a
// whole process of its own, alternated, on fresh copies of the folder from before the month: `vtdb
// month` and the floor's own small program (bench/floor), each timed from outside, as a referee's
// shell would time them; their processor time's ratio is the figure (vs_floor_c_m1, vs_floor_c_m4).
// VT_BENCH_TABLES lists each month's net change and the floor's read by table; VT_BENCH_FLOOR_KEEP
// keeps each month's floor (its game, its script, its changes) for a profiler.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_dialogs.h"
#include "bench_monthfolders.h"
#include "monthchains.h"
#include "bench_profile.h"
#include "bench_size.h"
#include "netchanges.h"
#include "wholeprocess.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/heap.h"
#include "core/keptmonths.h"
#include "core/monthrun.h"
#include "core/rules/catalogue.h"
#include "core/settings.h"
#include "games/games.h"
#include "turn/endturn.h"

namespace {

using vt::bench::campaignFolder;
using vt::bench::copyGame;
using vt::bench::openCampaign;
using vt::bench::processCpuMs;
using vt::bench::changeStatements;
using vt::bench::dropTriggers;
using vt::bench::everyValueOf;
using vt::bench::literal;
using vt::bench::netChanges;
using vt::bench::quoted;
using vt::bench::Raw;
using vt::bench::rawExec;
using vt::bench::TableChange;

namespace fs = std::filesystem;

// The net changes from the game of folder `before` to `after`'s, written into the plain file `diffFile`.
std::vector<TableChange> writeNetChanges(const fs::path& before, sqlite3* after, const fs::path& diffFile) {
    return vt::bench::writeNetChanges((before / "Veltrane.mdb").string(),
                                      vt::InstallSettings::load((before / vt::InstallSettings::kFileName).string()).databasePassword, after, diffFile);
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

// Floor (c)'s read: every value of every column of every table the month reads, in every row, taken
// inside the engine in its own type by one `SELECT count(*) FROM T WHERE (c1 IS NULL) + (c2 IS NULL)
// + ... < 0` a table: nothing is turned into text or copied out to the program, the least any month
// can read, and the read the month-against-floor tool times. A table the month reads only through
// partial indexes (`partial`) is read in their rows alone, through each index.
struct FloorRead {
    std::string table, select;
    int columns = 0;
    bool throughPartial = false;
};

std::vector<FloorRead> floorReads(sqlite3* db, const ReadColumns& reads, const PartialReads& partial) {
    std::set<std::string> mainTables;
    for (Raw q(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"); q.step();)
        mainTables.emplace(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
    std::vector<FloorRead> out;
    for (const auto& read : reads) {
        const std::string& table = read.first;
        if (!mainTables.count(table)) continue;
        int n = 0;
        const std::string sum = everyValueOf(db, table, &n);
        if (auto it = partial.find(table); it != partial.end()) {
            for (const PartialIndex& ix : it->second) {
                const std::string tail = " WHERE (" + ix.where + ") AND " + sum + " < 0";
                // The planner takes the index when the condition is its own; else it finds its way.
                sqlite3_stmt* probe = nullptr;
                const std::string through = "SELECT count(*) FROM main." + quoted(table) + " INDEXED BY " + quoted(ix.name) + tail;
                const bool takes = sqlite3_prepare_v2(db, through.c_str(), -1, &probe, nullptr) == SQLITE_OK;
                sqlite3_finalize(probe);
                out.push_back({table, takes ? through : "SELECT count(*) FROM main." + quoted(table) + tail, n, true});
            }
        } else {
            out.push_back({table, "SELECT count(*) FROM main." + quoted(table) + " WHERE " + sum + " < 0", n});
        }
    }
    return out;
}

void readOnce(vt::Database& db, const std::vector<FloorRead>& reads) {
    long long counted = 0;
    for (const FloorRead& r : reads) {
        const auto at = std::chrono::steady_clock::now();
        Raw q(db.handle(), r.select);
        if (q.step()) counted += sqlite3_column_int64(q.s, 0);
        if (std::getenv("VT_BENCH_TABLES"))  // the floor's read by table
            std::fprintf(stderr, "  read %-24s %3d columns %8.1f ms%s\n", r.table.c_str(), r.columns,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - at).count(),
                         r.throughPartial ? "  (through its partial index)" : "");
    }
    benchmark::DoNotOptimize(counted);
}

// The net changes applied in one transaction; with `reads`, the transaction first reads what the
// month read (floor (c)).
void applyChanges(vt::Database& db, const std::vector<TableChange>& changes, const std::vector<FloorRead>* reads = nullptr) {
    db.begin();
    if (reads) readOnce(db, *reads);
    for (const std::string& s : changeStatements(changes)) db.execute(s);
    db.commit();
}

// Floor (c) as the standard input of a process of its own: the folder's password on its first line
// (the floor's program keys the file with it, see bench/floor), then the connection set as the
// program sets its own, then in one transaction the month's reads and its net changes.
std::string floorScript(const std::string& key, const std::filesystem::path& file, const std::filesystem::path& diffFile,
                        const std::vector<FloorRead>& reads, const std::vector<TableChange>& changes) {
    std::string out = key + "\nPRAGMA cipher_page_size = " + std::to_string(vt::Database::kPageSize) +
                      ";\nSELECT count(*) FROM sqlite_master;\nPRAGMA foreign_keys = OFF;\nPRAGMA cache_size = -" +
                      std::to_string(vt::Database::cacheKiBFor(file.string())) + ";\nPRAGMA temp_store = MEMORY;\nATTACH " +
                      literal(diffFile.string()) + " AS d KEY '';\nBEGIN;\n";
    for (const FloorRead& r : reads) out += r.select + ";\n";
    for (const std::string& s : changeStatements(changes)) out += s + ";\n";
    return out + "COMMIT;\n";
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The pages read from the game's files while recording: each read of one page's length through
// the library's file layer, with the descriptor it came from (named by its file while still open).
namespace pagereads {

std::mutex lock;
bool recording = false;
std::vector<std::pair<int, off64_t>> reads;
sqlite3_syscall_ptr real = nullptr;

ssize_t recorded(int fd, void* buffer, size_t n, off64_t at) {
    const ssize_t r = reinterpret_cast<ssize_t (*)(int, void*, size_t, off64_t)>(real)(fd, buffer, n, at);
    if (n == static_cast<size_t>(vt::Database::kPageSize) && r == static_cast<ssize_t>(n)) {
        std::lock_guard<std::mutex> hold(lock);
        if (recording) reads.emplace_back(fd, at);
    }
    return r;
}

void start() {
    static const bool installed = [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
        real = vfs->xGetSystemCall(vfs, "pread64");
        return real && vfs->xSetSystemCall(vfs, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(&recorded)) == SQLITE_OK;
    }();
    if (!installed) throw std::runtime_error("the library's reads cannot be watched");
    std::lock_guard<std::mutex> hold(lock);
    reads.clear();
    recording = true;
}

// Ends the recording: the pages (from 1) read from `file`, which is still open.
std::set<unsigned> stop(const fs::path& file) {
    std::lock_guard<std::mutex> hold(lock);
    recording = false;
    std::error_code ec;
    const fs::path wanted = fs::canonical(file, ec);
    std::map<int, bool> ofFile;
    std::set<unsigned> pages;
    for (const auto& [fd, at] : reads) {
        auto it = ofFile.find(fd);
        if (it == ofFile.end()) it = ofFile.emplace(fd, fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec) == wanted && !ec).first;
        if (it->second) pages.insert(static_cast<unsigned>(at / vt::Database::kPageSize) + 1);
    }
    reads.clear();
    return pages;
}

}  // namespace pagereads

// The pages of `table` in the game of `folder`: those one read of all its rows and columns takes
// from the file, on a connection of its own (its cache empty, the log moved into the file first).
std::set<unsigned> tablePages(const fs::path& folder, const std::string& table) {
    auto db = openCampaign(folder);
    rawExec(db->handle(), "PRAGMA wal_checkpoint(TRUNCATE)");
    const std::string sum = everyValueOf(db->handle(), table);
    pagereads::start();
    Raw q(db->handle(), "SELECT count(*) FROM main." + quoted(table) + " NOT INDEXED WHERE " + sum + " < 0");
    q.step();
    return pagereads::stop(folder / "Veltrane.mdb");
}

// A table the month reads through partial indexes is read in their rows alone only where the
// month read under a tenth of its pages, as the outside tool's lean floor leaves such a table out;
// one of whose pages it read more (`Planet`: its populated rows lie on most of them) is read whole.
void readWholeWhereTheMonthReadMuch(PartialReads& partial, const std::set<unsigned>& monthPages, const fs::path& before) {
    for (auto it = partial.begin(); it != partial.end();) {
        const std::set<unsigned> pages = tablePages(before, it->first);
        size_t got = 0;
        for (unsigned p : pages) got += monthPages.count(p);
        const bool whole = pages.size() >= 2 && got * 10 >= pages.size();
        std::fprintf(stderr, "       %s: the month read %zu of its %zu pages; floor (c) reads %s\n", it->first.c_str(), got, pages.size(),
                     whole ? "it whole" : "its partial index's rows");
        it = whole ? partial.erase(it) : std::next(it);
    }
}

// A month ended in this process as the programs end it, its dice from `seed`, with what it read
// observed: the tables and columns, and the statements' plans for the partial indexes.
struct ObservedMonth {
    vt::turn::MonthResult result;
    double ms = 0, cpuMs = 0;
    vt::Database::Counters from, to;
    ReadColumns reads;
    PartialReads partial;
    std::set<unsigned> pages;  // of the game file, read one at a time
};

ObservedMonth observeMonth(vt::Database& db, uint64_t seed) {
    ObservedMonth o;
    vt::game() = vt::readGameSettings(vt::readGameRow(vt::GameId(static_cast<int32_t>(db.scalar("SELECT MIN(GameID) FROM Game").toLongOr(0)))));
    vt::month::NoProgress quiet;
    vt::bench::StatementProfile::attach(db.handle());
    db.setAccessObserver([&o](int action, const char* table, const char* column) {
        if (action == SQLITE_READ && table) o.reads[table].insert(column ? column : "");
    });
    vt::dice::seed(seed);
    pagereads::start();
    o.from = db.counters();
    const auto start = std::chrono::steady_clock::now();
    const double cpuFrom = processCpuMs();
    o.result = vt::turn::runMonth(quiet);
    o.cpuMs = processCpuMs() - cpuFrom;
    o.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    o.to = db.counters();
    o.pages = pagereads::stop(db.path());
    db.setAccessObserver(nullptr);
    vt::Database::setStatementObserver(nullptr);
    o.partial = partialReads(db.handle(), o.reads, compiledTexts());
    vt::bench::StatementProfile::detach(db.handle());
    vt::bench::StatementProfile::print("the month");
    return o;
}

// A floor in this process, on a fresh copy of the game from before the month and a fresh connection
// (same file, key and cache size); with `against`, its file is compared with the month's.
struct FloorTime {
    double ms = 0, cpuMs = 0;
    vt::Database::Counters from, to;
    bool differs = false;
};

FloorTime floorInProcess(const fs::path& before, const fs::path& floorDir, const fs::path& diffFile, const std::vector<TableChange>& changes,
                         const std::vector<FloorRead>* reads, sqlite3* against) {
    FloorTime t;
    copyGame(before, floorDir);
    auto target = openCampaign(floorDir);
    dropTriggers(*target);
    rawExec(target->handle(), "ATTACH DATABASE " + literal(diffFile.string()) + " AS d KEY ''");
    t.from = target->counters();
    const auto at = std::chrono::steady_clock::now();
    const double cpuAt = processCpuMs();
    applyChanges(*target, changes, reads);
    t.cpuMs = processCpuMs() - cpuAt;
    t.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - at).count();
    t.to = target->counters();
    t.differs = against && !netChanges(target->handle(), against, false).empty();
    return t;
}

// `KeptMonths = kept` in a folder's settings (a later line of a key is the one taken), its kept
// months gone with 0, as a referee sets it.
void setKept(const fs::path& folder, int kept) {
    std::ofstream(folder / vt::InstallSettings::kFileName, std::ios::app) << "\nKeptMonths = " << kept << "\n";
    if (kept == 0) fs::remove_all(folder / vt::months::kFolderName);
}

// The month and floor (c) each as a whole process of its own, alternated `rounds` times (the order
// swapped each round), each on a fresh copy: `vtdb month` on the folder as it stood before the month
// (its kept months too), the floor's program on the game from before with its triggers dropped.
// The first round's files are compared with the month's of this process, so each side timed did
// the month's whole work.
// Two floors: one that opens the file as the month opens it (the program's own key derivation and
// heap made before; the figure), and one that leaves the key's derivation to the library, as its
// own shell would (the figure before).
struct ProcessRatio {
    double monthCpuMs = 0, floorCpuMs = 0, monthSystemMs = 0, floorSystemMs = 0, monthMs = 0, floorMs = 0, ratio = 0, wallRatio = 0;
    double libraryFloorCpuMs = 0, libraryFloorMs = 0, libraryRatio = 0;
    std::string error;
};

ProcessRatio wholeProcesses(const fs::path& wholeBefore, const fs::path& floorBase, const std::string& script, uint64_t seed, int kept,
                            sqlite3* monthAfter, int rounds, const fs::path& scratch) {
    ProcessRatio p;
    const fs::path run = scratch / "run", out = scratch / "output.txt";
    fs::create_directories(scratch);
    std::vector<std::array<vt::bench::ProcessTime, 3>> timed;  // month, floor, the library's floor
    for (int round = 0; round < rounds && p.error.empty(); ++round) {
        std::array<vt::bench::ProcessTime, 3> sides;
        for (const int side : round % 2 ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1, 2}) {
            fs::remove_all(run);
            if (side == 0) {
                fs::copy(wholeBefore, run, fs::copy_options::recursive);
                setKept(run, kept);
                sides[0] = vt::bench::runWholeProcess({VT_BENCH_VTDB, "month", run.string(), "--seed", std::to_string(seed)}, "", out);
            } else {
                copyGame(floorBase, run);
                std::vector<std::string> command{VT_BENCH_FLOOR, (run / "Veltrane.mdb").string()};
                if (side == 2) command.push_back("--library-key");
                sides[side] = vt::bench::runWholeProcess(command, script, out);
            }
            const char* name = side == 0 ? "vtdb month" : side == 1 ? "the floor's process" : "the library-keyed floor's process";
            if (sides[side].exitCode != 0) {
                p.error = std::string(name) + " failed: " + sides[side].output.substr(sides[side].output.size() > 600 ? sides[side].output.size() - 600 : 0);
                break;
            }
            if (round == 0 && !netChanges(openCampaign(run)->handle(), monthAfter, false).empty())
                p.error = std::string(name) + " left a file other than the month's";
        }
        if (p.error.empty()) timed.push_back(sides);
    }
    fs::remove_all(run);
    fs::remove(out);
    const auto of = [&timed](auto figure) {
        std::vector<double> v;
        for (const auto& t : timed) v.push_back(figure(t));
        return median(v);
    };
    p.ratio = of([](const auto& t) { return t[1].cpuMs > 0 ? t[0].cpuMs / t[1].cpuMs : 0; });
    p.monthCpuMs = of([](const auto& t) { return t[0].cpuMs; });
    p.floorCpuMs = of([](const auto& t) { return t[1].cpuMs; });
    p.monthSystemMs = of([](const auto& t) { return t[0].systemMs; });
    p.floorSystemMs = of([](const auto& t) { return t[1].systemMs; });
    p.monthMs = of([](const auto& t) { return t[0].wallMs; });
    p.floorMs = of([](const auto& t) { return t[1].wallMs; });
    p.wallRatio = of([](const auto& t) { return t[1].wallMs > 0 ? t[0].wallMs / t[1].wallMs : 0; });
    p.libraryRatio = of([](const auto& t) { return t[2].cpuMs > 0 ? t[0].cpuMs / t[2].cpuMs : 0; });
    p.libraryFloorCpuMs = of([](const auto& t) { return t[2].cpuMs; });
    p.libraryFloorMs = of([](const auto& t) { return t[2].wallMs; });
    return p;
}

// Months ended one after another on a fresh copy, each set beside two floors applied
// VT_BENCH_FLOOR_RUNS times (3 unless given) on fresh copies of the file from before the month,
// their medians printed: the net changes written alone ("floor"), and floor (c), the values the
// month reads taken first (see floorReads and applyChanges). The months keep as many copies as the
// settings' default (12; VT_BENCH_KEPT: how many, 0 for none); the floors keep none, as a copy
// changes no row of the file. The first floor's file is then compared with the month's: a
// difference left is an error. Then VT_BENCH_ROUNDS rounds (5 unless given) of the month and
// floor (c) as whole processes (see wholeProcesses): the median of their processor time's ratios
// is the month's figure. With VT_BENCH_CHAINS=N, N chains of whole `vtdb month` processes instead
// (see monthchains.h, and scripts/bench-year for a year at 10x): each month's processor time and
// wall against its floor's process on the same file state and against month 2, medians of the chains.
void BM_MonthAgainstFloor(benchmark::State& state) {
    vt::keepHeapForGames();  // as the programs run the month
    const char* monthsText = std::getenv("VT_BENCH_MONTHS");
    const int kMonths = monthsText && std::atoi(monthsText) > 0 ? std::atoi(monthsText) : 4;
    const char* runsText = std::getenv("VT_BENCH_FLOOR_RUNS");
    const int kRuns = vt::bench::tiny() ? 1 : runsText && std::atoi(runsText) > 0 ? std::atoi(runsText) : 3;
    // The whole processes' rounds (VT_BENCH_ROUNDS, 5 unless given), as many as the outside tool's.
    const char* roundsText = std::getenv("VT_BENCH_ROUNDS");
    const int kRounds = vt::bench::tiny() ? 1 : roundsText && std::atoi(roundsText) > 0 ? std::atoi(roundsText) : 5;
    // VT_BENCH_CHAINS: chains of whole processes (see monthchains.h) in place of the rounds on copies.
    const char* chainsText = std::getenv("VT_BENCH_CHAINS");
    const int kChains = chainsText && std::atoi(chainsText) > 0 ? std::atoi(chainsText) : 0;
    std::vector<double> perRow, monthsMs, monthsCpu, floorsCpu;
    double firstRatio = 0, lastRatio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = campaignFolder("floor");
        const auto before = fs::path(dir.string() + "-before");
        const auto wholeBefore = fs::path(dir.string() + "-whole");
        const auto floorDir = fs::path(dir.string() + "-floor");
        const auto floorBase = fs::path(dir.string() + "-floorbase");
        const auto scratch = fs::path(dir.string() + "-processes");
        const auto diffFile = fs::path(dir.string() + "-diff.db");
        const std::string key = vt::InstallSettings::load((dir / vt::InstallSettings::kFileName).string()).databasePassword;
        std::fprintf(stderr, "%-6s %10s %10s %7s %10s %7s %8s %12s %14s %14s\n", "month", "month ms", "floor ms", "ratio", "floor c ms",
                     "ratio c", "tables", "net rows", "month us/row", "floor us/row");
        std::unique_ptr<vt::bench::MonthChains> chains;
        if (kChains > 0) {
            const char* keptText = std::getenv("VT_BENCH_KEPT");
            chains = std::make_unique<vt::bench::MonthChains>(dir, kChains, keptText ? std::atoi(keptText) : vt::ctx().settings.keptMonths,
                                                              fs::path(dir.string() + "-chains"));
        }
        for (int m = 0; m < kMonths; ++m) {
            copyGame(dir, before);
            fs::remove_all(wholeBefore);
            if (!chains) fs::copy(dir, wholeBefore, fs::copy_options::recursive);
            auto saved = vt::ctx().game;
            vt::Dialogs* savedDialogs = vt::ctx().dialogs;
            const int savedKept = vt::ctx().settings.keptMonths;
            static vt::bench::BenchDialogs quietDialogs({.printMessages = true});
            vt::ctx().dialogs = &quietDialogs;
            // The month keeps its copies as a referee's does (VT_BENCH_KEPT: how many).
            if (const char* kept = std::getenv("VT_BENCH_KEPT")) vt::ctx().settings.keptMonths = std::atoi(kept);
            const int kept = vt::ctx().settings.keptMonths;
            // Every statement of the connection from its opening on, so none the month reuses is missed.
            compiledTexts().clear();
            vt::Database::setStatementObserver([](std::string_view sql) { compiledTexts().emplace(sql); });
            vt::ctx().game = openCampaign(dir);
            vt::Database& db = *vt::ctx().game;
            const uint64_t seed = 7 + static_cast<uint64_t>(m);  // as the tool's months: 7, 8, 9, ...
            state.ResumeTiming();
            ObservedMonth o = observeMonth(db, seed);
            state.PauseTiming();
            vt::ctx().settings.keptMonths = savedKept;
            vt::ctx().dialogs = savedDialogs;
            vt::reloadRules();

            const std::vector<TableChange> changes = writeNetChanges(before, db.handle(), diffFile);
            long rows = 0;
            for (const TableChange& c : changes) rows += c.added + c.changed + c.removed;
            if (std::getenv("VT_BENCH_TABLES"))  // the month's net change by table
                for (const TableChange& c : changes) {
                    std::string columns;
                    for (size_t i : c.changedColumns) columns += " " + c.columns[i];
                    std::fprintf(stderr, "  %-24s +%ld ~%ld -%ld%s\n", c.table.c_str(), c.added, c.changed, c.removed, columns.c_str());
                }
            readWholeWhereTheMonthReadMuch(o.partial, o.pages, before);
            const std::vector<FloorRead> reads = floorReads(db.handle(), o.reads, o.partial);
            std::vector<double> floors, floorsC, floorsCCpu;
            FloorTime c;
            for (int run = 0; run < kRuns; ++run) {
                const FloorTime f = floorInProcess(before, floorDir, diffFile, changes, nullptr, run == 0 ? db.handle() : nullptr);
                if (f.differs) state.SkipWithError("the floor's file differs from the month's");
                floors.push_back(f.ms);
                c = floorInProcess(before, floorDir, diffFile, changes, &reads, nullptr);
                floorsC.push_back(c.ms);
                floorsCCpu.push_back(c.cpuMs);
            }
            const double floorMs = median(floors), floorCMs = median(floorsC);
            const double ratio = floorMs > 0 ? o.ms / floorMs : 0;
            const double ratioC = floorCMs > 0 ? o.ms / floorCMs : 0;
            if (m == 0) firstRatio = ratio;
            lastRatio = ratio;
            monthsMs.push_back(o.ms);
            perRow.push_back(rows > 0 ? o.ms * 1000.0 / static_cast<double>(rows) : 0);
            std::fprintf(stderr, "%-6d %10.1f %10.1f %7.2f %10.1f %7.2f %8zu %12ld %14.2f %14.2f%s\n", m + 1, o.ms, floorMs, ratio, floorCMs,
                         ratioC, o.reads.size(), rows, perRow.back(), rows > 0 ? floorMs * 1000.0 / static_cast<double>(rows) : 0.0,
                         o.result.ended ? "" : ("  (not ended: " + o.result.refusal + ")").c_str());
            // Pages read from the file and written to it: what the month does beyond floor (c)'s.
            std::fprintf(stderr, "       pages read %lld written %lld; floor (c) read %lld written %lld\n", o.to.pagesRead - o.from.pagesRead,
                         o.to.pagesWritten - o.from.pagesWritten, c.to.pagesRead - c.from.pagesRead, c.to.pagesWritten - c.from.pagesWritten);
            // Processor time (every thread's): a month that grows against month 2 while its floor
            // grows as much does the work its rules ask.
            monthsCpu.push_back(o.cpuMs);
            floorsCpu.push_back(median(floorsCCpu));
            std::fprintf(stderr, "       cpu ms month %.1f floor (c) %.1f ratio %.2f; against month 2: month %.2f floor (c) %.2f\n", o.cpuMs,
                         floorsCpu.back(), floorsCpu.back() > 0 ? o.cpuMs / floorsCpu.back() : 0.0,
                         m >= 1 && monthsCpu[1] > 0 ? o.cpuMs / monthsCpu[1] : 0.0, m >= 1 && floorsCpu[1] > 0 ? floorsCpu.back() / floorsCpu[1] : 0.0);

            // The same month and floor (c), each a whole process.
            copyGame(before, floorBase);
            dropTriggers(*openCampaign(floorBase));
            // VT_BENCH_FLOOR_KEEP=DIR keeps each month's floor (its game as the floor's process
            // starts on it, and the script on its standard input) for a profiler: DIR/mN.
            if (const char* keep = std::getenv("VT_BENCH_FLOOR_KEEP")) {
                const fs::path into = fs::path(keep) / ("m" + std::to_string(m + 1));
                copyGame(floorBase, into);
                std::ofstream(into / "floor.sql", std::ios::binary) << floorScript(key, into / "Veltrane.mdb", into / "changes.db", reads, changes);
                fs::copy_file(diffFile, into / "changes.db", fs::copy_options::overwrite_existing);
            }
            if (chains) {
                const std::string error = chains->runMonth(
                    m, seed, VT_BENCH_VTDB, VT_BENCH_FLOOR, floorBase, floorScript(key, floorBase / "Veltrane.mdb", diffFile, reads, changes),
                    [&db](const fs::path& chain) { return netChanges(openCampaign(chain)->handle(), db.handle(), false).empty(); }, m + 1 == kMonths);
                if (!error.empty()) state.SkipWithError(error.c_str());
                chains->printMonth(m);
                vt::ctx().game = saved;
                state.ResumeTiming();
                continue;
            }
            const ProcessRatio p = wholeProcesses(wholeBefore, floorBase, floorScript(key, floorBase / "Veltrane.mdb", diffFile, reads, changes), seed,
                                                  kept, db.handle(), kRounds, scratch);
            if (!p.error.empty()) state.SkipWithError(p.error.c_str());
            std::fprintf(stderr, "       whole processes (%d rounds): cpu ms month %.1f floor (c) %.1f ratio %.2f (the kernel's %.1f and %.1f);"
                         " wall ms month %.1f floor (c) %.1f ratio %.2f\n",
                         kRounds, p.monthCpuMs, p.floorCpuMs, p.ratio, p.monthSystemMs, p.floorSystemMs, p.monthMs, p.floorMs, p.wallRatio);
            std::fprintf(stderr, "       against the library-keyed floor: cpu ms %.1f ratio %.2f; wall ms %.1f\n", p.libraryFloorCpuMs,
                         p.libraryRatio, p.libraryFloorMs);
            if (m == 0) state.counters["vs_floor_c_m1"] = p.ratio;
            if (m == 3) state.counters["vs_floor_c_m4"] = p.ratio;
            if (m == 0) state.counters["wall vs_floor_c_m1"] = p.wallRatio;
            if (m == 3) state.counters["wall vs_floor_c_m4"] = p.wallRatio;
            if (m == 0) state.counters["vs_library_keyed_floor_m1"] = p.libraryRatio;
            if (m == 3) state.counters["vs_library_keyed_floor_m4"] = p.libraryRatio;
            if (m == 0) state.counters["in one process: vs_floor_c_m1"] = floorsCpu.back() > 0 ? o.cpuMs / floorsCpu.back() : 0.0;
            if (m == 3) state.counters["in one process: vs_floor_c_m4"] = floorsCpu.back() > 0 ? o.cpuMs / floorsCpu.back() : 0.0;
            vt::ctx().game = saved;
            state.ResumeTiming();
        }
        state.PauseTiming();
        if (chains) {
            chains->printTable();
            double worstCpu = 0, worstWall = 0;
            for (int m = 0; m < chains->months(); ++m) {
                worstCpu = std::max(worstCpu, chains->vsFloor(m, false));
                worstWall = std::max(worstWall, chains->vsFloor(m, true));
                if (m == 1 || m == 5 || m == 11) {
                    state.counters["cpu vs floor m" + std::to_string(m + 1)] = chains->vsFloor(m, false);
                    state.counters["wall vs floor m" + std::to_string(m + 1)] = chains->vsFloor(m, true);
                }
            }
            state.counters["worst cpu vs floor"] = worstCpu;
            state.counters["worst wall vs floor"] = worstWall;
            state.counters["cores"] = vt::bench::MonthChains::cores();
            chains.reset();
        }
        for (const auto& p : {before, wholeBefore, floorDir, floorBase, scratch, diffFile}) fs::remove_all(p);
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

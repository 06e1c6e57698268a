// The kept months of the program's own campaign (as bench_month makes it: 20 races, 2,000 systems,
// 400 fleets, 20,000 ships; VT_BENCH_SCALE=10 ten times the fleets and ships on 16,000 systems)
// with twelve copies kept: the page check Turn Results runs before it reads the game (of the file
// known whole, and with no record), the list the restore window shows at once (each copy opened
// for what it says of itself), every page of the twelve copies checked side by side as the window
// and `vtdb restore --list` check them, and, to set beside it, the twelve files read once, one
// after another, without a check.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench_monthcampaign.h"
#include "bench_size.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/pagecheck.h"
#include "core/keptmonths.h"
#include "core/settings.h"
#include "vtdb/campaign_run.h"

namespace fs = std::filesystem;

namespace {

int scale() { return vt::bench::monthScale(); }

struct Kept {
    fs::path dir;
    std::shared_ptr<vt::Database> db;
    vt::months::Game game;
    std::string key;
};

// The campaign (bench_month's pristine one, made when missing) with twelve copies kept.
Kept& kept() {
    static std::unique_ptr<Kept> k;
    if (k) return *k;
    const auto tmp = fs::temp_directory_path();
    const auto pristine = vt::bench::pristineMonthCampaign();
    k = std::make_unique<Kept>();
    k->dir = tmp / ("vt-bench-kept-" + std::to_string(scale()) + "x");
    fs::remove_all(k->dir);
    fs::copy(pristine, k->dir);
    k->key = vt::InstallSettings::load((k->dir / vt::InstallSettings::kFileName).string()).databasePassword;
    vt::ctx().settings.databasePassword = k->key;
    const std::string file = (k->dir / "Veltrane.mdb").string();
    vt::PageKeys::prepare(file, k->key);
    k->db = vt::Database::open(file, k->key);
    const vt::GameId gameID(static_cast<int32_t>(k->db->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0)));
    k->game = vt::months::gameOf(*k->db, gameID, k->key);
    // A copy holds the game at the turn it is named for.
    const int turn = static_cast<int>(k->db->scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {gameID}).toLongOr(0));
    for (int i = 0; i < 12; ++i) vt::months::keep(*k->db, k->game, turn, false);
    return *k;
}

void addSizes(benchmark::State& state, const Kept& k) {
    state.counters["MB a copy"] = static_cast<double>(fs::file_size(k.db->path())) / (1024.0 * 1024.0);
}

// Arg 1: of the file known whole (its record beside it, as a check that passed leaves it); 0: with
// no record, every page checked.
void BM_PageCheckBeforeResults(benchmark::State& state) {
    Kept& k = kept();
    const fs::path record = vt::months::knownWholeFile(k.db->path());
    for (auto _ : state) {
        if (state.range(0) == 0) {
            state.PauseTiming();
            fs::remove(record);
            state.ResumeTiming();
        }
        vt::months::checkPages(*k.db, k.game);
    }
    addSizes(state, k);
}
BENCHMARK(BM_PageCheckBeforeResults)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

void BM_PageCheckOfAKeptMonth(benchmark::State& state) {
    Kept& k = kept();
    const auto copies = vt::months::list(k.game);
    if (copies.empty()) {
        state.SkipWithError("no copy listed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(vt::months::checkFilePages(copies.front().copy.file, k.key));
    addSizes(state, k);
}
BENCHMARK(BM_PageCheckOfAKeptMonth)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

// The window's first showing: the list's reads are kept per file, so only the first is timed here.
void BM_KeptMonthListShown(benchmark::State& state) {
    Kept& k = kept();
    for (auto _ : state) {
        // Each copy touched so that the list reads it again, as a program just started does.
        state.PauseTiming();
        for (const auto& c : vt::months::named(vt::months::folderFor(k.db->path()), k.game.gameID))
            fs::last_write_time(c.file, fs::last_write_time(c.file) + std::chrono::seconds(1));
        state.ResumeTiming();
        const auto copies = vt::months::list(k.game);
        if (copies.size() != 12) state.SkipWithError("not twelve copies listed");
    }
}
BENCHMARK(BM_KeptMonthListShown)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

// Every page of the twelve copies (the argument: threads, 0 one a core).
void BM_CheckTwelveCopies(benchmark::State& state) {
    Kept& k = kept();
    const auto listed = vt::months::list(k.game);
    for (auto _ : state) {
        auto copies = listed;
        vt::months::checkCopies(copies, k.key, static_cast<int>(state.range(0)));
        for (const auto& c : copies)
            if (!c.pages || !c.pages->whole()) state.SkipWithError("a copy is not whole");
    }
    addSizes(state, k);
}
BENCHMARK(BM_CheckTwelveCopies)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

// The twelve files read once, one after another, 4 MB a read, nothing checked.
void BM_ReadTwelveCopiesOnce(benchmark::State& state) {
    Kept& k = kept();
    const auto listed = vt::months::list(k.game);
    std::vector<char> buffer(4u << 20);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& c : listed) {
            const int fd = ::open(c.copy.file.c_str(), O_RDONLY | O_CLOEXEC);
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += static_cast<std::size_t>(n);
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
    addSizes(state, k);
}
BENCHMARK(BM_ReadTwelveCopiesOnce)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

// The twelve copies read once through the database, as the restore reads a copy whole
// (PRAGMA quick_check on each, opened with the key derived once).
void BM_QuickCheckTwelveCopiesOnce(benchmark::State& state) {
    Kept& k = kept();
    const auto listed = vt::months::list(k.game);
    for (auto _ : state)
        for (const auto& c : listed) {
            const auto keys = vt::PageKeys::forFile(c.copy.file.string(), k.key);
            auto db = vt::Database::open(c.copy.file.string(), keys->rawKey());
            if (db->scalar("PRAGMA quick_check(1)").toText() != "ok") state.SkipWithError("a copy fails its quick check");
        }
    addSizes(state, k);
}
BENCHMARK(BM_QuickCheckTwelveCopiesOnce)->Unit(benchmark::kMillisecond)->MinTime(vt::bench::minTime(1.0));

}  // namespace

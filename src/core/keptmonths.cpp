#include "core/keptmonths.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include <fcntl.h>
#include <vector>
#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/numbers.h"

namespace fs = std::filesystem;

namespace vt::months {

namespace {

// game3-turn12-20261218T113502Z[-2][-undo].mdb: the time in UTC, a count when two copies of one
// second meet.
const std::regex& namePattern() {
    static const std::regex r(R"(^game(\d+)-turn(\d+)-(\d{8})T(\d{6})Z(?:-(\d+))?(-undo)?\.mdb$)");
    return r;
}

std::string stampOf(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string localText(const std::string& date, const std::string& time) {
    std::tm tm{};
    tm.tm_year = std::stoi(date.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(date.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(date.substr(6, 2));
    tm.tm_hour = std::stoi(time.substr(0, 2));
    tm.tm_min = std::stoi(time.substr(2, 2));
    tm.tm_sec = std::stoi(time.substr(4, 2));
    const std::time_t t = timegm(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

std::optional<KeptMonth> parse(const fs::directory_entry& e) {
    std::smatch m;
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || !std::regex_match(name, m, namePattern())) return std::nullopt;
    KeptMonth k;
    k.file = e.path();
    k.gameID = std::stol(m[1]);
    k.turn = std::stoi(m[2]);
    k.beforeRestore = m[6].matched;
    k.taken = localText(m[3], m[4]);
    std::error_code ec;
    k.bytes = e.file_size(ec);
    const long long seq = m[5].matched ? std::stoll(m[5]) : 1;
    k.order = (std::stoll(m[3]) * 1000000 + std::stoll(m[4])) * 1000 + seq;
    return k;
}

[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const fs::path& file, const std::string& what) {
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (auto c = machineCondition(db ? sqlite3_extended_errcode(db) : rc, sys, file.string())) throw *c;
    throw VtError(err::CannotOpen, kDatabaseSource,
                  what + " '" + file.string() + "' (" + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ").");
}

// Copies every page of `from` into `to` in one step: one transaction on the target.
void copyPages(sqlite3* to, sqlite3* from, const fs::path& target, const std::string& what) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) raiseSqlite(to, sqlite3_errcode(to), target, what);
    const int step = sqlite3_backup_step(b, -1);
    const int done = sqlite3_backup_finish(b);
    if (step != SQLITE_DONE) {
        if ((step & 0xff) == SQLITE_BUSY || (step & 0xff) == SQLITE_LOCKED)
            throw VtError::condition(err::Locked, kDatabaseSource,
                                     "The database '" + target.string() + "' is in use by another program, which keeps it locked.");
        raiseSqlite(to, step, target, what);
    }
    if (done != SQLITE_OK) raiseSqlite(to, done, target, what);
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path freeName(const fs::path& folder, long gameID, int turn, bool beforeRestore) {
    const std::string stamp = stampOf(std::time(nullptr));
    // A copy of the game taken in the same second, of any turn or kind, gives this one a higher
    // count, so the order stays that of writing.
    long long seq = 1;
    const long long second = std::stoll(stamp.substr(0, 8)) * 1000000 + std::stoll(stamp.substr(9, 6));
    for (const auto& k : list(folder, gameID))
        if (k.order / 1000 == second) seq = std::max(seq, k.order % 1000 + 1);
    return folder / ("game" + std::to_string(gameID) + "-turn" + std::to_string(turn) + "-" + stamp +
                     (seq == 1 ? "" : "-" + std::to_string(seq)) + (beforeRestore ? "-undo" : "") + ".mdb");
}

// Copies a killed program left half written: only the hidden files, and only old ones, since
// another copy of the program may be writing one now.
void removeStalePartials(const fs::path& folder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() < 2 || name[0] != '.' || name.find(".partial-") == std::string::npos) continue;
        std::error_code tec;
        const auto when = e.last_write_time(tec);
        if (!tec && now - when > std::chrono::hours(1)) fs::remove(e.path(), tec);
    }
}

void prune(const fs::path& folder, long gameID, int keep, const fs::path& spare) {
    if (keep <= 0) return;
    // The copy just written stays whatever its place, and counts.
    int kept = 1;
    for (const auto& c : list(folder, gameID)) {
        if (c.file == spare || ++kept <= keep) continue;
        std::error_code ec;
        fs::remove(c.file, ec);
    }
}

// The file's bytes as they stand while the write lock is held: no other connection can commit,
// and this one has written nothing (its pages would still be in its cache, or half spilled), so
// the file is the whole game as the transaction sees it, keyed as it is. (The backup API cannot
// read from a connection inside a write transaction.)
void copyLockedFile(Database& db, const fs::path& partial) {
    if (db.hasWritten())
        throw VtError(err::InvalidArgument, kDatabaseSource, "The copy of the game must be taken before anything is written.");
    if (db.scalar("PRAGMA journal_mode").toText() == "wal")
        throw VtError(err::InvalidArgument, kDatabaseSource, "A copy of a game file with a write-ahead log cannot be taken.");
    // Read through the connection's own file handle: opening and closing the game file a second
    // time in this process would drop every POSIX lock the connection holds on it (the locks
    // belong to the process, not the descriptor), and another copy could then commit under it.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        const int e = errno;
        if (auto c = machineCondition(SQLITE_IOERR_WRITE, e, partial.string())) throw *c;
        throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + partial.string() + "'.");
    }
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    int e = 0;
    for (sqlite3_int64 at = 0; ok && at < size;) {
        const int n = static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(buffer.size()), size - at));
        if (file->pMethods->xRead(file, buffer.data(), n, at) != SQLITE_OK) {
            ::close(fd);
            throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
        }
        for (int done = 0; ok && done < n;) {
            const ssize_t w = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false, e = errno;
            else done += static_cast<int>(w);
        }
        at += n;
    }
    if (ok && ::fsync(fd) != 0) ok = false, e = errno;
    ::close(fd);
    if (!ok) {
        if (auto c = machineCondition(SQLITE_IOERR_WRITE, e, partial.string())) throw *c;
        throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + partial.string() + "'.");
    }
}

KeptMonth writeCopy(Database& db, long gameID, int turn, bool beforeRestore) {
    const fs::path folder = folderFor(db.path());
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        if (auto c = machineCondition(SQLITE_CANTOPEN, ec.value(), folder.string())) throw *c;
        throw VtError(err::CannotOpen, kDatabaseSource, "Cannot make the folder '" + folder.string() + "'.");
    }
    removeStalePartials(folder);
    const fs::path target = freeName(folder, gameID, turn, beforeRestore);
    const fs::path partial = folder / ("." + target.filename().string() + ".partial-" + std::to_string(::getpid()));
    // Outside a transaction the write lock is taken for the copy alone.
    const bool own = db.transactionDepth() == 0;
    try {
        if (own) db.begin(Database::Begin::Immediate);
        copyLockedFile(db, partial);
        if (own) db.rollback();
        fs::rename(partial, target);
    } catch (...) {
        if (own && db.transactionDepth() > 0) db.rollback();
        fs::remove(partial, ec);
        throw;
    }
    syncFolder(folder);
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path() == target)
            if (auto k = parse(e)) return *k;
    throw VtError(err::CannotOpen, kDatabaseSource, "The copy '" + target.string() + "' was not found after writing.");
}

}  // namespace

fs::path folderFor(const std::string& gameFile) {
    fs::path p = fs::absolute(fs::path(gameFile)).parent_path();
    return p / kFolderName;
}

std::vector<KeptMonth> list(const fs::path& folder, long gameID) {
    std::vector<KeptMonth> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (auto k = parse(e); k && k->gameID == gameID) out.push_back(*k);
    std::sort(out.begin(), out.end(), [](const KeptMonth& a, const KeptMonth& b) { return a.order > b.order; });
    return out;
}

KeptMonth keep(Database& db, long gameID, int turn, bool beforeRestore, int keepCount) {
    KeptMonth k = writeCopy(db, gameID, turn, beforeRestore);
    prune(k.file.parent_path(), gameID, keepCount, k.file);
    return k;
}

void keepBeforeMonth(long gameID, int turn) {
    const int count = ctx().settings.keptMonths;
    if (count <= 0) return;
    keep(dbVeltrane(), gameID, turn, false, count);
}

std::optional<std::string> damage(const KeptMonth& m, const std::string& key, bool full) {
    try {
        auto db = Database::open(m.file.string(), key);
        const std::string check = db->scalar(full ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)").toText();
        if (check != "ok") return "It fails its integrity check (" + check + ").";
        if (db->scalar("SELECT COUNT(*) FROM Game WHERE GameID = ?", {Variant(static_cast<long long>(m.gameID))}).toLongOr(0) == 0)
            return "It does not hold the game.";
        return std::nullopt;
    } catch (const VtError& e) {
        return e.description();
    }
}

std::string restoreQuestion(const KeptMonth& m, int currentTurn) {
    std::string lost;
    if (currentTurn > m.turn)
        lost = "the months from turn " + std::to_string(m.turn) + " to turn " + std::to_string(currentTurn) +
               " and every change made since the copy was taken";
    else
        lost = "every change made to the game since the copy was taken";
    return "The game will be as it was at turn " + std::to_string(m.turn) + " (" +
           (m.beforeRestore ? "before a restore" : "before its month was ended") + ", " + m.taken + "). This loses " + lost +
           ". The game as it stands now is kept as one more copy first, so this can be undone. Restore turn " +
           std::to_string(m.turn) + "?";
}

KeptMonth restore(Database& live, const KeptMonth& m, const std::string& key, int keepCount) {
    if (live.transactionDepth() > 0)
        throw VtError(err::InvalidArgument, kDatabaseSource, "A month cannot be restored inside a transaction.");
    if (auto why = damage(m, key, true)) throw VtError::condition(err::Damaged, kDatabaseSource, std::string(kDamaged) + ": " + *why);
    const int turnNow = static_cast<int>(
        live.scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(static_cast<long long>(m.gameID))}).toLongOr(0));
    KeptMonth before = writeCopy(live, m.gameID, turnNow, true);
    {
        auto source = Database::open(m.file.string(), key);
        live.clearStatementCache();
        copyPages(live.handle(), source->handle(), live.path(), "Cannot restore into");
    }
    live.clearStatementCache();
    prune(before.file.parent_path(), m.gameID, keepCount, before.file);
    return before;
}

std::vector<Listed> listOpenGame(long gameID) {
    std::vector<Listed> out;
    for (const auto& k : list(folderFor(dbVeltrane().path()), gameID))
        out.push_back({k, damage(k, ctx().settings.databasePassword).value_or("")});
    return out;
}

KeptMonth restoreOpenGame(const KeptMonth& m) {
    return restore(dbVeltrane(), m, ctx().settings.databasePassword, ctx().settings.keptMonths);
}

std::optional<KeptMonth> newestOfTurn(const std::vector<KeptMonth>& copies, int turn) {
    std::optional<KeptMonth> best;
    for (const auto& c : copies)
        if (c.turn == turn && (!best || c.order > best->order)) best = c;
    return best;
}

std::string sizeText(std::uintmax_t bytes) {
    return FixedText(static_cast<double>(bytes) / (1024.0 * 1024.0), 1) + " MB";
}

}  // namespace vt::months

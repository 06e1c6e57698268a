#include "core/keptmonths.h"

#include "core/db/checkwords.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/pagecheck.h"
#include "core/db/recordset.h"
#include "core/startup.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/ownfolder.h"

namespace fs = std::filesystem;

namespace vt::months {

namespace {

// game3-turn12-20261218T113502Z-n7[-undo].mdb: the time in UTC and the copy's place. Copies kept
// before copies had places carry a count when two of one second meet in its place.
const std::regex& namePattern() {
    static const std::regex r(R"(^game(\d+)-turn(\d+)-(\d{8})T(\d{6})Z(?:-(\d+))?(?:-n(\d+))?(-undo)?\.mdb$)");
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

constexpr long long kMaxPlace = 2147483647;

std::optional<KeptMonth> parse(const fs::directory_entry& e) {
    std::smatch m;
    const std::string name = e.path().filename().string();
    std::error_code ec;
    if (!e.is_regular_file(ec) || !std::regex_match(name, m, namePattern())) return std::nullopt;
    KeptMonth k;
    k.file = e.path();
    try {
        k.gameID = GameId(static_cast<int32_t>(std::stol(m[1])));
        k.turn = std::stoi(m[2]);
        k.order = m[6].matched ? std::stoll(m[6]) : 0;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (m[6].matched && (k.order <= 0 || k.order > kMaxPlace)) return std::nullopt;
    k.beforeRestore = m[7].matched;
    k.taken = localText(m[3], m[4]);
    k.bytes = e.file_size(ec);
    const long long seq = m[5].matched ? std::min(std::stoll(m[5].str().substr(0, 6)), 999LL) : 1;
    k.stamp = (std::stoll(m[3]) * 1000000 + std::stoll(m[4])) * 1000 + seq;
    return k;
}

bool newerFirst(const KeptMonth& a, const KeptMonth& b) {
    if (a.order != b.order) return a.order > b.order;
    return a.stamp > b.stamp;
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

// The game file's connection's own file handle. Opening and closing the game file a second time in
// this process would drop every POSIX lock the connection holds on it (the locks belong to the
// process, not the descriptor), and another copy could then commit under it: the file is read
// through this handle only.
sqlite3_file* fileOf(Database& db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
    return file;
}

std::string saltThrough(Database& db) {
    std::string salt(PageKeys::kSaltSize, '\0');
    sqlite3_file* file = fileOf(db);
    if (file->pMethods->xRead(file, salt.data(), static_cast<int>(salt.size()), 0) != SQLITE_OK) return {};
    return salt;
}

// Opens a copy of the game's file with the key derived once for the file's salt (every copy of
// one file shares it); a file of another salt with the password itself.
// Whether `salt` is the game file's own (every copy of one file shares it).
bool isGamesSalt(const std::optional<PageKeys::Salt>& salt, const Game& game) {
    return salt && game.salt.size() == salt->size() &&
           std::equal(salt->begin(), salt->end(), game.salt.begin(), [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

std::shared_ptr<Database> openCopy(const fs::path& file, const std::string& key, bool& sameSalt, const Game& game) {
    const auto salt = PageKeys::saltOf(file.string());
    sameSalt = isGamesSalt(salt, game);
    if (sameSalt)
        if (auto keys = PageKeys::forSalt(key, *salt)) return Database::open(file.string(), keys->rawKey());
    return Database::open(file.string(), key);
}

std::optional<std::string> readCopy(const Game& game, const KeptMonth& m, const char* check);

// What a copy says of itself, against what its name says: nullopt when it is what it says, "" when
// it is another file under a copy's name (left out), else why it is damaged. What the listing
// reads is kept for the file as it stands (its size and time), so a month's place and pruning and
// a window listed again read each copy once.
std::optional<std::string> describe(const Game& game, const KeptMonth& m, const char* check) {
    if (check) return readCopy(game, m, check);
    struct Seen {
        std::uintmax_t bytes;
        fs::file_time_type when;
        std::optional<std::string> said;
    };
    static std::map<std::string, Seen> seen;
    std::error_code ec;
    const auto when = fs::last_write_time(m.file, ec);
    const std::string id = game.salt + "|" + std::to_string(game.gameID.value()) + "|" + game.key + "|" + m.file.string();
    if (!ec)
        if (auto it = seen.find(id); it != seen.end() && it->second.bytes == m.bytes && it->second.when == when) return it->second.said;
    auto said = readCopy(game, m, nullptr);
    if (!ec) {
        if (seen.size() > 4096) seen.clear();
        seen[id] = {m.bytes, when, said};
    }
    return said;
}

std::optional<std::string> readCopy(const Game& game, const KeptMonth& m, const char* check) {
    std::shared_ptr<Database> db;
    bool sameSalt = false;
    // A copy cut short is said to be so, not to have a password that does not fit.
    const auto cutShortOr = [&](const std::string& said) {
        const PageCheck pages = checkFilePages(m.file, game.key);
        return pages.state == PageCheck::State::CutShort ? pages.reason() : said;
    };
    // Too short to hold even its salt (emptied, say): a copy cut short, which the database
    // library would open as a new empty file of another game.
    if (!PageKeys::saltOf(m.file.string())) return cutShortOr("It is cut short: it ends before its first page does.");
    try {
        db = openCopy(m.file, game.key, sameSalt, game);
    } catch (const VtError& e) {
        return cutShortOr(e.description());
    }
    // A file that opens but was not copied from this game file: another campaign's, say.
    if (!sameSalt && !game.path.empty()) return std::string();
    try {
        const long long place = db->generation();
        if (m.order > 0 ? place != m.order : place > 0) return std::string();
        // The game's name may have changed since (the game window renames it): the salt and the
        // id tell the game.
        const Variant turn = db->scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {m.gameID});
        if (turn.isEmpty()) return "It does not hold the game.";
        if (turn.toLongOr(-1) != m.turn) return std::string();
        if (check) {
            const std::string result = db->scalar(check).toText();
            if (result != "ok") return "It fails its integrity check: " + integrityFindingInWords(result) + ".";
        }
        return std::nullopt;
    } catch (const VtError& e) {
        return cutShortOr(e.description());
    }
}

fs::path freeName(const fs::path& folder, GameId gameID, int turn, bool beforeRestore, long long place) {
    return folder / ("game" + std::to_string(gameID.value()) + "-turn" + std::to_string(turn) + "-" + stampOf(std::time(nullptr)) + "-n" +
                     std::to_string(place) + (beforeRestore ? "-undo" : "") + ".mdb");
}


// Reads every page of the file of `db` through its own file handle while the write lock is held,
// checking each against the check it carries, and writes them to `partial` when given. No other
// connection can commit meanwhile, and this one has written nothing (its pages would still be in
// its cache, or half spilled), so the file is the whole game as the transaction sees it. (The
// backup API cannot read from a connection inside a write transaction.) Returns the first page
// that fails, 0 when all fit.
unsigned readLockedFile(Database& db, const std::string& key, const fs::path* partial) {
    if (db.hasWritten())
        throw VtError(err::InvalidArgument, kDatabaseSource, "The copy of the game must be taken before anything is written.");
    if (db.scalar("PRAGMA journal_mode").toText() == "wal")
        throw VtError(err::InvalidArgument, kDatabaseSource, "A copy of a game file with a write-ahead log cannot be taken.");
    const int pageSize = static_cast<int>(db.scalar("PRAGMA page_size").toLongOr(0));
    const long long pageCount = db.scalar("PRAGMA page_count").toLongOr(0);
    sqlite3_file* file = fileOf(db);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
    std::shared_ptr<const PageKeys> keys;
    if (!key.empty() && pageSize > 0) {
        const std::string salt = saltThrough(db);
        PageKeys::Salt s{};
        if (salt.size() == s.size()) {
            std::copy(salt.begin(), salt.end(), s.begin());
            keys = PageKeys::forSalt(key, s);
        }
        if (!keys) throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
        if (size % pageSize != 0) return static_cast<unsigned>(size / pageSize + 1);
        if (pageCount * pageSize > size) return static_cast<unsigned>(size / pageSize + 1);
    }
    int fd = -1;
    if (partial) {
        fd = ::open(partial->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int e = errno;
            if (auto c = machineCondition(SQLITE_IOERR_WRITE, e, partial->string())) throw *c;
            throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + partial->string() + "'.");
        }
    }
    // Whole pages at a time, so each is checked as it passes.
    const std::size_t chunk = keys ? static_cast<std::size_t>(pageSize) * std::max(1, (4 << 20) / pageSize) : (4u << 20);
    std::optional<PageKeys::Checker> checker;
    if (keys) checker.emplace(*keys);
    std::vector<unsigned char> buffer(chunk);
    bool ok = true;
    int e = 0;
    unsigned bad = 0;
    for (sqlite3_int64 at = 0; ok && !bad && at < size;) {
        const int n = static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(buffer.size()), size - at));
        if (file->pMethods->xRead(file, buffer.data(), n, at) != SQLITE_OK) {
            if (fd >= 0) ::close(fd);
            throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
        }
        if (checker)
            for (int off = 0; off + pageSize <= n; off += pageSize) {
                const auto pgno = static_cast<unsigned>((at + off) / pageSize + 1);
                if (!checker->fits(buffer.data() + off, pageSize, pgno)) {
                    bad = pgno;
                    break;
                }
            }
        for (int done = 0; fd >= 0 && !bad && ok && done < n;) {
            const ssize_t w = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false, e = errno;
            else done += static_cast<int>(w);
        }
        at += n;
    }
    if (fd >= 0) {
        if (ok && !bad && ::fsync(fd) != 0) ok = false, e = errno;
        ::close(fd);
    }
    if (!ok) {
        if (auto c = machineCondition(SQLITE_IOERR_WRITE, e, partial->string())) throw *c;
        throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + partial->string() + "'.");
    }
    return bad;
}

// The newest copy of the game that passes its check, in words for the damaged file's message.
std::string newestWholeText(const Game& game) {
    std::vector<Listed> copies;
    try {
        copies = list(game);
    } catch (const VtError& e) {
        return " " + e.description();
    }
    for (const Listed& l : copies) {
        if (!l.damage.empty() || describe(game, l.copy, "PRAGMA quick_check(1)")) continue;
        return " The newest kept month that passes its check is turn " + std::to_string(l.copy.turn) + " (" +
               (l.copy.beforeRestore ? "before a restore" : "before its month was ended") + ", taken " + l.copy.taken +
               "): put it back with " + kRestoreMenuPath + ", or with vtdb restore FOLDER --turn " + std::to_string(l.copy.turn) +
               ".";
    }
    return " No kept month of this game passes its check.";
}

}  // namespace

std::string newestWholeBeside(const std::string& gameFile, const std::string& key, const std::string& workingFolder) {
    // The file's own game id cannot be read from a damaged file: any copy named for a game
    // beside it is a copy of it, as the folder is the file's own.
    const std::vector<KeptMonth> copies = named(folderFor(gameFile));
    if (copies.empty()) return "";
    // Quoted as a shell reads it, so the line can be copied as it stands.
    std::string folder = "'";
    for (const char c : workingFolder) folder += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string vtdb = "vtdb restore " + folder + "'";
    for (const KeptMonth& k : copies) {
        if (damage(k, key, false)) continue;
        return " The newest kept month that passes its check is turn " + std::to_string(k.turn) + " (taken " + k.taken +
               "): put it back with " + vtdb + " --turn " + std::to_string(k.turn) + "; " + vtdb +
               " --list lists every kept month with its check.";
    }
    return " No kept month of this game passes its check (" + vtdb + " --list lists them).";
}

namespace {

[[noreturn]] void refuseDamaged(const Game& game, unsigned page, long long pages) {
    throw VtError::condition(err::Damaged, kDatabaseSource,
                             damagedGameText(game.path, " (page " + std::to_string(page) + " of " + std::to_string(pages) +
                                                            " fails its check)") +
                                 newestWholeText(game));
}

std::filesystem::path makeFolder(const fs::path& folder) {
    ownFolder(folder);
    return folder;
}

// `whole`, when given, runs once the copy is whole and before it takes its name: a copy whose
// purpose did not come about (a restore that failed or was killed) is never listed.
KeptMonth writeCopy(Database& db, const Game& game, int turn, bool beforeRestore, const std::function<void()>& whole = {}) {
    const fs::path folder = makeFolder(folderFor(db.path()));
    removeStrayPartials(folder);
    // One more than every copy of this game file kept (its salt is theirs), so the copy taken last
    // is the newest whatever the clock says.
    long long place = 1;
    for (const KeptMonth& k : named(folder, game.gameID))
        if (k.order >= place && isGamesSalt(PageKeys::saltOf(k.file.string()), game)) place = k.order + 1;
    if (place > kMaxPlace) throw VtError(err::Internal, kDatabaseSource, "The copies of the game have run out of numbers.");
    const fs::path target = freeName(folder, game.gameID, turn, beforeRestore, place);
    const fs::path partial = folder / ("." + target.filename().string() + ".partial-" + std::to_string(::getpid()));
    // Outside a transaction the write lock is taken for the copy alone.
    const bool own = db.transactionDepth() == 0;
    std::error_code ec;
    try {
        if (own) db.begin(Database::Begin::Immediate);
        const long long pages = db.scalar("PRAGMA page_count").toLongOr(0);
        if (const unsigned bad = readLockedFile(db, game.key, &partial)) refuseDamaged(game, bad, pages);
        if (own) db.rollback();
        // The copy's place goes into its own header, where the listing reads it.
        {
            auto keys = PageKeys::forFile(partial.string(), game.key);
            auto copy = Database::open(partial.string(), keys ? keys->rawKey() : game.key);
            copy->execute("PRAGMA application_id = " + std::to_string(place));
        }
        if (whole) whole();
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

Game gameOf(Database& live, GameId gameID, const std::string& key) {
    Game g;
    g.gameID = gameID;
    g.path = live.path();
    g.key = key;
    g.salt = saltThrough(live);
    return g;
}

fs::path folderFor(const std::string& gameFile) {
    fs::path p = fs::absolute(fs::path(gameFile)).parent_path();
    return p / kFolderName;
}

std::vector<KeptMonth> named(const fs::path& folder) {
    std::vector<KeptMonth> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (auto k = parse(e)) out.push_back(*k);
    std::sort(out.begin(), out.end(), newerFirst);
    return out;
}

std::vector<KeptMonth> named(const fs::path& folder, GameId gameID) {
    std::vector<KeptMonth> out = named(folder);
    std::erase_if(out, [&](const KeptMonth& k) { return k.gameID != gameID; });
    return out;
}

std::vector<KeptMonth> list(const fs::path& folder, GameId gameID) { return named(folder, gameID); }

std::vector<Listed> list(const Game& game) {
    std::vector<Listed> out;
    requireRealFolder(folderFor(game.path));
    for (const KeptMonth& k : named(folderFor(game.path), game.gameID)) {
        const auto why = describe(game, k, nullptr);
        if (why && why->empty()) continue;
        out.push_back({k, why.value_or("")});
    }
    return out;
}

std::optional<std::string> damage(const Game& game, const KeptMonth& m, bool whole) {
    auto why = describe(game, m, whole ? "PRAGMA integrity_check(1)" : nullptr);
    if (why && why->empty()) return std::string("It is not a copy of this game as its name says.");
    return why;
}

std::optional<std::string> damage(const KeptMonth& m, const std::string& key, bool whole) {
    Game any;
    any.gameID = m.gameID;
    any.key = key;
    auto why = describe(any, m, whole ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
    if (why && why->empty()) return std::string("It is not a copy of the game as its name says.");
    return why;
}

KeptMonth keep(Database& db, const Game& game, int turn, bool beforeRestore) { return writeCopy(db, game, turn, beforeRestore); }

KeptMonth keep(Database& db, GameId gameID, int turn, bool beforeRestore, int keepCount) {
    const Game game = gameOf(db, gameID, ctx().settings.databasePassword);
    KeptMonth k = writeCopy(db, game, turn, beforeRestore);
    prune(game, keepCount, k.file);
    return k;
}

void prune(const Game& game, int keepCount, const fs::path& spare) {
    if (keepCount <= 0) return;
    // The spare copy stays whatever its place, and counts.
    int kept = spare.empty() ? 0 : 1;
    for (const Listed& c : list(game)) {
        if (c.copy.file == spare || ++kept <= keepCount) continue;
        std::error_code ec;
        fs::remove(c.copy.file, ec);
    }
}

void checkPages(Database& db, const Game& game) {
    const bool own = db.transactionDepth() == 0;
    if (own) db.begin(Database::Begin::Immediate);
    try {
        const long long pages = db.scalar("PRAGMA page_count").toLongOr(0);
        if (const unsigned bad = readLockedFile(db, game.key, nullptr)) refuseDamaged(game, bad, pages);
    } catch (...) {
        if (own && db.transactionDepth() > 0) db.rollback();
        throw;
    }
    if (own) db.rollback();
}

bool passesCheck(Database& db, const Game& game) {
    try {
        checkPages(db, game);
        return true;
    } catch (const VtError& e) {
        if (e.number() != err::Damaged) throw;
        return false;
    }
}

std::optional<KeptMonth> keepBeforeMonth(GameId gameID, int turn) {
    Database& db = dbVeltrane();
    const Game game = gameOf(db, gameID, ctx().settings.databasePassword);
    removeStrayPartials(folderFor(db.path()));
    if (ctx().settings.keptMonths <= 0) {
        checkPages(db, game);
        return std::nullopt;
    }
    return keep(db, game, turn, false);
}

void afterMonth(const std::optional<KeptMonth>& copy, bool stored) {
    if (!copy) return;
    std::error_code ec;
    if (!stored) {
        fs::remove(copy->file, ec);
        return;
    }
    try {
        if (ctx().game) prune(gameOf(*ctx().game, copy->gameID, ctx().settings.databasePassword), ctx().settings.pruneCount(), copy->file);
    } catch (const VtError&) {
        // The month is stored; an old copy left over is dropped with the next one.
    }
}

void removeStrayPartials(const fs::path& folder) { vt::removeStrayPartials(folder); }

std::string restoreQuestion(const KeptMonth& m, int currentTurn, bool undoable) {
    std::string lost;
    if (currentTurn > m.turn)
        lost = "the months from turn " + std::to_string(m.turn) + " to turn " + std::to_string(currentTurn) +
               " and every change made since the copy was taken";
    else
        lost = "every change made to the game since the copy was taken";
    return "The game will be as it was at turn " + std::to_string(m.turn) + " (" +
           (m.beforeRestore ? "before a restore" : "before its month was ended") + ", " + m.taken + "). This loses " + lost +
           (undoable ? ". The game as it stands now is kept as one more copy first, so this can be undone. Restore turn "
                     : ". The game as it stands now is damaged, so it cannot be kept and this cannot be undone. Restore turn ") +
           std::to_string(m.turn) + "?";
}

namespace {

// Refuses a copy that does not pass its whole check.
void requireWhole(const Game& game, const KeptMonth& m) {
    if (auto why = damage(game, m, true)) throw VtError::condition(err::Damaged, kDatabaseSource, std::string(kDamaged) + ": " + *why);
}

// SQLite cannot write a page over one that fails its check (it reads the old page first, to
// journal it): over a damaged game the copy is written whole, through the connection's own file
// handle and under its exclusive lock, so no other copy of the program reads or writes meanwhile.
// A kill halfway leaves the game no less damaged than it was, and the copy still kept.
void overwriteDamaged(Database& live, const Game& game, const KeptMonth& m) {
    // The open connection keeps the key of the file's own salt.
    if (!isGamesSalt(PageKeys::saltOf(m.file.string()), game))
        throw VtError::condition(err::Damaged, kDatabaseSource,
                                 "The copy '" + m.file.filename().string() +
                                     "' was not taken of this game file, so it cannot be written over its damaged pages.");
    live.clearStatementCache();
    sqlite3* h = live.handle();
    const int rc = sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw VtError::condition(err::Locked, kDatabaseSource,
                                 "The database '" + live.path() + "' is in use by another program, which keeps it locked.");
    if (rc != SQLITE_OK) raiseSqlite(h, rc, live.path(), "Cannot restore into");
    bool ok = false;
    {
        sqlite3_file* file = fileOf(live);
        const int fd = ::open(m.file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            // The file's own writes take under 128 KiB at a time.
            std::vector<char> buffer(64u << 10);
            sqlite3_int64 at = 0;
            ok = true;
            for (;;) {
                const ssize_t n = ::read(fd, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ok = n == 0;
                    break;
                }
                if (file->pMethods->xWrite(file, buffer.data(), static_cast<int>(n), at) != SQLITE_OK) {
                    ok = false;
                    break;
                }
                at += n;
            }
            ::close(fd);
            ok = ok && file->pMethods->xTruncate(file, at) == SQLITE_OK &&
                 file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK;
        }
    }
    // Nothing went through the pager: the rollback only gives the lock back, and what the
    // connection held of the old pages is dropped.
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_db_release_memory(h);
    if (!ok) throw VtError(err::CannotOpen, kDatabaseSource, "Cannot restore into '" + live.path() + "': the copy could not be written over it.");
}

}  // namespace

std::optional<KeptMonth> restore(Database& live, const Game& game, const KeptMonth& m, int keepCount, bool checked) {
    if (live.transactionDepth() > 0)
        throw VtError(err::InvalidArgument, kDatabaseSource, "A month cannot be restored inside a transaction.");
    if (!checked) requireWhole(game, m);
    // A game damaged itself is not kept: the restore is what mends it.
    int turnNow = 0;
    try {
        turnNow = static_cast<int>(live.scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {m.gameID}).toLongOr(0));
    } catch (const VtError& e) {
        if (e.number() != err::Damaged) throw;
    }
    // The game as it stands is written first and named only once the restore is stored: a restore
    // that fails or is killed leaves no copy "before a restore" of a restore that never happened.
    bool tried = false;
    const auto put = [&] {
        tried = true;
        bool sameSalt = false;
        auto source = openCopy(m.file, game.key, sameSalt, game);
        live.clearStatementCache();
        copyPages(live.handle(), source->handle(), live.path(), "Cannot restore into");
    };
    std::optional<KeptMonth> before;
    bool damaged = false;
    try {
        before = writeCopy(live, game, turnNow, true, put);
    } catch (const VtError& e) {
        if (tried || e.number() != err::Damaged) throw;
        // Only the game's own damage lets the restore go on without the game kept first (not a
        // copy that came out damaged on the way).
        if (passesCheck(live, game)) throw;
        damaged = true;
    }
    if (damaged) overwriteDamaged(live, game, m);
    live.clearStatementCache();
    live.markRestored();
    if (before) prune(game, keepCount, before->file);
    return before;
}

std::optional<Game> gameByItsCopies(const std::string& gameFile, const std::string& key) {
    const std::vector<KeptMonth> copies = named(folderFor(gameFile));
    if (copies.empty()) return std::nullopt;
    const auto salt = PageKeys::saltOf(copies[0].file.string());
    if (!salt) return std::nullopt;
    for (const KeptMonth& k : copies)
        if (k.gameID != copies[0].gameID || PageKeys::saltOf(k.file.string()) != salt) return std::nullopt;
    Game g;
    g.gameID = copies[0].gameID;
    g.path = gameFile;
    g.key = key;
    g.salt.assign(salt->begin(), salt->end());
    return g;
}

void replaceUnopenable(const Game& game, const KeptMonth& m) {
    requireWhole(game, m);
    const fs::path target = fs::absolute(game.path);
    const fs::path folder = makeFolder(folderFor(game.path));
    const fs::path partial = folder / (".restore-" + target.filename().string() + ".partial-" + std::to_string(::getpid()));
    std::error_code ec;
    try {
        // Made with the copy's mode, its owner's alone.
        fs::copy_file(m.file, partial, fs::copy_options::overwrite_existing);
        {
            auto keys = PageKeys::forFile(partial.string(), game.key);
            auto db = Database::open(partial.string(), keys ? keys->rawKey() : game.key);
            db->markRestored();
        }
        fs::rename(partial, target);
    } catch (const fs::filesystem_error& e) {
        fs::remove(partial, ec);
        throw VtError::condition(err::CannotOpen, kDatabaseSource, "Cannot restore into '" + game.path + "': " + e.code().message() + ".");
    } catch (...) {
        fs::remove(partial, ec);
        throw;
    }
    syncFolder(target.parent_path());
}

std::optional<KeptMonth> newestOfTurn(const std::vector<Listed>& copies, int turn) {
    std::vector<KeptMonth> all;
    for (const Listed& l : copies) all.push_back(l.copy);
    return newestOfTurn(all, turn);
}

std::optional<KeptMonth> newestOfTurn(const std::vector<KeptMonth>& copies, int turn) {
    std::optional<KeptMonth> best;
    for (const auto& c : copies)
        if (c.turn == turn && (!best || newerFirst(c, *best))) best = c;
    return best;
}

std::string PageCheck::text() const {
    switch (state) {
        case State::Whole: return "whole";
        case State::Damaged: return "damaged: page " + std::to_string(page);
        case State::CutShort:
            return pages > 0 ? "cut short: " + std::to_string(held) + " of " + std::to_string(pages) + " pages" : "cut short";
        case State::Unreadable: return "damaged: it does not read with this installation's key";
    }
    return {};
}

std::string PageCheck::reason() const {
    switch (state) {
        case State::Whole: return {};
        case State::Damaged:
            return "Its page " + std::to_string(page) + (pages > 0 ? " of " + std::to_string(pages) : std::string()) +
                   " fails its check.";
        case State::CutShort:
            return pages > 0 ? "It is cut short: it holds " + std::to_string(held) + " of its " + std::to_string(pages) + " pages."
                             : "It is cut short: it ends before its first page does.";
        case State::Unreadable: return "Its first page does not read with this installation's key.";
    }
    return {};
}

PageCheck checkFilePages(const fs::path& file, const std::string& key) {
    PageCheck out;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        out.state = PageCheck::State::Unreadable;
        return out;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    ::fstat(fd, &st);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const auto readAt = [fd](unsigned char* into, std::size_t n, std::uint64_t at) {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t r = ::pread(fd, into + done, n - done, static_cast<off_t>(at + done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            done += static_cast<std::size_t>(r);
        }
        return done;
    };
    std::vector<unsigned char> first(Database::kPageSize);
    const std::size_t got = readAt(first.data(), first.size(), 0);
    PageKeys::Salt salt{};
    if (got < salt.size()) {
        out.state = PageCheck::State::CutShort;
        return out;
    }
    std::copy(first.begin(), first.begin() + static_cast<long>(salt.size()), salt.begin());
    const auto keys = PageKeys::forSalt(key, salt);
    if (!keys) {
        out.state = PageCheck::State::Unreadable;
        return out;
    }
    PageKeys::Checker checker(*keys);
    int pageSize = 0;
    for (int size : {Database::kPageSize, Database::kOldPageSize})
        if (got >= static_cast<std::size_t>(size) && checker.fits(first.data(), size, 1)) {
            pageSize = size;
            break;
        }
    if (pageSize == 0) {
        // Less than a page: cut short. A second page that fits: the first is what is damaged.
        std::vector<unsigned char> second(Database::kPageSize);
        if (size < static_cast<std::uint64_t>(Database::kPageSize)) out.state = PageCheck::State::CutShort;
        else if (readAt(second.data(), second.size(), Database::kPageSize) == second.size() &&
                 checker.fits(second.data(), Database::kPageSize, 2))
            out.state = PageCheck::State::Damaged, out.page = 1;
        else out.state = PageCheck::State::Unreadable;
        return out;
    }
    out.pages = keys->recordedPages(first.data(), pageSize).value_or(0);
    out.held = static_cast<unsigned>(size / static_cast<std::uint64_t>(pageSize));
    // Whole pages at a time, a few MB a read.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(std::max(1, (4 << 20) / pageSize)));
    for (std::uint64_t at = 0; at + static_cast<std::uint64_t>(pageSize) <= size;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), (size - at) / pageSize * pageSize));
        const std::size_t n = readAt(buffer.data(), want, at);
        for (std::size_t off = 0; off + static_cast<std::size_t>(pageSize) <= n; off += static_cast<std::size_t>(pageSize)) {
            const auto pgno = static_cast<unsigned>((at + off) / static_cast<std::uint64_t>(pageSize) + 1);
            if (!checker.fits(buffer.data() + off, pageSize, pgno)) {
                out.state = PageCheck::State::Damaged;
                out.page = pgno;
                return out;
            }
        }
        if (n < want) {
            out.state = PageCheck::State::Unreadable;
            return out;
        }
        at += n;
    }
    if (size % static_cast<std::uint64_t>(pageSize) != 0 || (out.pages > 0 && out.held < out.pages)) out.state = PageCheck::State::CutShort;
    return out;
}

void checkCopies(std::vector<Listed>& copies, const std::string& key, int threads) {
    if (copies.empty()) return;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int n = std::max(1, std::min<int>(threads > 0 ? threads : cores, static_cast<int>(copies.size())));
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < n; ++i)
        workers.emplace_back([&] {
            for (std::size_t at; (at = next++) < copies.size();) copies[at].pages = checkFilePages(copies[at].copy.file, key);
        });
    for (auto& w : workers) w.join();
}

std::string sizeText(std::uintmax_t bytes) {
    return FixedText(static_cast<double>(bytes) / (1024.0 * 1024.0), 1) + " MB";
}

}  // namespace vt::months

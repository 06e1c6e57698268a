#include "core/keptmonths.h"
#include "core/db/keepalive.h"
#include "core/keptshared.h"

#include "core/db/checkwords.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/diskerrors.h"
#include "core/db/pagecheck.h"
#include "core/db/recordset.h"
#include "core/startup.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/numbers.h"
#include "core/ownfolder.h"
#include "core/services.h"
#include "core/windowids.h"

namespace fs = std::filesystem;

namespace vt::months {

namespace {

// game3-turn12-20261218T113502Z-n7-p5[-undo].mdb: the time in UTC, the copy's place and that of the
// copy the game came from (its line's copy before it). Copies kept before copies had places carry a
// count when two of one second meet in its place.
const std::regex& namePattern() {
    static const std::regex r(R"(^game(\d+)-turn(\d+)-(\d{8})T(\d{6})Z(?:-(\d+))?(?:-n(\d+))?(?:-p(\d+))?(-undo)?\.mdb$)");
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

// What a copy's name says of it, the copy `bytes` long.
std::optional<KeptMonth> parseName(const fs::path& file, std::uintmax_t bytes) {
    std::smatch m;
    const std::string name = file.filename().string();
    if (!std::regex_match(name, m, namePattern())) return std::nullopt;
    KeptMonth k;
    k.file = file;
    try {
        k.gameID = GameId(static_cast<int32_t>(std::stol(m[1])));
        k.turn = std::stoi(m[2]);
        k.order = m[6].matched ? std::stoll(m[6]) : 0;
        k.parent = m[7].matched ? std::stoll(m[7]) : -1;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (m[6].matched && (k.order <= 0 || k.order > kMaxPlace)) return std::nullopt;
    if (k.parent > kMaxPlace) return std::nullopt;
    k.beforeRestore = m[8].matched;
    k.taken = localText(m[3], m[4]);
    k.bytes = bytes;
    const long long seq = m[5].matched ? std::min(std::stoll(m[5].str().substr(0, 6)), 999LL) : 1;
    k.stamp = (std::stoll(m[3]) * 1000000 + std::stoll(m[4])) * 1000 + seq;
    return k;
}

std::optional<KeptMonth> parse(const fs::directory_entry& e) {
    std::error_code ec;
    if (!e.is_regular_file(ec)) return std::nullopt;
    const std::uintmax_t bytes = e.file_size(ec);
    return parseName(e.path(), ec ? kSizeUnknown : bytes);
}

bool newerFirst(const KeptMonth& a, const KeptMonth& b) {
    if (a.order != b.order) return a.order > b.order;
    return a.stamp > b.stamp;
}

}  // namespace

[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const fs::path& file, const std::string& what) {
    const int sys = db ? systemErrorOf(db, sqlite3_extended_errcode(db)) : 0;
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
        // A read the disk failed is of the file read, the source: told of the target, a referee
        // would check the wrong file.
        const int code = sqlite3_extended_errcode(to);
        const char* source = sqlite3_db_filename(from, "main");
        if ((code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ || step == SQLITE_IOERR_READ || step == SQLITE_IOERR_SHORT_READ) && source &&
            *source)
            raiseSqlite(to, step, fs::path(source), what);
        raiseSqlite(to, step, target, what);
    }
    if (done != SQLITE_OK) raiseSqlite(to, done, target, what);
}

// What to do about a failed step on the disk: a right refused, files on two disks, a failing disk.
std::string diskAdvice(int error) {
    if (error == EACCES || error == EPERM || error == EROFS) return "Let this user write in that folder, and try again.";
    if (error == EXDEV) return "The folder and the file it came from must lie on one disk: keep the game folder on one disk.";
    if (error == ENOSPC || error == EDQUOT) return "Free some space on that disk, and try again.";
    return "Check the disk, and try again.";
}

namespace {
std::optional<std::string>& unconfirmed() {
    static std::optional<std::string> text;
    return text;
}
// The new copy's check recorded beside the copies, or nothing done: a record the disk refused is told.
void rememberChecked(const fs::path& copy, const std::string& then) {
    if (const int failed = rememberWhole(copy))
        throw VtError::condition(err::SaveFailed, kDatabaseSource,
                                 "The record of the kept copies' checks could not be stored in '" + copy.parent_path().string() + "' (" +
                                     systemErrorText(failed) + "), so " + then + ". " + diskAdvice(failed));
}
}  // namespace


std::string monthEndedBut(int turn, const std::string& note) {
    return "Turn " + std::to_string(turn) + " ended: the game is at turn " + std::to_string(turn + 1) + " now and its month is stored. " + note +
           " Do not end the month again (that would end turn " + std::to_string(turn + 1) +
           " too): check the disk, then check the game (vtdb check) before going on.";
}

void noteUnconfirmed(const std::string& text) {
    if (!unconfirmed()) unconfirmed() = text;
}
std::optional<std::string> takeUnconfirmed() { return std::exchange(unconfirmed(), std::nullopt); }

void moveIntoPlace(const fs::path& from, const fs::path& to, const std::string& what, const std::string& then) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        throw VtError::condition(err::CannotOpen, kDatabaseSource,
                                 what + " could not be named '" + to.filename().string() + "' in '" + to.parent_path().string() + "' (" +
                                     systemErrorText(ec.value()) + "), so " + then + ". " + diskAdvice(ec.value()));
    // `what` opens a sentence above; here it stands inside one.
    std::string inside = what;
    if (!inside.empty()) inside[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(inside[0])));
    if (const int failed = diskcalls::syncFolder(to.parent_path(), true))
        throw VtError::condition(err::SaveFailed, kDatabaseSource,
                                 "The disk did not confirm that it stored " + inside + " as '" + to.filename().string() + "' in '" +
                                     to.parent_path().string() + "' (" + systemErrorText(failed) + "), so " + then + ". " + diskAdvice(failed));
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
    if (const int rc = file->pMethods->xRead(file, salt.data(), static_cast<int>(salt.size()), 0); rc != SQLITE_OK) {
        // The disk failing the read is told as such: an empty salt would pass every copy over as another game's.
        const int e = errno;
        if (rc != SQLITE_IOERR_SHORT_READ)
            if (auto c = machineCondition(SQLITE_IOERR_READ, e, db.path())) throw *c;
        return {};
    }
    return salt;
}

std::optional<PageKeys::Salt> readSaltOrSay(const fs::path& file) {
    const int fd = diskcalls::openBeside(file.string());
    const auto refused = [](int e) { return VtError::condition(err::CannotOpen, kDatabaseSource, cannotReadText(e)).withSystemError(e); };
    if (fd < 0) throw refused(errno);
    PageKeys::Salt s{};
    ssize_t n = 0;
    do {
        n = ::pread(fd, s.data(), s.size(), 0);
    } while (n < 0 && errno == EINTR);
    const int e = errno;
    diskcalls::closeBeside(fd);
    if (n < 0) throw refused(e);
    if (n != static_cast<ssize_t>(s.size())) return std::nullopt;
    return s;
}

// Opens a copy of the game's file with the key derived once for the file's salt (every copy of
// one file shares it); a file of another salt with the password itself.
// Whether `salt` is the game file's own (every copy of one file shares it).
bool isGamesSalt(const std::optional<PageKeys::Salt>& salt, const Game& game) {
    return salt && game.salt.size() == salt->size() &&
           std::equal(salt->begin(), salt->end(), game.salt.begin(), [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

std::shared_ptr<Database> openCopy(const fs::path& file, const std::string& key, bool& sameSalt, const Game& game) {
    // A copy the disk fails to read is not taken for another game's.
    const auto salt = readSaltOrSay(file);
    sameSalt = isGamesSalt(salt, game);
    if (sameSalt)
        if (auto keys = PageKeys::forSalt(key, *salt)) return Database::open(file.string(), keys->rawKey());
    return Database::open(file.string(), key);
}

namespace {

std::optional<std::string> readCopy(const Game& game, const KeptMonth& m, const char* check);

}  // namespace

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
    // A copy this program wrote under its name and that is unchanged since holds what the name
    // says: pruning and the listing open none of those.
    auto said = !game.path.empty() && writtenAsNamed(m.file, game.salt) ? std::nullopt : readCopy(game, m, nullptr);
    // A read the disk failed is not remembered: read again, the copy may be whole.
    if (!ec && !(said && said->rfind(kCannotRead, 0) == 0)) {
        if (seen.size() > 4096) seen.clear();
        seen[id] = {m.bytes, when, said};
    }
    return said;
}

namespace {

std::optional<std::string> readCopy(const Game& game, const KeptMonth& m, const char* check) {
    std::shared_ptr<Database> db;
    bool sameSalt = false;
    // A copy cut short is said to be so, not to have a password that does not fit, and one that
    // cannot be read is not called damaged: what its pages show is the verdict.
    const auto cutShortOr = [&](const std::string& said) {
        const PageCheck pages = checkFilePages(m.file, game.key);
        return pages.state == PageCheck::State::CutShort || pages.state == PageCheck::State::NotRead || pages.state == PageCheck::State::Damaged
                   ? pages.reason()
                   : said;
    };
    // Too short to hold even its salt (emptied, say): a copy cut short, which the database
    // library would open as a new empty file of another game.
    try {
        if (!readSaltOrSay(m.file)) return cutShortOr("It is cut short: it ends before its first page does.");
    } catch (const VtError& e) {
        return cannotReadText(e.systemError() ? e.systemError() : EIO);
    }
    // The disk's failure or a refused right, not the copy's pages: it cannot be read.
    const auto outOfReach = [](const VtError& e) {
        return e.isCondition() && e.systemError() && e.number() != err::Damaged && e.number() != err::Locked;
    };
    try {
        db = openCopy(m.file, game.key, sameSalt, game);
    } catch (const VtError& e) {
        if (outOfReach(e)) return cannotReadText(e.systemError());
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
            (void)diskcalls::takeFailedCall();
            const std::string result = db->scalar(check).toText();
            // A page the disk failed to read is out of reach, not damaged.
            if (const int failed = diskcalls::takeFailedCall(); failed && result != "ok") return cannotReadText(failed);
            if (result != "ok") return "It fails its integrity check: " + integrityFindingInWords(result) + ".";
        }
        return std::nullopt;
    } catch (const VtError& e) {
        if (outOfReach(e)) return cannotReadText(e.systemError());
        return cutShortOr(e.description());
    }
}

fs::path freeName(const fs::path& folder, GameId gameID, int turn, bool beforeRestore, long long place, long long parent) {
    return folder / ("game" + std::to_string(gameID.value()) + "-turn" + std::to_string(turn) + "-" + stampOf(std::time(nullptr)) + "-n" +
                     std::to_string(place) + "-p" + std::to_string(std::max(0LL, parent)) + (beforeRestore ? "-undo" : "") + ".mdb");
}

// The line the game is on is kept in the game file's header (keptMonthsLine: the place of the copy
// it was last taken to before a stored month, or restored from), written in the same transaction
// as the month or the restore, so a kill leaves it true. A copy is a byte copy of the file, so
// its header holds its parent. Beside the copies a small file repeats it with the game's turn
// for a game file that no longer opens; every open of the game sets it right again.
const char* kLineFile = ".line";

}  // namespace

static std::string lineText(const fs::path& folder, int error) {
    return "The disk did not confirm that it stored the line of the kept months beside them in '" + folder.string() + "' (" +
           systemErrorText(error) + ").";
}

int writeLineBeside(const fs::path& folder, GameId gameID, long long tip, int turn) {
    const fs::path file = folder / kLineFile;
    const fs::path partial = folder / (std::string(kLineFile) + ".partial-" + std::to_string(::getpid()));
    const std::string text = std::to_string(gameID.value()) + " " + std::to_string(tip) + " " + std::to_string(turn) + "\n";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    const ssize_t n = ::write(fd, text.data(), text.size());
    int failed = n == static_cast<ssize_t>(text.size()) ? 0 : n < 0 ? errno : ENOSPC;
    if (!failed) failed = keepalive::sync(fd, keepalive::Where::outsideStatements);
    ::close(fd);
    std::error_code ec;
    if (!failed) fs::rename(partial, file, ec);
    if (!failed && ec) failed = ec.value();
    if (failed) fs::remove(partial, ec);
    else failed = diskcalls::syncFolder(folder, true);
    return failed;
}

namespace {

}  // namespace

std::optional<LineBeside> readLineBeside(const fs::path& folder) {
    std::FILE* f = std::fopen((folder / kLineFile).c_str(), "re");
    if (!f) return std::nullopt;
    long id = 0;
    long long tip = 0;
    int turn = -1;
    const int got = std::fscanf(f, "%ld %lld %d", &id, &tip, &turn);
    std::fclose(f);
    if (got != 3 || tip < 0) return std::nullopt;
    return LineBeside{GameId(static_cast<int32_t>(id)), tip, turn};
}

namespace {

long long tipIn(Database& db) { return keptMonthsLine(db); }

}  // namespace

// Sets the game file's line outside a transaction (a restore's own step).
void setTip(Database& db, long long tip) {
    try {
        db.execute(keptMonthsLineStatement(db, tip));
    } catch (const VtError& e) {
        // Not known then: every copy counts as of the line. A disk that failed the write is told.
        if (e.isCondition() && e.number() != err::NoWriteAccess) throw;
    }
}

namespace {

// A restore writes, before it touches the game, the game's generation and the name of its copy
// "before a restore" here; a restore killed before its pages were stored left the generation as
// it was, and its copy (named already) is removed by the next reader of the game.
const char* kPendingPrefix = ".pending-restore-";

void resolvePendingRestores(Database& live, const fs::path& folder) {
    std::error_code ec;
    long long generation = 0;
    bool read = false;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kPendingPrefix, 0) != 0) continue;
        long pid = 0;
        try {
            pid = std::stol(name.substr(std::char_traits<char>::length(kPendingPrefix)));
        } catch (const std::exception&) {
        }
        if (pid == ::getpid() || (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))) continue;
        if (!read) {
            try {
                generation = live.scalar("PRAGMA application_id").toLongOr(0);
            } catch (const VtError&) {
                return;
            }
            read = true;
        }
        std::FILE* f = std::fopen(e.path().c_str(), "re");
        long long before = 0;
        char copy[256] = {};
        const bool said = f && std::fscanf(f, "%lld %255s", &before, copy) == 2;
        if (f) std::fclose(f);
        std::error_code fec;
        const std::string copyName = copy;
        if (said && before == generation && copyName.find('/') == std::string::npos && copyName.rfind("game", 0) == 0)
            fs::remove(folder / copyName, fec);
        fs::remove(e.path(), fec);
    }
}

}  // namespace

// With a write-ahead log the file holds the whole game only once every page of the log is in it.
// The caller holds the write lock, so no commit comes between; SQLite checkpoints nothing inside a
// transaction, so a second connection to the file moves the pages in (SQLite's own connections
// share the process's locks on the file: closing one drops none of the other's), waiting for
// connections still reading older pages of the log, up to the busy timeout.
void logIntoFile(Database& db, const std::shared_ptr<const PageKeys>& keys, bool wait) {
    if (!db.writesAhead()) return;
    // An empty log (the month's first read opened it, nothing was written since the last
    // connection removed it) holds no page.
    sqlite3_file* log = nullptr;
    sqlite3_int64 logged = -1;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods &&
        log->pMethods->xFileSize(log, &logged) == SQLITE_OK && logged == 0)
        return;
    // With the key of the file's salt, derived once; it opens a file with damaged pages too.
    auto other = keys ? Database::openToMend(db.path(), keys->rawKey()) : db.openAgain();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait ? Database::defaultBusyTimeout() : 0);
    for (;;) {
        int logged = -1, moved = -1;
        const int rc = sqlite3_wal_checkpoint_v2(other->handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &moved);
        if (rc == SQLITE_OK && logged == moved) return;
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            raiseSqlite(other->handle(), rc, db.path(), "Cannot read the log of");
        if (std::chrono::steady_clock::now() >= until)
            throw VtError::condition(err::Locked, kDatabaseSource,
                                     "The database '" + db.path() + "' is being read by another program, so it could not be copied whole.");
        keepalive::within();
        sqlite3_sleep(10);
    }
}

[[noreturn]] void refuseDamaged(const Game& game, unsigned page, long long pages) {
    throw VtError::condition(err::Damaged, kDatabaseSource, damagedGameText(game.path, failingPageCause(page, pages)) + newestWholeText(game));
}

std::filesystem::path makeFolder(const fs::path& folder) {
    ownFolder(folder);
    return folder;
}

// `whole`, when given, runs once the copy is whole and named (a restore): the copy is named
// before the game is touched, so a kill never hides it, and the game's generation is written
// beside it first, so a restore that failed or was killed before its pages were stored leaves no
// copy "before a restore" (removed here, or by the next reader of the game).
KeptMonth writeCopy(Database& db, const Game& game, int turn, bool beforeRestore, const std::function<void()>& whole, PendingCopy* later) {
    const fs::path folder = makeFolder(folderFor(db.path()));
    removeStrayPartials(folder);
    // One more than every copy of this game file kept (its salt is theirs), so the copy taken last
    // is the newest whatever the clock says.
    long long place = 1;
    for (const KeptMonth& k : named(folder, game.gameID)) {
        if (k.order < place) continue;
        // One that cannot be read keeps its place all the same: it may well be of this game.
        bool counts = true;
        try {
            counts = isGamesSalt(readSaltOrSay(k.file), game);
        } catch (const VtError&) {
        }
        if (counts) place = k.order + 1;
    }
    if (place > kMaxPlace) throw VtError(err::Internal, kDatabaseSource, "The copies of the game have run out of numbers.");
    const fs::path target = freeName(folder, game.gameID, turn, beforeRestore, place, game.tip);
    const fs::path partial = folder / ("." + target.filename().string() + ".partial-" + std::to_string(::getpid()));
    // Outside a transaction the write lock is taken for the copy alone.
    const bool own = db.transactionDepth() == 0;
    std::error_code ec;
    try {
        if (own) db.begin(Database::Begin::Immediate);
        const long long pages = db.scalar("PRAGMA page_count").toLongOr(0);
        // The copy's place goes into its own header, where the listing reads it.
        std::unique_ptr<CopyWrites> writes;
        if (const unsigned bad = readLockedFile(db, game.key, &partial, place, false, later && !whole ? &writes : nullptr))
            refuseDamaged(game, bad, pages);
        if (own) db.rollback();
        if (writes) {
            // Named once its last writes are done (finishCopyBeforeMonth), before the month is stored.
            const auto pageSize = static_cast<std::uintmax_t>(db.scalar("PRAGMA page_size").toLongOr(0));
            const auto k = parseName(target, static_cast<std::uintmax_t>(pages) * pageSize);
            if (!k) throw VtError(err::Internal, kDatabaseSource, "The copy's name '" + target.string() + "' does not read back.");
            *later = PendingCopy{std::move(writes), partial, target};
            return *k;
        }
        if (!whole) {
            moveIntoPlace(partial, target, "The copy of the game kept before the month", "nothing was changed");
            rememberChecked(target, "nothing was changed");
        }
    } catch (...) {
        if (own && db.transactionDepth() > 0) db.rollback();
        fs::remove(partial, ec);
        // Named but not known stored: not kept as a month's copy that may not be there after a power cut.
        if (!whole) fs::remove(target, ec);
        throw;
    }

    if (whole) {
        const fs::path pending = folder / (kPendingPrefix + std::to_string(::getpid()));
        try {
            if (const int failed = diskcalls::syncFolder(folder))
                throw VtError::condition(err::SaveFailed, kDatabaseSource,
                                         "The disk holding '" + folder.string() + "' did not confirm what was written there (" +
                                             systemErrorText(failed) + "), so nothing was restored. " + diskAdvice(failed));
            const std::string said = std::to_string(db.scalar("PRAGMA application_id").toLongOr(0)) + " " + target.filename().string() + "\n";
            const int fd = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
            int failed = fd >= 0 ? 0 : errno;
            if (!failed) {
                const ssize_t n = ::write(fd, said.data(), said.size());
                if (n != static_cast<ssize_t>(said.size())) failed = n < 0 ? errno : ENOSPC;
                else if (::fsync(fd) != 0) failed = errno;
            }
            if (fd >= 0) ::close(fd);
            // Named by its cause: a full disk, a failing one or a right refused are not the same advice.
            if (failed)
                throw VtError::condition(err::CannotOpen, kDatabaseSource,
                                         "Cannot write beside the copies in '" + folder.string() + "' (" + systemErrorText(failed) +
                                             "), so nothing was restored.");
            // The undo copy is named and stored before the game is touched.
            moveIntoPlace(partial, target, "The copy of the game as it stood before the restore", "nothing was restored");
            rememberChecked(target, "nothing was restored");
            whole();
        } catch (const RestoreInDoubt&) {
            throw;
        } catch (...) {
            fs::remove(partial, ec);
            fs::remove(target, ec);
            fs::remove(pending, ec);
            throw;
        }
        fs::remove(pending, ec);
    }
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path() == target)
            if (auto k = parse(e)) return *k;
    throw VtError(err::CannotOpen, kDatabaseSource, "The copy '" + target.string() + "' was not found after writing.");
}

Game gameOf(Database& live, GameId gameID, const std::string& key) {
    Game g;
    g.gameID = gameID;
    g.path = live.path();
    g.key = key;
    g.salt = saltThrough(live);
    const fs::path folder = folderFor(g.path);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return g;
    try {
        g.tip = tipIn(live);
        g.turn = static_cast<int>(live.scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {gameID}).toLongOr(-1));
    } catch (const VtError& e) {
        if (e.number() != err::Damaged) throw;
        // A game too damaged to read its own header: its line as kept beside the copies.
        if (const auto line = readLineBeside(folder); line && line->gameID == gameID) g.tip = line->tip, g.turn = line->turn;
        else g.tip = 0, g.turn = -1;
        return g;
    }
    if (realFolderProblem(folder)) return g;
    resolvePendingRestores(live, folder);
    const auto beside = readLineBeside(folder);
    if (!beside || beside->gameID != gameID || beside->tip != g.tip || beside->turn != g.turn)
        if (const int failed = writeLineBeside(folder, gameID, g.tip, g.turn)) noteUnconfirmed(lineText(folder, failed));
    return g;
}

std::vector<KeptMonth> onLine(const std::vector<KeptMonth>& copies, long long tip, int turn) {
    if (tip <= 0) return copies;
    std::map<long long, const KeptMonth*> byPlace;
    for (const KeptMonth& k : copies)
        if (k.order > 0) byPlace.emplace(k.order, &k);
    std::set<long long> line;
    for (long long at = tip; at > 0 && !line.count(at);) {
        const auto it = byPlace.find(at);
        if (it == byPlace.end()) break;
        line.insert(at);
        at = it->second->parent;
    }
    std::vector<KeptMonth> out;
    for (const KeptMonth& k : copies)
        if (line.count(k.order) || (k.parent == tip && !k.beforeRestore && k.order > tip && turn >= 0 && k.turn == turn)) out.push_back(k);
    return out;
}

std::optional<KeptMonth> toRestore(const std::vector<Listed>& copies, int turn) {
    std::vector<KeptMonth> line;
    for (const Listed& l : copies)
        if (l.onLine) line.push_back(l.copy);
    if (auto k = newestOfTurn(line, turn)) return k;
    return newestOfTurn(copies, turn);
}

fs::path folderFor(const std::string& gameFile) {
    fs::path p = fs::absolute(fs::path(gameFile)).parent_path();
    return p / kFolderName;
}

std::vector<KeptMonth> named(const fs::path& folder) {
    std::vector<KeptMonth> out;
    std::error_code ec;
    // One whose names can be read but not searched lists copies none of which opens: told as the
    // folder's, or the advice would name a chmod of a copy, which fails there too.
    const int unsearchable = fs::is_directory(folder, ec) && ::access(folder.c_str(), X_OK) != 0 ? errno : 0;
    ec.clear();
    if (!unsearchable)
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (auto k = parse(e)) out.push_back(*k);
    // No folder yet is no copy kept; one that cannot be read says nothing of its copies. A folder
    // is read, searched and written (its copies kept) by its owner: u+rw alone leaves it shut.
    const int failed = unsearchable ? unsearchable : ec && ec != std::errc::no_such_file_or_directory ? ec.value() : 0;
    if (failed) {
        std::string quoted = "'";
        for (const char c : folder.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        throw VtError::condition(err::CannotOpen, kDatabaseSource,
                                 "The folder \"" + folder.string() + "\" of the kept months cannot be read (" + systemErrorText(failed) +
                                     "), so no kept month can be listed, kept or restored. Let this user read, write and search it (chmod u+rwx " +
                                     quoted + "').");
    }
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
    std::vector<KeptMonth> copies = named(folderFor(game.path), game.gameID);
    std::set<std::string> line;
    for (const KeptMonth& k : onLine(copies, game.tip, game.turn)) line.insert(k.file.string());
    for (const KeptMonth& k : copies) {
        const auto why = describe(game, k, nullptr);
        if (why && why->empty()) continue;
        out.push_back({k, why.value_or(""), {}, line.count(k.file.string()) > 0});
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

void refuseDirectWrites(bool refused) { directRefused = refused; }

KeptMonth keep(Database& db, const Game& game, int turn, bool beforeRestore) { return writeCopy(db, game, turn, beforeRestore); }

KeptMonth keep(Database& db, GameId gameID, int turn, bool beforeRestore, int keepCount) {
    const Game game = gameOf(db, gameID, ctx().settings.databasePassword);
    KeptMonth k = writeCopy(db, game, turn, beforeRestore);
    prune(game, keepCount, k.file);
    return k;
}

void prune(const Game& game, int keepCount, const fs::path& spare) {
    if (keepCount <= 0) return;
    // No more copies named for the game than it keeps (the spare among them) drop none, whatever
    // each holds: none is opened to find out.
    {
        const std::vector<KeptMonth> candidates = named(folderFor(game.path), game.gameID);
        const bool spareNamed = std::any_of(candidates.begin(), candidates.end(), [&](const KeptMonth& k) { return k.file == spare; });
        if (static_cast<long long>(candidates.size()) + (spare.empty() || spareNamed ? 0 : 1) <= keepCount) return;
    }
    // The spare copy stays whatever its place, and counts; so does the copy the game's line ends
    // in (an old month restored is the newest of its line).
    const std::vector<Listed> copies = list(game);
    const auto isTip = [&](const Listed& c) { return game.tip > 0 && c.copy.order == game.tip && c.copy.file != spare; };
    int kept = (spare.empty() ? 0 : 1) + static_cast<int>(std::count_if(copies.begin(), copies.end(), isTip));
    for (const Listed& c : copies) {
        if (c.copy.file == spare || isTip(c) || ++kept <= keepCount) continue;
        std::error_code ec;
        fs::remove(c.copy.file, ec);
    }
}

namespace {
// The copy taken before the month that runs now, while its last writes are under way.
PendingCopy& beforeMonth() {
    static PendingCopy pending;
    return pending;
}
// A pending copy not to be kept: its writes stopped, its partial file gone.
void dropPending() {
    PendingCopy& p = beforeMonth();
    if (!p.writes) return;
    p.writes.reset();
    std::error_code ec;
    fs::remove(p.partial, ec);
}
}  // namespace

void finishCopyBeforeMonth() {
    PendingCopy& p = beforeMonth();
    if (!p.writes) return;
    try {
        p.writes->finish();
        p.writes.reset();
        moveIntoPlace(p.partial, p.target, "The copy of the game kept before the month", "nothing was changed");
        rememberChecked(p.target, "nothing was changed");
    } catch (...) {
        p.writes.reset();
        std::error_code ec;
        fs::remove(p.partial, ec);
        fs::remove(p.target, ec);
        throw;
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
    // A month killed after its copy was taken left a copy of the game as it stands (its line
    // never moved on): the copy taken now stands in its place, so each turn is kept once.
    std::vector<KeptMonth> left;
    for (const KeptMonth& k : named(folderFor(db.path()), gameID))
        if (!k.beforeRestore && k.turn == turn && k.parent == game.tip && k.order > game.tip && isGamesSalt(PageKeys::saltOf(k.file.string()), game))
            left.push_back(k);
    dropPending();
    // The copy's last writes go on beside the month's steps: finishCopyBeforeMonth waits for them.
    KeptMonth copy = writeCopy(db, game, turn, false, {}, &beforeMonth());
    std::error_code ec;
    for (const KeptMonth& k : left) fs::remove(k.file, ec);
    // Stored with the month: the game's line goes on from this copy. A file that takes no write
    // (opened read-only when it could not be opened to write) fails here: the month never begins,
    // so its copy is not kept either.
    try {
        db.execute(keptMonthsLineStatement(db, copy.order));
    } catch (...) {
        dropPending();
        fs::remove(copy.file, ec);
        throw;
    }
    return copy;
}

void afterMonth(const std::optional<KeptMonth>& copy, bool stored) {
    // A month that failed before its copy was finished keeps none.
    dropPending();
    // The month stored over a file checked whole: its commit leaves the file whole.
    if (stored && ctx().game) rememberGameWhole(*ctx().game, ctx().settings.databasePassword);
    if (!copy) return;
    std::error_code ec;
    if (!stored) {
        fs::remove(copy->file, ec);
        return;
    }
    try {
        if (ctx().game) prune(gameOf(*ctx().game, copy->gameID, ctx().settings.databasePassword), ctx().settings.pruneCount(), copy->file);
        else if (const int failed = writeLineBeside(copy->file.parent_path(), copy->gameID, copy->order, copy->turn + 1))
            noteUnconfirmed(lineText(copy->file.parent_path(), failed));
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

}  // namespace vt::months

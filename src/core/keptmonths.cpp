#include "core/keptmonths.h"

#include "core/db/checkwords.h"

#include <sqlite3.h>

#include <algorithm>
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
#include "core/db/pagecheck.h"
#include "core/db/recordset.h"
#include "core/startup.h"
#include "core/errors.h"
#include "core/gamedb.h"
#include "core/numbers.h"
#include "core/ownfolder.h"

namespace fs = std::filesystem;

namespace vt::months {

namespace {

void rememberWhole(const fs::path& copy);
bool writtenAsNamed(const fs::path& copy, const std::string& salt);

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
        k.parent = m[7].matched ? std::stoll(m[7]) : -1;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (m[6].matched && (k.order <= 0 || k.order > kMaxPlace)) return std::nullopt;
    if (k.parent > kMaxPlace) return std::nullopt;
    k.beforeRestore = m[8].matched;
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
    // A copy this program wrote under its name and that is unchanged since holds what the name
    // says: pruning and the listing open none of those.
    auto said = !game.path.empty() && writtenAsNamed(m.file, game.salt) ? std::nullopt : readCopy(game, m, nullptr);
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

void writeLineBeside(const fs::path& folder, GameId gameID, long long tip, int turn) {
    const fs::path file = folder / kLineFile;
    const fs::path partial = folder / (std::string(kLineFile) + ".partial-" + std::to_string(::getpid()));
    const std::string text = std::to_string(gameID.value()) + " " + std::to_string(tip) + " " + std::to_string(turn) + "\n";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (ok) fs::rename(partial, file, ec);
    if (!ok || ec) fs::remove(partial, ec);
}

struct LineBeside {
    GameId gameID;
    long long tip = 0;
    int turn = 0;
};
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

long long tipIn(Database& db) { return keptMonthsLine(db); }

// Sets the game file's line outside a transaction (a restore's own step).
void setTip(Database& db, long long tip) {
    try {
        db.execute(keptMonthsLineStatement(db, tip));
    } catch (const VtError&) {
        // Not known then: every copy counts as of the line.
    }
}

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


// With a write-ahead log the file holds the whole game only once every page of the log is in it.
// The caller holds the write lock, so no commit comes between; SQLite checkpoints nothing inside a
// transaction, so a second connection to the file moves the pages in (SQLite's own connections
// share the process's locks on the file: closing one drops none of the other's), waiting for
// connections still reading older pages of the log, up to the busy timeout.
void logIntoFile(Database& db, const std::shared_ptr<const PageKeys>& keys, bool wait = true) {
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
        sqlite3_sleep(10);
    }
}

// The game file known whole (see keptmonths.h): beside it, the hash of each run of kKnownRun bytes
// as the file stood when every page was known to carry its check, with the file's size, page size
// and salt. The record ends in the hash of all it holds before, so one half written, cut short or
// of another format is not read at all.
constexpr std::size_t kKnownRun = 64u << 10;
constexpr char kKnownMark[8] = {'V', 'T', 'W', 'H', 'O', 'L', 'E', '1'};

struct KnownWhole {
    std::uint32_t pageSize = 0;
    std::uint64_t bytes = 0;
    PageKeys::Salt salt{};
    std::vector<std::uint64_t> runs;
    bool operator==(const KnownWhole&) const = default;
};

std::mutex lastReadLock;
PagesRead lastRead;

std::optional<KnownWhole> readKnownWhole(const fs::path& record) {
    const int fd = ::open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    // Far more than any game file's record is none.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (64 << 20)) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        text.resize(done);
    }
    ::close(fd);
    constexpr std::size_t head = sizeof kKnownMark + 4 + 4 + 8 + PageKeys::kSaltSize + 8;
    if (text.size() < head + 8 || (text.size() - head - 8) % 8 != 0 || text.compare(0, sizeof kKnownMark, kKnownMark, sizeof kKnownMark) != 0)
        return std::nullopt;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    std::uint64_t sealed = 0;
    std::memcpy(&sealed, at + text.size() - 8, 8);
    if (contentHash(at, text.size() - 8) != sealed) return std::nullopt;
    KnownWhole k;
    std::uint32_t run = 0;
    std::uint64_t count = 0;
    at += sizeof kKnownMark;
    std::memcpy(&k.pageSize, at, 4), at += 4;
    std::memcpy(&run, at, 4), at += 4;
    std::memcpy(&k.bytes, at, 8), at += 8;
    std::memcpy(k.salt.data(), at, k.salt.size()), at += k.salt.size();
    std::memcpy(&count, at, 8), at += 8;
    if (run != kKnownRun || count != (text.size() - head - 8) / 8 || count != (k.bytes + kKnownRun - 1) / kKnownRun) return std::nullopt;
    k.runs.resize(count);
    std::memcpy(k.runs.data(), at, count * 8);
    return k;
}

// Written over the record in place, never synced: the seal at its end tells a record torn by a
// kill or a power cut, or by two programs writing it at once, and such a record is not read (the
// next check reads every page). No partial file is left behind by a kill.
void writeKnownWhole(const fs::path& record, const KnownWhole& k) {
    std::string text(kKnownMark, sizeof kKnownMark);
    const auto put = [&text](const void* v, std::size_t n) { text.append(static_cast<const char*>(v), n); };
    const std::uint32_t run = kKnownRun;
    const std::uint64_t count = k.runs.size();
    put(&k.pageSize, 4), put(&run, 4), put(&k.bytes, 8), put(k.salt.data(), k.salt.size()), put(&count, 8);
    put(k.runs.data(), count * 8);
    const std::uint64_t sealed = contentHash(text.data(), text.size());
    put(&sealed, 8);
    const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
    }
    // One cut short by a full disk reads as no record all the same; emptied it says so plainly.
    if (done != text.size() && ::ftruncate(fd, 0) != 0) done = 0;
    ::close(fd);
}

// The runs of kKnownRun bytes of the file that the pages in the log of `db` fall in: those the
// commits since the log began again wrote, read from its frames' headers (frames of an earlier
// round of the log are left out: they were in the file before). nullopt when the log cannot be
// read. A page missed here costs only a check later: its run no longer hashes as remembered.
std::optional<std::set<std::size_t>> loggedRuns(Database& db, int pageSize) {
    sqlite3_file* log = nullptr;
    if (!db.writesAhead() || sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
        !log->pMethods)
        return std::nullopt;
    sqlite3_int64 size = 0;
    if (log->pMethods->xFileSize(log, &size) != SQLITE_OK) return std::nullopt;
    std::set<std::size_t> runs;
    constexpr int kHead = 32, kFrameHead = 24;
    if (size < kHead) return runs;
    const auto word = [](const unsigned char* p) {
        return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    };
    unsigned char head[kHead];
    if (log->pMethods->xRead(log, head, kHead, 0) != SQLITE_OK || word(head + 8) != static_cast<std::uint32_t>(pageSize)) return std::nullopt;
    for (sqlite3_int64 at = kHead; at + kFrameHead + pageSize <= size; at += kFrameHead + pageSize) {
        unsigned char frame[kFrameHead];
        if (log->pMethods->xRead(log, frame, kFrameHead, at) != SQLITE_OK) return std::nullopt;
        if (std::memcmp(frame + 8, head + 16, 8) != 0) continue;
        const std::uint32_t pgno = word(frame);
        if (pgno == 0) return std::nullopt;
        runs.insert(static_cast<std::size_t>((static_cast<std::uint64_t>(pgno) - 1) * static_cast<std::uint64_t>(pageSize) / kKnownRun));
    }
    return runs;
}

// A copy is read again only by a restore, if ever: it is written past the page cache (O_DIRECT),
// which costs the system far less than filling the cache with a file as large as the game and
// writing it back from there. In whole blocks, from memory aligned for it.
constexpr std::size_t kDirectBlock = 4096;
std::atomic<bool> directRefused{false};

std::size_t memoryAlignment() {
    static const std::size_t a = std::max<std::size_t>(kDirectBlock, static_cast<std::size_t>(std::max(0L, ::sysconf(_SC_PAGESIZE))));
    return a;
}

class AlignedBuffer {
public:
    explicit AlignedBuffer(std::size_t n)
        : n_(n), p_(n ? static_cast<unsigned char*>(::operator new(n, std::align_val_t(memoryAlignment()))) : nullptr) {}
    ~AlignedBuffer() {
        if (p_) ::operator delete(p_, std::align_val_t(memoryAlignment()));
    }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    unsigned char* data() { return p_; }
    std::size_t size() const { return n_; }

private:
    std::size_t n_;
    unsigned char* p_;
};

// Writes the chunks of a copy handed to it, one at a time on a thread of its own while the next is
// read and checked. A chunk handed over stays untouched until the next is handed over or the
// writer finishes. `direct`: the file is open past the page cache; what
// the file system refuses there, and the end of a file that stops within a block (1 KiB pages),
// goes through the cache, so the copy is always written whole.
class ChunkWriter {
public:
    ChunkWriter(int fd, bool direct) : fd_(fd), direct_(direct) {
        if (fd_ >= 0) thread_ = std::thread([this] { run(); });
    }
    ~ChunkWriter() { finish(); }
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;
    bool ok() {
        std::lock_guard<std::mutex> hold(lock_);
        return ok_;
    }
    int error() const { return error_; }
    void post(const unsigned char* data, std::size_t n, sqlite3_int64 at) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return !busy_; });
        data_ = data, n_ = n, at_ = at, busy_ = true;
        changed_.notify_all();
    }
    // Waits for the last chunk, syncs the copy when `sync` and all went well, and closes it.
    bool finish(bool sync = false) {
        if (fd_ < 0) return ok_;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return !busy_; });
            stop_ = true;
            changed_.notify_all();
        }
        thread_.join();
        if (ok_ && sync && ::fsync(fd_) != 0) ok_ = false, error_ = errno;
        ::close(fd_);
        fd_ = -1;
        return ok_;
    }

private:
    bool throughCache() {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) != 0) return false;
        direct_ = false;
        return true;
    }
    void run() {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return busy_ || stop_; });
            if (!busy_) return;
            const unsigned char* data = data_;
            const std::size_t n = n_;
            const sqlite3_int64 at = at_;
            const bool good = ok_;
            hold.unlock();
            int e = 0;
            std::size_t done = 0;
            while (good && done < n) {
                const unsigned char* from = data + done;
                const auto to = static_cast<off_t>(at + static_cast<sqlite3_int64>(done));
                std::size_t want = n - done;
                if (direct_) {
                    const std::size_t blocks = want / kDirectBlock * kDirectBlock;
                    if (blocks > 0 && to % static_cast<off_t>(kDirectBlock) == 0 && reinterpret_cast<std::uintptr_t>(from) % memoryAlignment() == 0)
                        want = blocks;
                    else if (!throughCache()) {
                        e = errno;
                        break;
                    }
                }
                ssize_t w = -1;
                if (direct_ && directRefused) errno = EINVAL;
                else w = ::pwrite(fd_, from, want, to);
                if (w < 0 && errno == EINTR) continue;
                if (w < 0 && errno == EINVAL && direct_) {
                    if (throughCache()) continue;
                    e = errno;
                    break;
                }
                if (w <= 0) {
                    e = w < 0 ? errno : EIO;
                    break;
                }
                done += static_cast<std::size_t>(w);
            }
            // Through the cache: the disk is started on the chunk as it goes.
            if (good && done == n && !direct_) ::sync_file_range(fd_, at, static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
            hold.lock();
            if (good && done < n) ok_ = false, error_ = e;
            busy_ = false;
            changed_.notify_all();
        }
    }
    int fd_;
    bool direct_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    const unsigned char* data_ = nullptr;
    std::size_t n_ = 0;
    sqlite3_int64 at_ = 0;
    bool busy_ = false, stop_ = false, ok_ = true;
    int error_ = 0;
};

// The copy's header: its place (application_id) and the plain rollback journal (the file format's
// read and write versions 1; a write-ahead log has 2).
bool headCopy(unsigned char* page1, int pageSize, const PageKeys* keys, long long place) {
    const auto edit = [place](unsigned char* plain) {
        plain[18] = plain[19] = 1;
        for (int i = 0; i < 4; ++i) plain[68 + i] = static_cast<unsigned char>(static_cast<unsigned long long>(place) >> (24 - 8 * i));
    };
    if (keys) return keys->editFirstPage(page1, pageSize, edit);
    edit(page1);
    return true;
}

// Reads every page of the file of `db` through its own file handle while the write lock is held,
// checking each against the check it carries, and writes them to `partial` when given. No other
// connection can commit meanwhile, and this one has written nothing (its pages would still be in
// its cache, or half spilled), so the file is the whole game as the transaction sees it. (The
// backup API cannot read from a connection inside a write transaction.) Returns the first page
// that fails, 0 when all fit. A copy's first page gets its place (`place`) and the plain journal
// as it passes, so the copy is never opened as a database: one file, read, listed or put back
// with no log beside it.
//
// A keyed file's runs are found against the record of the file known whole as they pass: the pages
// of a run that holds the bytes remembered at its place are not checked again (the first page
// always is). A pass with every page known or fitting leaves the record of the file as it read it.
// `trusted`: the file is whole as this program just stored it; nothing is checked, the record is
// written. With a record of the file as it stood before that commit (of the check before a month),
// only the runs that the log's pages fall in are read again; the others keep what was remembered.
unsigned readLockedFile(Database& db, const std::string& key, const fs::path* partial, long long place = 0, bool trusted = false) {
    if (db.hasWritten())
        throw VtError(err::InvalidArgument, kDatabaseSource, "The copy of the game must be taken before anything is written.");
    const int pageSize = static_cast<int>(db.scalar("PRAGMA page_size").toLongOr(0));
    const long long pageCount = db.scalar("PRAGMA page_count").toLongOr(0);
    sqlite3_file* file = fileOf(db);
    std::shared_ptr<const PageKeys> keys;
    if (!key.empty() && pageSize > 0) {
        const std::string salt = saltThrough(db);
        PageKeys::Salt s{};
        if (salt.size() == s.size()) {
            std::copy(salt.begin(), salt.end(), s.begin());
            keys = PageKeys::forSalt(key, s);
        }
        if (!keys) throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
    }
    // Read before the log is moved into the file, which leaves its pages unnamed.
    const fs::path record = knownWholeFile(db.path());
    std::optional<KnownWhole> before;
    std::optional<std::set<std::size_t>> logged;
    if (trusted && keys) {
        before = readKnownWhole(record);
        if (before && (before->pageSize != static_cast<std::uint32_t>(pageSize) || before->salt != keys->salt())) before.reset();
        if (before) logged = loggedRuns(db, pageSize);
    }
    logIntoFile(db, keys, !trusted);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
    if (keys) {
        if (size % pageSize != 0) return static_cast<unsigned>(size / pageSize + 1);
        if (pageCount * pageSize > size) return static_cast<unsigned>(size / pageSize + 1);
    }
    int fd = -1;
    bool direct = false;
    if (partial) {
        // A file system that cannot write past the page cache refuses the open.
        fd = ::open(partial->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_DIRECT, 0600);
        direct = fd >= 0;
        if (fd < 0 && errno == EINVAL) fd = ::open(partial->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int e = errno;
            if (auto c = machineCondition(SQLITE_IOERR_WRITE, e, partial->string())) throw *c;
            throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + partial->string() + "'.");
        }
    }
    // Whole pages at a time, so each is checked as it passes; the copy's chunk is written on a
    // thread of its own while the next is read and checked. Without a copy a run at a time, which
    // stays in the core's own cache while it is hashed and checked.
    const std::size_t chunk = !keys ? (4u << 20) : fd >= 0 ? (4u << 20) / kKnownRun * kKnownRun : kKnownRun;
    std::optional<PageKeys::Checker> checker;
    if (keys) checker.emplace(*keys);
    std::optional<KnownWhole> known;
    KnownWhole read;
    if (keys) {
        if (!trusted) known = readKnownWhole(record);
        if (known && (known->pageSize != static_cast<std::uint32_t>(pageSize) || known->salt != keys->salt())) known.reset();
        read.pageSize = static_cast<std::uint32_t>(pageSize);
        read.bytes = static_cast<std::uint64_t>(size);
        read.salt = keys->salt();
        read.runs.reserve(static_cast<std::size_t>(size) / kKnownRun + 1);
    }
    PagesRead count;
    AlignedBuffer buffers[2] = {AlignedBuffer(chunk), AlignedBuffer(fd >= 0 ? chunk : 0)};
    ChunkWriter writer(fd, direct);
    unsigned bad = 0;
    for (sqlite3_int64 at = 0, i = 0; writer.ok() && !bad && at < size; ++i) {
        AlignedBuffer& buffer = buffers[fd >= 0 ? i % 2 : 0];
        const int n = static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(buffer.size()), size - at));
        // A run the log did not touch, of the length it had, holds what was remembered (one run a pass here).
        if (logged && fd < 0 && at > 0) {
            const auto index = static_cast<std::size_t>(at / static_cast<sqlite3_int64>(kKnownRun));
            const auto was = static_cast<sqlite3_int64>(before->bytes) - at;
            if (index < before->runs.size() && std::min<sqlite3_int64>(static_cast<sqlite3_int64>(kKnownRun), was) == n && !logged->count(index)) {
                read.runs.push_back(before->runs[index]);
                at += n;
                continue;
            }
        }
        if (file->pMethods->xRead(file, buffer.data(), n, at) != SQLITE_OK) {
            writer.finish();
            throw VtError(err::CannotOpen, kDatabaseSource, "The game file cannot be read for its copy.");
        }
        for (int r = 0; checker && !bad && r < n; r += static_cast<int>(kKnownRun)) {
            const int length = std::min(static_cast<int>(kKnownRun), n - r);
            const std::size_t index = static_cast<std::size_t>((at + r) / static_cast<sqlite3_int64>(kKnownRun));
            // The first page is left out: every open and close rewrites it (the in-use mark, the
            // line), and it is checked every time.
            const int from = at + r == 0 ? std::min(pageSize, length) : 0;
            read.runs.push_back(contentHash(buffer.data() + r + from, static_cast<std::size_t>(length - from)));
            const bool knownWhole = trusted || (known && index < known->runs.size() && known->runs[index] == read.runs.back());
            const int upTo = knownWhole ? from : length;
            for (int off = r; off < r + upTo; off += pageSize) {
                const auto pgno = static_cast<unsigned>((at + off) / pageSize + 1);
                if (!checker->fits(buffer.data() + off, pageSize, pgno)) {
                    bad = pgno;
                    break;
                }
                ++count.checked;
            }
            if (!bad) count.known += static_cast<unsigned>((length - upTo) / pageSize);
        }
        if (at == 0 && fd >= 0 && !bad && place > 0 && !headCopy(buffer.data(), pageSize, keys.get(), place)) {
            writer.finish();
            throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + partial->string() + "'.");
        }
        if (fd >= 0 && !bad) writer.post(buffer.data(), static_cast<std::size_t>(n), at);
        at += n;
    }
    if (!trusted) {
        std::lock_guard<std::mutex> hold(lastReadLock);
        lastRead = count;
    }
    const bool ok = writer.finish(!bad);
    const int e = writer.error();
    if (!ok) {
        if (auto c = machineCondition(SQLITE_IOERR_WRITE, e, partial->string())) throw *c;
        throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the copy '" + partial->string() + "'.");
    }
    if (keys && !bad && (!known || !(*known == read))) writeKnownWhole(record, read);
    return bad;
}

// The advice of a damaged game's message, the program's and vtdb's alike: the turn the game was
// at and the newest copy of its line that passes `passes`, with both ways to put it back.
std::string wayBackText(const std::vector<KeptMonth>& line, int gameTurn, const std::string& workingFolder,
                        const std::function<bool(const KeptMonth&)>& passes) {
    // Quoted as a shell reads it, so the line can be copied as it stands.
    std::string folder = "'";
    for (const char c : workingFolder) folder += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string vtdb = "vtdb restore " + folder + "'";
    const std::string was = gameTurn >= 0 ? " The game was at turn " + std::to_string(gameTurn) + "." : std::string();
    for (const KeptMonth& k : line) {
        if (!passes(k)) continue;
        return was + " The newest kept month of its line that passes its check is turn " + std::to_string(k.turn) + " (" +
               (k.beforeRestore ? "before a restore" : "before its month was ended") + ", taken " + k.taken + "): put it back with " +
               kRestoreMenuPath + ", or with " + vtdb + " --turn " + std::to_string(k.turn) + " (" + vtdb +
               " --list lists every kept month with its check).";
    }
    return was + " No kept month of its line passes its check (" + vtdb + " --list lists them).";
}

// The newest copy of the game's line that passes its check, in words for the damaged file's message.
std::string newestWholeText(const Game& game) {
    std::vector<Listed> copies;
    try {
        copies = list(game);
    } catch (const VtError& e) {
        return " " + e.description();
    }
    std::vector<KeptMonth> line;
    std::map<std::string, bool> listedWhole;
    for (const Listed& l : copies)
        if (l.onLine) line.push_back(l.copy), listedWhole[l.copy.file.string()] = l.damage.empty();
    return wayBackText(line, game.turn, fs::absolute(game.path).parent_path().string(), [&](const KeptMonth& k) {
        return listedWhole[k.file.string()] && !describe(game, k, "PRAGMA quick_check(1)");
    });
}

}  // namespace

std::string newestWholeBeside(const std::string& gameFile, const std::string& key, const std::string& workingFolder) {
    // The file's own game id cannot be read from a damaged file: any copy named for a game
    // beside it is a copy of it, as the folder is the file's own. Its line is the one kept
    // beside the copies.
    const fs::path folder = folderFor(gameFile);
    std::vector<KeptMonth> copies = named(folder);
    if (copies.empty()) return "";
    const auto line = readLineBeside(folder);
    if (line) {
        std::erase_if(copies, [&](const KeptMonth& k) { return k.gameID != line->gameID; });
        copies = onLine(copies, line->tip, line->turn);
    }
    return wayBackText(copies, line ? line->turn : -1, workingFolder, [&](const KeptMonth& k) { return !damage(k, key, false); });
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

// `whole`, when given, runs once the copy is whole and named (a restore): the copy is named
// before the game is touched, so a kill never hides it, and the game's generation is written
// beside it first, so a restore that failed or was killed before its pages were stored leaves no
// copy "before a restore" (removed here, or by the next reader of the game).
KeptMonth writeCopy(Database& db, const Game& game, int turn, bool beforeRestore, const std::function<void()>& whole = {}) {
    const fs::path folder = makeFolder(folderFor(db.path()));
    removeStrayPartials(folder);
    // One more than every copy of this game file kept (its salt is theirs), so the copy taken last
    // is the newest whatever the clock says.
    long long place = 1;
    for (const KeptMonth& k : named(folder, game.gameID))
        if (k.order >= place && isGamesSalt(PageKeys::saltOf(k.file.string()), game)) place = k.order + 1;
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
        if (const unsigned bad = readLockedFile(db, game.key, &partial, place)) refuseDamaged(game, bad, pages);
        if (own) db.rollback();
        if (!whole) {
            fs::rename(partial, target);
            rememberWhole(target);
        }
    } catch (...) {
        if (own && db.transactionDepth() > 0) db.rollback();
        fs::remove(partial, ec);
        throw;
    }
    syncFolder(folder);
    if (whole) {
        const fs::path pending = folder / (kPendingPrefix + std::to_string(::getpid()));
        try {
            const std::string said = std::to_string(db.scalar("PRAGMA application_id").toLongOr(0)) + " " + target.filename().string() + "\n";
            const int fd = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
            const bool ok = fd >= 0 && ::write(fd, said.data(), said.size()) == static_cast<ssize_t>(said.size()) && ::fsync(fd) == 0;
            if (fd >= 0) ::close(fd);
            if (!ok) throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write beside the copies in '" + folder.string() + "'.");
            fs::rename(partial, target);
            rememberWhole(target);
            syncFolder(folder);
            whole();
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

}  // namespace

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
    if (!beside || beside->gameID != gameID || beside->tip != g.tip || beside->turn != g.turn) writeLineBeside(folder, gameID, g.tip, g.turn);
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

fs::path knownWholeFile(const std::string& gameFile) {
    std::error_code ec;
    fs::path file = fs::absolute(fs::path(gameFile), ec);
    if (ec) file = gameFile;
    return file.parent_path() / ("." + file.filename().string() + ".whole");
}

void rememberGameWhole(Database& db, const std::string& key) {
    if (key.empty() || db.transactionDepth() > 0) return;
    db.setBusyTimeout(0);
    try {
        db.begin(Database::Begin::Immediate);
        db.setBusyTimeout(Database::defaultBusyTimeout());
        readLockedFile(db, key, nullptr, 0, true);
        db.rollback();
    } catch (const std::exception&) {
        // Not known then: the next check reads every page.
        db.setBusyTimeout(Database::defaultBusyTimeout());
        try {
            if (db.transactionDepth() > 0) db.rollback();
        } catch (const VtError&) {
            // A connection that cannot even roll back is told so by its next action.
        }
    }
}

PagesRead lastPagesRead() {
    std::lock_guard<std::mutex> hold(lastReadLock);
    return lastRead;
}

namespace {
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL, kP2 = 0xC2B2AE3D27D4EB4FULL, kP3 = 0x165667B19E3779F9ULL,
                        kP4 = 0x85EBCA77C2B2AE63ULL, kP5 = 0x27D4EB2F165667C5ULL;
inline std::uint64_t rotl64(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
inline std::uint64_t read64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline std::uint64_t xxRound(std::uint64_t acc, std::uint64_t in) { return rotl64(acc + in * kP2, 31) * kP1; }
inline std::uint64_t xxMerge(std::uint64_t h, std::uint64_t v) { return (h ^ xxRound(0, v)) * kP1 + kP4; }
}  // namespace

std::uint64_t contentHash(const void* data, std::size_t n, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* const end = p + n;
    std::uint64_t h;
    if (n >= 32) {
        // Four lanes of 8 bytes, each its own chain, so the multiplies overlap.
        std::uint64_t v1 = seed + kP1 + kP2, v2 = seed + kP2, v3 = seed, v4 = seed - kP1;
        for (; end - p >= 32; p += 32) {
            v1 = xxRound(v1, read64(p));
            v2 = xxRound(v2, read64(p + 8));
            v3 = xxRound(v3, read64(p + 16));
            v4 = xxRound(v4, read64(p + 24));
        }
        h = rotl64(v1, 1) + rotl64(v2, 7) + rotl64(v3, 12) + rotl64(v4, 18);
        h = xxMerge(xxMerge(xxMerge(xxMerge(h, v1), v2), v3), v4);
    } else {
        h = seed + kP5;
    }
    h += n;
    for (; end - p >= 8; p += 8) h = rotl64(h ^ xxRound(0, read64(p)), 27) * kP1 + kP4;
    if (end - p >= 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        h = rotl64(h ^ (static_cast<std::uint64_t>(v) * kP1), 23) * kP2 + kP3;
        p += 4;
    }
    for (; p < end; ++p) h = rotl64(h ^ (*p * kP5), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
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
    // A month killed after its copy was taken left a copy of the game as it stands (its line
    // never moved on): the copy taken now stands in its place, so each turn is kept once.
    std::vector<KeptMonth> left;
    for (const KeptMonth& k : named(folderFor(db.path()), gameID))
        if (!k.beforeRestore && k.turn == turn && k.parent == game.tip && k.order > game.tip && isGamesSalt(PageKeys::saltOf(k.file.string()), game))
            left.push_back(k);
    KeptMonth copy = keep(db, game, turn, false);
    std::error_code ec;
    for (const KeptMonth& k : left) fs::remove(k.file, ec);
    // Stored with the month: the game's line goes on from this copy.
    db.execute(keptMonthsLineStatement(db, copy.order));
    return copy;
}

void afterMonth(const std::optional<KeptMonth>& copy, bool stored) {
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
        else writeLineBeside(copy->file.parent_path(), copy->gameID, copy->order, copy->turn + 1);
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
    const auto locked = [&] {
        return VtError::condition(err::Locked, kDatabaseSource,
                                  "The database '" + live.path() + "' is in use by another program, which keeps it locked.");
    };
    sqlite3_file* file = fileOf(live);
    // With a write-ahead log BEGIN EXCLUSIVE holds back no reader, and the log's pages would be
    // read over the copy's: the file itself is locked, which no other connection to it leaves
    // while open (each holds a shared lock), and the log emptied into it.
    const bool log = live.writesAhead();
    int rc = log ? SQLITE_OK : sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) throw locked();
    // A file cut short by whole pages fails even to begin (its header counts pages it does not
    // hold): the same lock is taken on the file itself, which the connection holds none of.
    const bool direct = log || rc != SQLITE_OK;
    const int held = log ? SQLITE_LOCK_SHARED : SQLITE_LOCK_NONE;
    if (direct) {
        if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        rc = file->pMethods->xLock(file, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK) rc = file->pMethods->xLock(file, SQLITE_LOCK_RESERVED);
        if (rc == SQLITE_OK) rc = file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE);
        if (rc == SQLITE_OK && log) {
            // The log's pages go in unread (a damaged page among them is copied as it is), and
            // the log is left empty.
            rc = sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            sqlite3_file* wal = nullptr;
            sqlite3_int64 logged = -1;
            if (rc == SQLITE_OK && sqlite3_file_control(h, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK && wal && wal->pMethods)
                wal->pMethods->xFileSize(wal, &logged);
            if (rc == SQLITE_OK && logged != 0) rc = SQLITE_BUSY;
        }
        if (rc != SQLITE_OK) {
            file->pMethods->xUnlock(file, held);
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) throw locked();
            raiseSqlite(h, rc, live.path(), "Cannot restore into");
        }
    }
    bool ok = false;
    {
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
    if (direct) file->pMethods->xUnlock(file, held);
    else sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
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
        setTip(live, m.order);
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
    if (damaged) {
        overwriteDamaged(live, game, m);
        setTip(live, m.order);
    }
    live.clearStatementCache();
    live.markRestored();
    // The restored pages out of the log into the file (the log of a whole game is as large as
    // the game), as far as other connections let it now.
    try {
        live.checkpoint();
    } catch (const VtError&) {
        // Stored all the same: the log's pages go into the file at a later checkpoint.
    }
    Game now = game;
    now.tip = m.order;
    now.turn = m.turn;
    writeLineBeside(folderFor(game.path), game.gameID, now.tip, now.turn);
    if (before) prune(now, keepCount, before->file);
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
    if (const auto line = readLineBeside(folderFor(gameFile)); line && line->gameID == g.gameID) g.tip = line->tip, g.turn = line->turn;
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
            setTip(*db, m.order);
            db->markRestored();
        }
        // What SQLite kept beside the file it replaces (its log, a journal) would be read into the
        // copy's pages.
        for (const std::string& side : Database::sideFiles(target.string())) fs::remove(side);
        fs::rename(partial, target);
    } catch (const fs::filesystem_error& e) {
        fs::remove(partial, ec);
        throw VtError::condition(err::CannotOpen, kDatabaseSource, "Cannot restore into '" + game.path + "': " + e.code().message() + ".");
    } catch (...) {
        fs::remove(partial, ec);
        throw;
    }
    syncFolder(target.parent_path());
    writeLineBeside(folder, game.gameID, m.order, m.turn);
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
        case State::NotRead: return std::string("cannot be read: ") + std::strerror(error);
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
        case State::NotRead: return std::string("The file cannot be read (") + std::strerror(error) + ").";
    }
    return {};
}

PageCheck checkFilePages(const fs::path& file, const std::string& key) {
    PageCheck out;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        out.state = PageCheck::State::NotRead;
        out.error = errno;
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
        errno = 0;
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
            out.state = PageCheck::State::NotRead;
            out.error = errno ? errno : EIO;
            return out;
        }
        at += n;
    }
    if (size % static_cast<std::uint64_t>(pageSize) != 0 || (out.pages > 0 && out.held < out.pages)) out.state = PageCheck::State::CutShort;
    return out;
}

namespace {

// Each copy's page check is remembered beside the copies (".checks", its owner's alone) by what
// tells the file unchanged: its inode, size, times of change and salt. A copy is checked whole
// once (as it is written, or at its first listing), not at every listing.
const char* kChecksFile = ".checks";

std::string identityOf(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    unsigned char salt[PageKeys::kSaltSize] = {};
    const bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, salt, sizeof salt, 0) == static_cast<ssize_t>(sizeof salt);
    ::close(fd);
    if (!ok) return {};
    char hex[2 * sizeof salt + 1] = {};
    for (std::size_t i = 0; i < sizeof salt; ++i) std::snprintf(hex + 2 * i, 3, "%02x", salt[i]);
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec) + ":" + hex;
}

struct Remembered {
    std::string identity;
    PageCheck check;
    bool named = false;  // written by a copy under this name, so it holds what the name says
};
const std::string kNamedMark = ":named";
using Checks = std::map<std::string, Remembered>;  // by the copy's file name

Checks readChecks(const fs::path& folder) {
    Checks out;
    std::FILE* f = std::fopen((folder / kChecksFile).c_str(), "re");
    if (!f) return out;
    char name[256], identity[160];
    int state = 0;
    unsigned page = 0, held = 0, pages = 0;
    while (std::fscanf(f, "%255s %159s %d %u %u %u", name, identity, &state, &page, &held, &pages) == 6)
        // A file that could not be read is read again next time.
        if (state >= 0 && state < static_cast<int>(PageCheck::State::NotRead)) {
            std::string id = identity;
            const bool named = id.size() > kNamedMark.size() && id.ends_with(kNamedMark);
            if (named) id.resize(id.size() - kNamedMark.size());
            out[name] = {id, PageCheck{static_cast<PageCheck::State>(state), page, held, pages, 0}, named};
        }
    std::fclose(f);
    return out;
}

void writeChecks(const fs::path& folder, const Checks& checks) {
    std::string text;
    for (const auto& [name, r] : checks)
        text += name + " " + r.identity + (r.named ? kNamedMark : std::string()) + " " + std::to_string(static_cast<int>(r.check.state)) + " " + std::to_string(r.check.page) + " " +
                std::to_string(r.check.held) + " " + std::to_string(r.check.pages) + "\n";
    const fs::path partial = folder / (std::string(kChecksFile) + ".partial-" + std::to_string(::getpid()));
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    std::error_code ec;
    if (ok) fs::rename(partial, folder / kChecksFile, ec);
    if (!ok || ec) fs::remove(partial, ec);
}

// A copy just written whole: every page was checked as it was copied.
void rememberWhole(const fs::path& copy) {
    const std::string identity = identityOf(copy);
    if (identity.empty()) return;
    Checks checks = readChecks(copy.parent_path());
    checks[copy.filename().string()] = {identity, PageCheck{}, true};
    std::error_code ec;
    std::erase_if(checks, [&](const auto& c) { return !fs::exists(copy.parent_path() / c.first, ec); });
    writeChecks(copy.parent_path(), checks);
}

bool writtenAsNamed(const fs::path& copy, const std::string& salt) {
    if (salt.size() != PageKeys::kSaltSize) return false;
    const Checks checks = readChecks(copy.parent_path());
    const auto it = checks.find(copy.filename().string());
    if (it == checks.end() || !it->second.named || !it->second.check.whole()) return false;
    const std::string identity = identityOf(copy);
    char hex[2 * PageKeys::kSaltSize + 1] = {};
    for (std::size_t i = 0; i < salt.size(); ++i) std::snprintf(hex + 2 * i, 3, "%02x", static_cast<unsigned char>(salt[i]));
    return !identity.empty() && identity == it->second.identity && identity.ends_with(std::string(":") + hex);
}

}  // namespace

void checkCopies(std::vector<Listed>& copies, const std::string& key, int threads) {
    if (copies.empty()) return;
    const fs::path folder = copies.front().copy.file.parent_path();
    Checks checks = readChecks(folder);
    std::vector<std::string> identities(copies.size());
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        identities[i] = identityOf(copies[i].copy.file);
        const auto it = checks.find(copies[i].copy.file.filename().string());
        if (!identities[i].empty() && it != checks.end() && it->second.identity == identities[i] && copies[i].copy.file.parent_path() == folder)
            copies[i].pages = it->second.check;
        else todo.push_back(i);
    }
    if (!todo.empty()) {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int n = std::max(1, std::min<int>(threads > 0 ? threads : cores, static_cast<int>(todo.size())));
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int i = 0; i < n; ++i)
            workers.emplace_back([&] {
                for (std::size_t at; (at = next++) < todo.size();)
                    copies[todo[at]].pages = checkFilePages(copies[todo[at]].copy.file, key);
            });
        for (auto& w : workers) w.join();
    }
    // Remembered for the files as they stand, when unchanged while checked; the copies gone are forgotten.
    Checks now;
    bool changed = checks.size() != copies.size();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const std::string name = copies[i].copy.file.filename().string();
        if (copies[i].copy.file.parent_path() != folder || identities[i].empty() || identityOf(copies[i].copy.file) != identities[i]) {
            changed = true;
            continue;
        }
        const auto was = checks.find(name);
        now[name] = {identities[i], *copies[i].pages, was != checks.end() && was->second.named && was->second.identity == identities[i]};
        const auto it = checks.find(name);
        changed = changed || it == checks.end() || it->second.identity != identities[i];
    }
    if (changed && !realFolderProblem(folder)) writeChecks(folder, now);
}

namespace {
// The record of the copies' checks is read, changed and written again by one check at a time.
std::mutex checksLock;
}  // namespace

PageCheck checkCopy(const fs::path& copy, const std::string& key) {
    const fs::path folder = copy.parent_path();
    const std::string name = copy.filename().string();
    const std::string identity = identityOf(copy);
    if (!identity.empty()) {
        std::lock_guard<std::mutex> hold(checksLock);
        const Checks checks = readChecks(folder);
        if (const auto it = checks.find(name); it != checks.end() && it->second.identity == identity) return it->second.check;
    }
    const PageCheck pages = checkFilePages(copy, key);
    // Remembered for the file as it stands, when unchanged while checked.
    if (identity.empty() || pages.state == PageCheck::State::NotRead || identityOf(copy) != identity || realFolderProblem(folder))
        return pages;
    std::lock_guard<std::mutex> hold(checksLock);
    Checks checks = readChecks(folder);
    Remembered& r = checks[name];
    r = {identity, pages, r.named && r.identity == identity};
    writeChecks(folder, checks);
    return pages;
}

std::string sizeText(std::uintmax_t bytes) {
    return FixedText(static_cast<double>(bytes) / (1024.0 * 1024.0), 1) + " MB";
}

}  // namespace vt::months

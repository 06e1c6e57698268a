#include "core/db/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "core/db/diskerrors.h"
#include "core/db/filewatch.h"
#include "core/db/pagecheck.h"
#include "core/db/sqltext.h"
#include "core/natural.h"
#include "core/db/recordset.h"
#include "core/db/rowscan.h"
#include "core/errors.h"

namespace vt {

namespace {

using namespace diskcalls;

constexpr std::size_t kStatementCacheSize = 256;

// Deleting a whole table in one step would pass by the update hook, so the change notice would
// miss it: every DELETE goes row by row (SQLite's documented way is to answer IGNORE here). A DROP
// asks for DELETE on the schema table and on the table it drops, and IGNORE there would silently
// skip the DROP: those keep OK. `dropping` is the connection's table named by the DROP being
// compiled.
int authorize(void* self, int action, const char* name, const char* column, const char* database, const char*) {
    auto& a = *static_cast<Database::Authorizer*>(self);
    if (a.observer && (action == SQLITE_READ || action == SQLITE_UPDATE || action == SQLITE_INSERT || action == SQLITE_DELETE))
        a.observer(action, name, column);
    std::string& drop = a.dropping;
    switch (action) {
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_VIEW:
        case SQLITE_DROP_TEMP_VIEW: drop = name ? name : ""; return SQLITE_OK;
        case SQLITE_DELETE:
            if (!name || std::strncmp(name, "sqlite_", 7) == 0) return SQLITE_OK;
            if (!drop.empty() && iequals(name, drop)) {
                drop.clear();
                return SQLITE_OK;
            }
            // A temporary table's rows are nobody's news (rowChanged passes them over): emptied
            // at once, not row by row.
            if (database && std::strcmp(database, "temp") == 0) return SQLITE_OK;
            return SQLITE_IGNORE;
        default: return SQLITE_OK;
    }
}

// The first bytes of a database file that is not encrypted.
constexpr char kPlainHeader[] = "SQLite format 3";

std::string readBytes(const std::string& path, std::uintmax_t offset, std::size_t count) {
    std::string out = diskcalls::readBytesBeside(path, offset, count);
    if (out.size() != count) return {};
    return out;
}

// Whether the file's first bytes look like an encrypted page (about half the bytes above 127)
// rather than text or another kind of file.
bool looksEncrypted(const std::string& path) {
    const std::string head = readBytes(path, 0, 1024);
    if (head.size() < 1024) return false;
    const auto high = std::count_if(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return high * 4 >= static_cast<long>(head.size());
}

// Whether a page of an encrypted file carries the check the key makes: so a file that does not
// open is told to fit the key (damage) or not (a wrong password) page by page. The keys are made
// once, on first use (see PageKeys).
class KeyCheck {
public:
    KeyCheck(std::string path, std::string key) : path_(std::move(path)), key_(std::move(key)) {}
    bool pageFits(int pageSize, unsigned pgno) {
        if (!derived_) {
            derived_ = true;
            // A raw key (a kept copy's, or a connection opened to mend) names its keys itself.
            keys_ = PageKeys::fromRaw(key_);
            if (!keys_) keys_ = PageKeys::forFile(path_, key_);
        }
        if (!keys_) return false;
        const std::string page =
            readBytes(path_, static_cast<std::uintmax_t>(pageSize) * (pgno - 1), static_cast<std::size_t>(pageSize));
        if (page.size() != static_cast<std::size_t>(pageSize)) return false;
        return keys_->pageFits(reinterpret_cast<const unsigned char*>(page.data()), pageSize, pgno);
    }

private:
    std::string path_, key_;
    bool derived_ = false;
    std::shared_ptr<const PageKeys> keys_;
};

// Why an encrypted file whose first page fits the key with neither page size cannot be opened:
// damage where the file itself shows it, else a key that does not fit.
VtError firstPageUnreadable(const std::string& path, KeyCheck& keys, const std::string& reason) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::string file = "The database '" + path + "'";
    if (!ec && size == 0)
        return VtError(err::NotADatabase, kDatabaseSource, file + " is empty: it holds no game database.");
    // An encrypted page never holds one byte over and over: a first page wiped blank is damage.
    const std::string head = readBytes(path, 0, static_cast<std::size_t>(Database::kOldPageSize));
    if (!head.empty() && head.find_first_not_of(head[0]) == std::string::npos)
        return VtError(err::Damaged, kDatabaseSource,
                       file + " is damaged: its first page has been wiped blank. Restore it from a backup copy.");
    if (readBytes(path, 0, sizeof kPlainHeader) == std::string(kPlainHeader, sizeof kPlainHeader))
        return VtError(err::NotADatabase, kDatabaseSource,
                       file + " is not a game database: it is a plain database file, not encrypted with the database password "
                              "(as the report database, Report.mdb, is).");
    for (int pageSize : {Database::kPageSize, Database::kOldPageSize})
        if (!ec && size >= 2u * static_cast<unsigned>(pageSize) && keys.pageFits(pageSize, 2))
            return VtError(err::Damaged, kDatabaseSource,
                           file + " is damaged: its first page cannot be read, while its other pages read with this "
                                  "installation's key. Restore it from a backup copy.");
    return VtError(err::NotADatabase, kDatabaseSource,
                   "'" + path + "' is not a game database or its database password does not fit" + reason + ".");
}

// How long a connection waits for another's lock, and who hears that it waits.
int busyTimeoutMs = Database::kBusyTimeoutMs;
Database::WaitNotice waitNotice = nullptr;
constexpr int kNoticeAfterMs = 200;

struct BusyWait {
    std::string path;
    std::chrono::steady_clock::time_point since;
    int limitMs = 0;
    bool told = false;
    std::chrono::steady_clock::time_point gaveUp;
};

// A wait that begins again this soon after one gave up is the same one: SQLite asks again from
// a count of 0 within one statement (preparing it against a write-ahead log held exclusively).
constexpr auto kSameWait = std::chrono::milliseconds(50);

// Waits out another connection's lock up to the timeout, saying once that it waits.
int onBusy(void* data, int count) {
    auto& w = *static_cast<BusyWait*>(data);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        if (now - w.gaveUp < kSameWait) return 0;
        w.since = now;
        w.told = false;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - w.since).count();
    if (waited >= w.limitMs) {
        w.gaveUp = now;
        return 0;
    }
    if (!w.told && waited >= kNoticeAfterMs && waitNotice) {
        w.told = true;
        waitNotice("Waiting for another copy of the program or another program to release the database \"" + w.path +
                   "\" (up to " + std::to_string((w.limitMs + 999) / 1000) + " s)...");
    }
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int step = kSteps[std::min<std::size_t>(static_cast<std::size_t>(count), std::size(kSteps) - 1)];
    sqlite3_sleep(static_cast<int>(std::min<long long>(step, w.limitMs - waited)));
    return 1;
}

}  // namespace

void Database::setWaitNotice(WaitNotice notice) { waitNotice = notice; }
void Database::setDefaultBusyTimeout(int milliseconds) { busyTimeoutMs = milliseconds; }
int Database::defaultBusyTimeout() { return busyTimeoutMs; }

ColumnKind columnKindOf(const char* declaredType) {
    if (!declaredType) return ColumnKind::Any;
    std::string t = toLower(declaredType);
    if (t.find("bool") != std::string::npos || t.find("yesno") != std::string::npos) return ColumnKind::Bool;
    if (t.find("date") != std::string::npos || t.find("time") != std::string::npos) return ColumnKind::Date;
    if (t.find("int") != std::string::npos) return ColumnKind::Integer;
    if (t.find("real") != std::string::npos || t.find("floa") != std::string::npos ||
        t.find("doub") != std::string::npos)
        return ColumnKind::Real;
    if (t.find("text") != std::string::npos || t.find("char") != std::string::npos ||
        t.find("clob") != std::string::npos)
        return ColumnKind::Text;
    return ColumnKind::Any;
}

const ColumnInfo* TableInfo::find(std::string_view column) const {
    for (const auto& c : columns)
        if (iequals(c.name, column)) return &c;
    return nullptr;
}

std::shared_ptr<Database> Database::open(const std::string& path, const std::optional<std::string>& key,
                                         bool create) {
    return openFile(path, key, create, false);
}

std::shared_ptr<Database> Database::openToMend(const std::string& path, const std::string& key) {
    return openFile(path, key, false, true);
}

void Database::startLibrary() {
    // SQLite's count of memory in use takes a lock on every allocation; nothing reads it.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
}

std::shared_ptr<Database> Database::openFile(const std::string& path, const std::optional<std::string>& key, bool create,
                                             bool damagedToMend) {
    startLibrary();
    static const bool watching = (watchSystemCalls(), true);
    (void)watching;
    takeFailedCall();
    std::shared_ptr<Database> db(new Database());
    db->path_ = path;
    db->key_ = key;
    if (!create && !std::filesystem::exists(path))
        throw VtError(err::CannotOpen, kDatabaseSource, "Could not find file '" + path + "'.");
    // A connection is used by one thread at a time (the program has one), so it needs no lock of
    // its own around every call.
    // A new file is its owner's alone from the first byte (SQLite gives its journal the file's
    // mode): the game and its settings are nobody else's to read.
    if (create && path != ":memory:" && !std::filesystem::exists(path)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db->db_, flags, nullptr);
    if (rc == SQLITE_OK) db->countOpen();
    if (rc != SQLITE_OK) {
        const int sys = db->db_ ? systemErrorOf(db->db_, sqlite3_extended_errcode(db->db_)) : 0;
        if (db->db_ && (create || failedToOpen(sys)))
            if (auto c = machineCondition(sqlite3_extended_errcode(db->db_), sys, path)) throw *c;
        std::string msg = db->db_ ? sqlite3_errmsg(db->db_) : "cannot open";
        if (sys) msg += std::string(": ") + systemErrorText(sys);
        throw VtError(err::CannotOpen, kDatabaseSource, "Could not open file '" + path + "' (" + msg + ").");
    }
    // SQLite opens a file it cannot open to write read-only instead, and says nothing. A file that
    // may not be written stays open to be read (the first write is refused, naming the right); a
    // disk that failed is said at once, and so is a refused right for a connection opened to mend.
    if (const int refused = takeFailedCall(); refused && path != ":memory:" && sqlite3_db_readonly(db->db_, "main") == 1) {
        db->readOnlyError_ = refused;
        if (failedToOpen(refused) || damagedToMend)
            if (auto c = machineCondition(SQLITE_CANTOPEN, refused, path)) throw *c;
    }
    const bool keyed = key && !key->empty();
    if (keyed) {
        rc = sqlite3_key(db->db_, key->data(), static_cast<int>(key->size()));
        if (rc != SQLITE_OK) db->raise(rc);
        // The key reads the file's salt, and a salt the disk failed to read is made up: the key
        // would then fit no page, and a whole file be called damaged.
        if (const int failed = takeFailedCall(); failed && path != ":memory:")
            if (auto c = machineCondition(SQLITE_IOERR_READ, failed, path)) throw *c;
        sqlite3_exec(db->db_, ("PRAGMA cipher_page_size = " + std::to_string(kPageSize)).c_str(), nullptr, nullptr, nullptr);
    }
    // Another copy of the program may be reading or saving: wait for it rather than fail at once.
    db->setBusyTimeout(busyTimeoutMs);
    auto exec = [&](const char* sql) { return sqlite3_exec(db->db_, sql, nullptr, nullptr, nullptr); };
    auto busy = [](int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; };
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    // An encrypted file is a whole number of pages: anything else was cut short or overwritten.
    if (keyed && !create && !sizeError && size % kOldPageSize != 0 && looksEncrypted(path))
        throw VtError(err::Damaged, kDatabaseSource,
                      "The database '" + path + "' is damaged: it was cut short or overwritten, since its " +
                          std::to_string(size) + " bytes are not a whole number of pages. Restore it from a backup copy.");
    // Touching the schema proves the key (or its absence) fits the file. When it fails and the
    // first page carries the key's check, the key fits and a later page is what fails (a file cut
    // short, a damaged page). A locked file is waited for once, never again with other pages.
    std::optional<KeyCheck> keys;
    if (keyed) keys.emplace(path, *key);
    rc = exec("SELECT count(*) FROM sqlite_master");
    // A file with a write-ahead log is read through the log's index beside it: a folder where
    // that cannot be made is named as such, not the file's pages.
    const int sys = rc == SQLITE_OK ? 0 : systemErrorOf(db->db_, sqlite3_extended_errcode(db->db_));
    if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY)
        if (auto c = machineCondition(sqlite3_extended_errcode(db->db_), sys, path)) throw *c;
    // So is a disk that fails or is full (the log's index cannot grow on a full disk): the
    // machine's condition, not the file's pages. A read past the end of the file is the file's.
    if ((rc & 0xff) == SQLITE_FULL ||
        ((rc & 0xff) == SQLITE_IOERR && sqlite3_extended_errcode(db->db_) != SQLITE_IOERR_SHORT_READ && sys != 0))
        if (auto c = machineCondition(sqlite3_extended_errcode(db->db_), sys, path)) throw *c;
    // A read the disk failed (SQLCipher gives one of the first page as no database) is the disk's,
    // not the pages'.
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
        if (auto c = machineCondition(sqlite3_extended_errcode(db->db_), sys, path); c && c->number() == err::CannotOpen) throw *c;
    bool firstPageFits = rc != SQLITE_OK && !busy(rc) && keyed && !create && keys->pageFits(kPageSize, 1);
    // A file made before pages grew keeps its small pages; the key is tried on them too.
    if (rc != SQLITE_OK && !busy(rc) && !firstPageFits && keyed && !create) {
        exec(("PRAGMA cipher_page_size = " + std::to_string(kOldPageSize)).c_str());
        rc = exec("SELECT count(*) FROM sqlite_master");
        firstPageFits = rc != SQLITE_OK && !busy(rc) && keys->pageFits(kOldPageSize, 1);
    }
    const std::string reason = rc == SQLITE_OK ? "" : std::string(" (") + sqlite3_errmsg(db->db_) + ")";
    if (busy(rc))
        throw VtError::condition(err::Locked, kDatabaseSource,
                                 "The database '" + path + "' is in use by another program, which keeps it locked" + reason + ".");
    if (rc != SQLITE_OK && firstPageFits && !damagedToMend)
        throw VtError(err::Damaged, kDatabaseSource,
                      "The database '" + path + "' is damaged: some of its pages cannot be read" + reason +
                          ". Restore it from a backup copy.");
    if (rc != SQLITE_OK && firstPageFits) rc = SQLITE_OK;  // to be mended: the key fits
    // The first page alone reading, without its check (a plain file opened without a key).
    if (rc != SQLITE_OK && !keyed && exec("PRAGMA schema_version") == SQLITE_OK)
        throw VtError(err::Damaged, kDatabaseSource,
                      "The database '" + path + "' is damaged: some of its pages cannot be read" + reason + ".");
    if (rc != SQLITE_OK && keyed && !create) throw firstPageUnreadable(path, *keys, reason);
    if (rc != SQLITE_OK)
        throw VtError(err::NotADatabase, kDatabaseSource,
                      "'" + path + "' is not a game database or its database password does not fit" + reason + ".");
    db->generation_ = db->storedGeneration();
    sqlite3_exec(db->db_, "PRAGMA foreign_keys = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db->db_, ("PRAGMA cache_size = -" + std::to_string(cacheKiBFor(path))).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db->db_, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    // Of a file with a write-ahead log (see useWriteAheadLog): the pages go into the file at
    // kCheckpointPages, and a log grown larger (a month, a restore) is cut back when it starts
    // over. Nothing to a file with a rollback journal.
    sqlite3_exec(db->db_, ("PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db->db_, ("PRAGMA journal_size_limit = " + std::to_string(kCheckpointPages * kPageSize)).c_str(), nullptr, nullptr,
                 nullptr);
    // Lists of names order their numbers by value ("ORDER BY Name COLLATE NATURALSORT").
    sqlite3_create_collation_v2(
        db->db_, kNaturalCollation, SQLITE_UTF8, nullptr,
        [](void*, int na, const void* a, int nb, const void* b) {
            return naturalCompare({static_cast<const char*>(a), static_cast<size_t>(na)},
                                  {static_cast<const char*>(b), static_cast<size_t>(nb)});
        },
        nullptr);
    rowscan::addTo(db->db_);
    sqlite3_update_hook(db->db_, &Database::rowChanged, db.get());
    sqlite3_set_authorizer(db->db_, &authorize, &db->authorizer_);
    db->opened_ = true;
    return db;
}

Database::~Database() {
    // The mark and this connection's checkpoint are not written into a file that is no longer the
    // game. SQLite's own close still empties the old log into the old file and removes it, which
    // the new file would otherwise read as its own.
    const bool replaced = replacedUnderIt();
    if (onClose_ && db_ && depth_ == 0 && !replaced) {
        try {
            onClose_(*this);
        } catch (...) {
            // Closing goes on; the file is simply not marked.
        }
    }
    clearStatementCache();
    // The log's pages into the file, as far as no other connection's reading holds them back; the
    // last connection to close empties the log and removes it.
    const bool indexFailed = diskcalls::takeIndexFailure(db_);
    if (db_ && opened_ && depth_ == 0 && !replaced && !indexFailed && writesAhead()) sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // A file changed in place is still the path's: the last connection's close would put the old
    // log into it. The log is emptied first (that checkpoint then reads no frame and writes
    // nothing) and removed with its index after, so the next open reads the file as the other
    // program left it.
    const char* file = db_ ? sqlite3_db_filename(db_, "main") : nullptr;
    const std::string name = file && *file ? file : path_;
    const bool inPlace = replaced && fileId_ && diskcalls::fileIdOf(name) == fileId_ && filewatch::connections(*fileId_) == 1;
    // The library here cannot be told to skip the close's checkpoint: a log that cannot be
    // emptied is left to it, which is all a destructor can do.
    if (inPlace && ::truncate((name + "-wal").c_str(), 0) != 0) {
    }
    if (db_) sqlite3_close_v2(db_);
    countClosed();
    if (inPlace) {
        std::error_code ec;
        std::filesystem::remove(name + "-wal", ec);
        std::filesystem::remove(name + "-shm", ec);
    }
}

void Database::useWriteAheadLog() {
    if (depth_ > 0 || writesAhead()) return;
    // A connection of another program in the rollback journal's way keeps the file so; a disk
    // that failed the switch's write or sync is told (what it wrote may not be on the disk).
    const int rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_FULL) raise(rc);
}

bool Database::writesAhead() {
    sqlite3_stmt* st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA main.journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        wal = sqlite3_strnicmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal", 4) == 0;
    sqlite3_finalize(st);
    return wal;
}

void Database::checkpoint() {
    if (depth_ > 0) throw VtError(err::InvalidArgument, kDatabaseSource, "A checkpoint is made outside a transaction.");
    if (!writesAhead()) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) raise(rc);
}

bool Database::logSettled() {
    if (depth_ > 0 || !writesAhead()) return depth_ == 0;
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_file* log = nullptr;
    sqlite3_int64 size = -1;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log) return false;
    return !log->pMethods || (log->pMethods->xFileSize(log, &size) == SQLITE_OK && size == 0);
}

std::vector<std::string> Database::sideFiles(const std::string& path) { return {path + "-wal", path + "-shm", path + "-journal"}; }

Database::StatementObserver Database::observer_ = nullptr;

void Database::setStatementObserver(StatementObserver observer) { observer_ = observer; }

void Database::setBusyTimeout(int milliseconds) {
    if (!busyWait_) busyWait_ = std::make_shared<BusyWait>();
    auto& w = *static_cast<BusyWait*>(busyWait_.get());
    w.path = path_;
    w.limitMs = milliseconds;
    sqlite3_busy_handler(db_, milliseconds > 0 ? &onBusy : nullptr, &w);
}

int Database::cacheKiBFor(const std::string& path) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return kCacheKiB;
    // The whole file and half as much again for the month's growth, never less than the floor.
    const auto wanted = bytes / 1024 + bytes / 2048;
    return static_cast<int>(std::min<std::uintmax_t>(std::max<std::uintmax_t>(wanted, kCacheKiB), kMaxCacheKiB));
}

Database::Counters Database::counters() const {
    Counters c;
    c.statements = statementsRun_;
    c.rowsChanged = sqlite3_total_changes(db_);
    int current = 0, highest = 0;
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0);
    c.pagesRead = current;
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 0);
    c.pagesWritten = current;
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_HIT, &current, &highest, 0);
    c.cacheHits = current;
    return c;
}

Database::Statement Database::prepare(std::string_view sql) {
    ++statementsRun_;
    if (orFail_) {
        if (auto it = orFailCache_.find(sql); it != orFailCache_.end()) return Statement(this, orFailCache_.extract(it), true);
        const std::string failing = withOrFail(sql);
        // Kept under the text asked for, which the next lease looks up without rewriting it.
        if (!failing.empty()) return Statement(this, compile(failing), std::string(sql), true);
    }
    return prepareAsIs(sql);
}

sqlite3_stmt* Database::compile(std::string_view sql) {
    sqlite3_stmt* st = nullptr;
    if (observer_) observer_(sql);
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raise(rc);
    }
    return st;
}

Database::Statement Database::prepareAsIs(std::string_view sql) {
    if (auto it = stmtCache_.find(sql); it != stmtCache_.end()) return Statement(this, stmtCache_.extract(it), false);
    sqlite3_stmt* st = compile(sql);
    // Schema statements run once; caching them would only keep stale plans around.
    bool cacheable = st && !changesSchema(sql);
    return Statement(this, st, cacheable ? std::string(sql) : std::string(), false);
}

Database::Statement::~Statement() {
    if (st_) db_->finishStatement(*this);
}

void Database::finishStatement(Statement& s) noexcept {
    // A reset statement holds no read lock; cleared values keep no text alive.
    sqlite3_reset(s.st_);
    sqlite3_clear_bindings(s.st_);
    StatementCache& cache = s.orFail_ ? orFailCache_ : stmtCache_;
    if (!s.node_.empty()) {
        s.node_.mapped().used = ++useClock_;
        auto back = cache.insert(std::move(s.node_));
        if (!back.inserted) sqlite3_finalize(back.node.mapped().st);  // a second lease of the text came back first
        return;
    }
    if (s.sql_.empty() || cache.count(s.sql_)) {
        sqlite3_finalize(s.st_);
        return;
    }
    if (cache.size() >= kStatementCacheSize) {
        auto oldest = cache.begin();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        sqlite3_finalize(oldest->second.st);
        cache.erase(oldest);
    }
    try {
        cache.emplace(std::move(s.sql_), Cached{s.st_, ++useClock_});
    } catch (...) {
        sqlite3_finalize(s.st_);
    }
}

void Database::clearStatementCache() {
    for (auto& [sql, c] : stmtCache_) sqlite3_finalize(c.st);
    for (auto& [sql, c] : orFailCache_) sqlite3_finalize(c.st);
    stmtCache_.clear();
    orFailCache_.clear();
    stmtFacts_.clear();
}

std::optional<bool> Database::statementFact(std::string_view sql) const {
    auto it = stmtFacts_.find(sql);
    if (it == stmtFacts_.end()) return std::nullopt;
    return it->second;
}

void Database::setStatementFact(std::string_view sql, bool value) {
    if (stmtFacts_.size() >= kStatementCacheSize) stmtFacts_.clear();
    stmtFacts_.insert_or_assign(std::string(sql), value);
}

void Database::noteStatement(sqlite3_stmt* st, std::string_view sql) {
    if (!sqlite3_stmt_readonly(st) || changesSchema(sql)) wrote_ = true;
}

void Database::raise(int rc, std::string_view context) const {
    if (db_) {
        int ext = sqlite3_extended_errcode(db_);
        diskcalls::noteIndexFailure(db_, ext);
        // A write refused by a connection SQLite opened read-only names why it could not open to write.
        const int sys = (ext & 0xff) == SQLITE_READONLY && readOnlyError_ ? readOnlyError_ : systemErrorOf(db_, ext);
        if ((ext & 0xff) == (rc & 0xff) || rc == SQLITE_ERROR)
            if (auto c = machineCondition(ext, sys, path_)) throw *c;
    } else if (auto c = machineCondition(rc, 0, path_)) {
        throw *c;
    }
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    long number = 3000 + (rc & 0xff);
    if (msg.rfind("no such table", 0) == 0) number = err::TableNotFound;
    else if (msg.rfind("no such column", 0) == 0) number = err::ItemNotFound;
    else if (msg.find("NOT NULL constraint") != std::string::npos) number = err::NullNotAllowed;
    else if (rc == SQLITE_NOTADB) number = err::NotADatabase;
    // A page of the list of tables that fails its check reaches SQLite as text it cannot parse.
    else if (msg.rfind("malformed database schema", 0) == 0) number = err::Damaged;
    if (!context.empty()) msg += " (" + std::string(context) + ")";
    throw VtError(number, kDatabaseSource, msg);
}

void bindParams(const Database& db, sqlite3_stmt* st, const Params& params, int first) {
    int n = sqlite3_bind_parameter_count(st);
    if (static_cast<int>(params.size()) + first - 1 != n)
        throw VtError(err::InvalidArgument, kDatabaseSource,
                      "Query expects " + std::to_string(n - first + 1) + " values, " +
                          std::to_string(params.size()) + " given");
    for (size_t i = 0; i < params.size(); ++i) bindValue(db, st, first + static_cast<int>(i), params[i]);
}

void bindValue(const Database& db, sqlite3_stmt* st, int idx, const Variant& v) {
    int rc = SQLITE_OK;
    switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null: rc = sqlite3_bind_null(st, idx); break;
        case Variant::Type::Integer:
        case Variant::Type::Bool: rc = sqlite3_bind_int64(st, idx, v.rawInt()); break;
        case Variant::Type::Real: rc = sqlite3_bind_double(st, idx, v.rawReal()); break;
        case Variant::Type::Text:
        case Variant::Type::Date:
            rc = sqlite3_bind_text(st, idx, v.rawText().data(), static_cast<int>(v.rawText().size()), SQLITE_TRANSIENT);
            break;
    }
    if (rc != SQLITE_OK) db.raise(rc);
}

Variant readValue(sqlite3_value* value, ColumnKind kind) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL: return Variant::null();
        case SQLITE_INTEGER: {
            auto v = static_cast<long long>(sqlite3_value_int64(value));
            if (kind == ColumnKind::Bool) return Variant(v != 0);
            if (kind == ColumnKind::Real) return Variant(static_cast<double>(v));
            return Variant(v);
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_value_double(value);
            if (kind == ColumnKind::Bool) return Variant(d != 0);
            return Variant(d);
        }
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
            std::string s(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(value)));
            if (kind == ColumnKind::Bool) return Variant(Variant(s).toBool());
            if (kind == ColumnKind::Date) return Variant::date(std::move(s));
            return Variant(std::move(s));
        }
    }
}

Variant readColumn(sqlite3_stmt* st, int i, ColumnKind kind) { return readValue(sqlite3_column_value(st, i), kind); }

std::pair<long long, long long> Database::schemaCookies() {
    auto cookie = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        long long v = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    return {cookie("PRAGMA main.schema_version"), cookie("PRAGMA temp.schema_version")};
}

void Database::schemaTouched(std::pair<long long, long long> before) {
    const auto now = schemaCookies();
    if (now.first != before.first || now.first < 0) {
        forgetSchema();
        clearStatementCache();
        return;
    }
    if (now.second == before.second && now.second >= 0) return;  // CREATE ... IF NOT EXISTS of one already there
    // Only temporary tables changed: the file's tables keep their shapes, and SQLite compiles the
    // kept statements again itself. A new temporary table hides a file's table of its name.
    stmtFacts_.clear();
    tempTableCache_.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_temp_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) tableCache_.erase(toLower(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
}

void Database::execute(std::string_view sql, const Params& params) {
    int rc = SQLITE_OK;
    const bool schema = changesSchema(sql);
    const auto cookies = schema ? schemaCookies() : std::pair<long long, long long>();
    {
        Statement s = prepare(sql);
        if (!s.get()) return;
        bindParams(*this, s.get(), params);
        noteStatement(s.get(), sql);
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) raise(rc);
    }
    if (schema) schemaTouched(cookies);
}

void Database::executeScript(std::string_view sql) {
    std::string text(sql);
    char* errmsg = nullptr;
    wrote_ = true;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &errmsg);
    forgetSchema();
    clearStatementCache();
    if (rc != SQLITE_OK) {
        if (auto c = machineCondition(sqlite3_extended_errcode(db_), systemErrorOf(db_, sqlite3_extended_errcode(db_)), path_)) {
            sqlite3_free(errmsg);
            throw *c;
        }
        std::string m = errmsg ? errmsg : "script failed";
        sqlite3_free(errmsg);
        throw VtError(3000 + (rc & 0xff), kDatabaseSource, m);
    }
}

int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }

Variant Database::scalar(std::string_view sql, const Params& params) {
    Statement s = prepare(sql);
    if (!s.get()) return Variant();
    bindParams(*this, s.get(), params);
    noteStatement(s.get(), sql);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) return readColumn(s.get(), 0, columnKindOf(sqlite3_column_decltype(s.get(), 0)));
    if (rc != SQLITE_DONE) raise(rc);
    return Variant();
}

bool Database::hasTable(std::string_view table) {
    Variant v = scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                       {Variant(table)});
    return v.toLong() > 0;
}

std::vector<std::string> Database::tableNames() {
    std::vector<std::string> names;
    Statement s = prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    if (rc != SQLITE_DONE) raise(rc);
    return names;
}

std::vector<ColumnInfo> Database::columnsOf(std::string_view table) {
    std::vector<ColumnInfo> columns;
    // Table names come from code; quoting keeps odd names intact.
    Statement s = prepare("PRAGMA table_info(" + quoteIdent(table) + ")");
    sqlite3_stmt* st = s.get();
    while (sqlite3_step(st) == SQLITE_ROW) {
        ColumnInfo c;
        c.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        c.kind = columnKindOf(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        c.notNull = sqlite3_column_int(st, 3) != 0;
        c.primaryKey = sqlite3_column_int(st, 5) != 0;
        if (sqlite3_column_type(st, 4) != SQLITE_NULL) c.defaultValue = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
        columns.push_back(std::move(c));
    }
    return columns;
}

void Database::loadTableInfos() {
    // The file's tables and the temporary ones each read once; a temporary table hides a file's
    // table of its name, so those are left to tableInfo.
    std::set<std::string> hidden;
    {
        Statement s = prepare("SELECT name FROM sqlite_temp_master WHERE type = 'table'");
        while (sqlite3_step(s.get()) == SQLITE_ROW) hidden.insert(toLower(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))));
    }
    for (const std::string& table : tableNames()) {
        std::string key = toLower(table);
        if (hidden.count(key) || tableCache_.count(key)) continue;
        TableInfo info;
        info.name = table;
        info.columns = columnsOf(table);
        if (!info.columns.empty()) tableCache_.emplace(std::move(key), std::move(info));
    }
}

const TableInfo& Database::tableInfo(std::string_view table) {
    std::string key = toLower(table);
    if (auto it = tempTableCache_.find(key); it != tempTableCache_.end()) return it->second;
    if (auto it = tableCache_.find(key); it != tableCache_.end()) return it->second;
    TableInfo info;
    info.columns = columnsOf(table);
    if (info.columns.empty())
        throw VtError(err::TableNotFound, kDatabaseSource,
                      "The database cannot find the input table '" + std::string(table) + "'.");
    Variant realName = scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                              {Variant(table)});
    info.name = realName.isEmpty() ? std::string(table) : realName.toText();
    // A temporary table (which hides a file's table of its name) is kept apart, dropped whenever
    // the temporary tables change.
    if (scalar("SELECT count(*) FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {Variant(table)}).toLongOr(0) >
        0)
        return tempTableCache_.insert_or_assign(key, std::move(info)).first->second;
    return tableCache_.emplace(key, std::move(info)).first->second;
}

void Database::compactTo(const std::string& target, const std::optional<std::string>& key) {
    if (std::filesystem::exists(target))
        throw VtError(err::CannotOpen, kDatabaseSource, "The file '" + target + "' already exists.");
    if (depth_ > 0)
        throw VtError(err::InvalidArgument, kDatabaseSource, "A database cannot be compacted inside a transaction.");
    // An attached file takes this connection's open flags, which may not allow creating it.
    {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        if (fd < 0) {
            int e = errno;
            if (auto c = machineCondition(SQLITE_CANTOPEN, e, target)) throw *c;
            throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the file '" + target + "'.");
        }
    }
    clearStatementCache();
    try {
        execute("ATTACH DATABASE ? AS vt_compact KEY ?", {Variant(target), Variant(key.value_or(""))});
        // The copy is written with the page size of new files, whatever the source has.
        if (key && !key->empty()) execute("PRAGMA vt_compact.cipher_page_size = " + std::to_string(kPageSize));
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
        throw;
    }
    try {
        Variant ignored = scalar("SELECT sqlcipher_export('vt_compact')");
        (void)ignored;
        execute("DETACH DATABASE vt_compact");
    } catch (...) {
        sqlite3_exec(db_, "DETACH DATABASE vt_compact", nullptr, nullptr, nullptr);
        std::error_code ec;
        std::filesystem::remove(target, ec);
        throw;
    }
}

void Database::rowChanged(void* self, int, const char* database, const char* table, long long rowid) {
    auto* db = static_cast<Database*>(self);
    if (std::strcmp(database, "main") != 0) return;  // temporary tables and attached copies
    if (!db->lastWrites_ || std::strcmp(table, db->lastWritten_.c_str()) != 0) {
        db->lastWrites_ = &db->rowWrites_[table];  // map nodes stay where they are
        db->lastWritten_ = table;
    }
    ++*db->lastWrites_;
    if (db->depth_ > 0) {
        db->uncommitted_.add(table, rowid);
    } else {
        // A statement outside a transaction stores itself.
        Changes one;
        one.add(table, rowid);
        noteCommitted(one);
    }
}

void Database::ended(bool stored) {
    if (stored && !uncommitted_.empty()) noteCommitted(uncommitted_);
    uncommitted_.clear();
}

void Database::begin(Begin mode) {
    if (depth_ == 0) commitInDoubt_ = false;
    if (depth_ == 0) {
        if (mode == Begin::Immediate && replacedUnderIt()) refuseReplaced();
        if (mode == Begin::Immediate) {
            int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            // A file that cannot be written still reads: its writes fail as they come.
            if ((rc & 0xff) == SQLITE_READONLY) rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) raise(rc);
        } else {
            execute("BEGIN");
        }
        mode_ = mode;
        uncommitted_.clear();
        wrote_ = false;
        changesAtBegin_ = sqlite3_total_changes(db_);
    } else {
        execute("SAVEPOINT vt_sp" + std::to_string(depth_));
    }
    ++depth_;
}

void Database::commit() {
    if (depth_ <= 0) return;
    if (depth_ > 1) {
        execute("RELEASE vt_sp" + std::to_string(depth_ - 1));
        --depth_;
        return;
    }
    refuseIfRestored();
    if (hasWritten() && replacedUnderIt()) refuseReplaced();
    int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failedCommit(rc);
    depth_ = 0;
    wrote_ = false;
    ended(true);
}

long long Database::storedGeneration() {
    sqlite3_stmt* st = nullptr;
    long long g = 0;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) g = sqlite3_column_int64(st, 0), rc = SQLITE_OK;
    sqlite3_finalize(st);
    // A header the disk failed to give holds no generation 0: the file was not read.
    if (rc != SQLITE_OK && rc != SQLITE_DONE) raise(rc);
    return g;
}

void Database::forgetSchema() {
    tableCache_.clear();
    schemaNotes_.clear();
    tempTableCache_.clear();
}

void Database::transactionDropped() {
    depth_ = 0;
    wrote_ = false;
    ended(false);
    forgetSchema();
}

void Database::refuseIfRestored() {
    if (!hasWritten() || storedGeneration() == generation_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    transactionDropped();
    throw VtError::condition(err::SaveFailed, kDatabaseSource, kRestoredElsewhere);
}

void Database::markRestored() {
    if (depth_ > 0) throw VtError(err::InvalidArgument, kDatabaseSource, "A restore is marked outside a transaction.");
    // Negative, so that a game file never passes for a kept copy (whose header holds its place
    // in the order of the copies, a positive number), and never the number it had.
    const long long before = storedGeneration();
    long long next = before;
    std::random_device rd;
    while (next == before || next == generation_) next = -1 - static_cast<long long>(rd() % 2147483647u);
    const int rc = sqlite3_exec(db_, ("PRAGMA application_id = " + std::to_string(next)).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raise(rc);
    generation_ = storedGeneration();
}

void Database::reconnect() {
    if (depth_ > 0) throw VtError(err::InvalidArgument, kDatabaseSource, "A connection is opened again outside a transaction.");
    const bool log = writesAhead();
    clearStatementCache();
    forgetSchema();
    // A statement still open would keep the connection, and the log's index with it.
    if (sqlite3_next_stmt(db_, nullptr))
        throw VtError(err::InvalidArgument, kDatabaseSource, "A connection is opened again while a statement of it is in use.");
    (void)diskcalls::takeIndexFailure(db_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    countClosed();
    opened_ = false;
    std::shared_ptr<Database> fresh;
    try {
        fresh = openFile(path_, key_, false, false);
    } catch (...) {
        // Left a connection that refuses as the file does, never a null one.
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            countOpen();
            if (key_ && !key_->empty()) sqlite3_key(db_, key_->data(), static_cast<int>(key_->size()));
        }
        throw;
    }
    db_ = std::exchange(fresh->db_, nullptr);
    fileId_ = std::exchange(fresh->fileId_, std::nullopt);
    fresh->opened_ = false;
    opened_ = true;
    generation_ = fresh->generation_;
    sqlite3_update_hook(db_, &Database::rowChanged, this);
    sqlite3_set_authorizer(db_, &authorize, &authorizer_);
    if (busyWait_) setBusyTimeout(static_cast<BusyWait*>(busyWait_.get())->limitMs);
    if (log) useWriteAheadLog();
}

void Database::failedCommit(int rc) {
    const int ext = sqlite3_extended_errcode(db_);
    const int sys = (ext & 0xff) == SQLITE_READONLY && readOnlyError_ ? readOnlyError_ : systemErrorOf(db_, ext);
    const std::string msg = sqlite3_errmsg(db_);
    // SQLite keeps the transaction open after a COMMIT that could not get its lock: end it, so the
    // next action starts cleanly and other readers are not locked out.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    transactionDropped();
    // A commit whose log write or sync failed may have left its pages in the log past what the
    // log's index counts: unseen now, yet read back by the next open after a crash. The log is
    // emptied, so the file is known as it stood; where it cannot be, the change is in doubt.
    commitInDoubt_ = false;
    const int primary = (ext ? ext : rc) & 0xff;
    if ((primary == SQLITE_IOERR || primary == SQLITE_FULL) && !logSettled()) {
        commitInDoubt_ = true;
        throw VtError::condition(primary == SQLITE_FULL ? err::DiskFull : err::SaveFailed, kDatabaseSource,
                                 "The disk failed while the changes to " + quotedPath(path_) + " were saved (" +
                                     (sys ? systemErrorText(sys) : msg) + "), so " + kInDoubt +
                                     ": which, is known once the game is opened again. Check the disk, then open the game and "
                                     "look at it before going on.")
            .withSystemError(sys);
    }
    if (auto c = machineCondition(ext ? ext : rc, sys, path_)) throw *c;
    throw VtError::condition(err::SaveFailed, kDatabaseSource,
                             "The changes to " + quotedPath(path_) + " could not be saved (" + msg +
                                 "), so nothing of them was stored.");
}

long long Database::rowWrites(std::string_view table) const {
    long long n = 0;
    for (const auto& [name, count] : rowWrites_)
        if (iequals(name, table)) n += count;
    return n;
}

bool Database::hasWritten() const {
    return depth_ > 0 && (wrote_ || sqlite3_total_changes(db_) != changesAtBegin_);
}

int Database::pause() {
    if (depth_ == 0) return 0;
    const int depth = depth_;
    const bool written = hasWritten();
    if (written) {
        refuseIfRestored();
        int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) failedCommit(rc);
    } else {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    depth_ = 0;
    wrote_ = false;
    ended(written);
    return depth;
}

void Database::resume(int depth) {
    if (depth <= 0 || depth_ != 0) return;
    begin(mode_);
    while (depth_ < depth) begin();
}

void Database::rollback() {
    if (depth_ <= 0) return;
    // The cookies only grow inside a transaction: equal after the rollback, it undid no schema.
    const auto cookies = schemaCookies();
    --depth_;
    if (depth_ == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ended(false);
    } else {
        std::string sp = "vt_sp" + std::to_string(depth_);
        sqlite3_exec(db_, ("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str(), nullptr, nullptr, nullptr);
    }
    if (depth_ == 0) wrote_ = false;
    schemaTouched(cookies);
}

Transaction::~Transaction() {
    if (!done_) db_->rollback();
}

void Transaction::commit() {
    if (done_) return;
    done_ = true;
    db_->commit();
}

}  // namespace vt

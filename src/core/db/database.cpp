#include "core/db/database.h"
#include "core/db/keepalive.h"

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
#include "core/heldfigures.h"
#include "core/errors.h"

namespace vt {

namespace {

using namespace diskcalls;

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
    // Another copy's month may hold the lock for minutes: a window waiting on it stays painted.
    keepalive::within();
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int step = kSteps[std::min<std::size_t>(static_cast<std::size_t>(count), std::size(kSteps) - 1)];
    sqlite3_sleep(static_cast<int>(std::min<long long>(step, w.limitMs - waited)));
    return 1;
}

}  // namespace

void Database::setWaitNotice(WaitNotice notice) { waitNotice = notice; }
void Database::setDefaultBusyTimeout(int milliseconds) { busyTimeoutMs = milliseconds; }
int Database::defaultBusyTimeout() { return busyTimeoutMs; }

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
    static const bool watching = (watchSystemCalls(), keepalive::waitForSQLiteSyncs(), true);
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
    addHeldFunction(db->db_);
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

}  // namespace vt

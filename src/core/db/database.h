#pragma once
// A game or report database file: one SQLCipher connection. Keyed files are opened with the
// installation's database password; the report database is plain.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/changes.h"
#include "core/db/diskerrors.h"
#include "core/db/variant.h"
#include "core/errors.h"

struct sqlite3;
struct sqlite3_stmt;
typedef struct Mem sqlite3_value;  // as the library declares it

namespace vt {

class Recordset;

// How a column's declared type makes the layer convert values.
enum class ColumnKind { Any, Integer, Real, Text, Bool, Date };
ColumnKind columnKindOf(const char* declaredType);

struct ColumnInfo {
    std::string name;
    ColumnKind kind = ColumnKind::Any;
    bool notNull = false;
    bool primaryKey = false;
    std::optional<std::string> defaultValue;  // the declared default, as SQL text
};

struct TableInfo {
    std::string name;
    std::vector<ColumnInfo> columns;
    const ColumnInfo* find(std::string_view column) const;  // case-insensitive
};

enum class RecordsetType { Dynaset, Snapshot };

class Database {
public:
    // Opens an existing file (create=false) or creates it. A key opens/creates an encrypted file;
    // a wrong key or a file that is no database raises error 3343 naming the file.
    static std::shared_ptr<Database> open(const std::string& path, const std::optional<std::string>& key,
                                          bool create = false);
    // Opens an encrypted file whose first page fits `key` although later pages fail their check,
    // so that a kept copy can be written over it; anything else is refused as open() refuses it.
    static std::shared_ptr<Database> openToMend(const std::string& path, const std::string& key);
    // Sets the library up as the program uses it; to be called before any other call into it
    // (the first call starts it, and a setting made after that is refused). Once is enough.
    static void startLibrary();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& path() const { return path_; }
    // Why SQLite opened the file only to be read though it was asked to write (an errno), 0 when it did not.
    int readOnlyError() const { return readOnlyError_; }

    // One statement with bound values.
    void execute(std::string_view sql, const Params& params = {});
    // Several statements without values (schema scripts).
    void executeScript(std::string_view sql);
    int64_t lastInsertId() const;
    int changes() const;

    Recordset openRecordset(std::string_view sql, const Params& params = {},
                            RecordsetType type = RecordsetType::Dynaset);

    // The first column of the first row, or Empty when there is no row.
    Variant scalar(std::string_view sql, const Params& params = {});

    bool hasTable(std::string_view table);
    const TableInfo& tableInfo(std::string_view table);  // raises 3078 when missing
    std::vector<std::string> tableNames();
    // Reads the shape of every table of the file in one statement into the cache tableInfo serves
    // from: a reader of the whole schema otherwise pays three statements a table.
    void loadTableInfos();

    // Writes a compacted copy into a new file, keyed with `key` (plain when none).
    void compactTo(const std::string& target, const std::optional<std::string>& key);

    // The game file keeps a write-ahead log beside it ("-wal", with its index "-shm"): a commit
    // appends its pages to the log and syncs that once; the pages go into the file itself at
    // checkpoints. The file stays so once switched; every later connection to it, in any
    // program, uses the log. A file that cannot be switched now (another connection to it in the
    // rollback journal's way) keeps that journal. Outside a transaction.
    void useWriteAheadLog();
    bool writesAhead();
    // Puts every page of the log into the file and empties the log, so that the file alone is the
    // whole game: before the file is taken or replaced whole. Waits out other connections up to
    // the busy timeout, then raises a condition (Locked). Nothing in the rollback journal's way;
    // outside a transaction.
    void checkpoint();
    // A commit whose sync failed leaves its pages in the log past what the log's index counts:
    // unseen now, yet read back by the next open after a crash. Empties the log (as checkpoint)
    // so the file is known as it stood; false when the log may still hold them. Outside a
    // transaction; true without a log.
    bool logSettled();
    // Whether the last commit that failed left the change in doubt: the disk failed and the log
    // could not be emptied, so the game may be as it stood or changed (kInDoubt says so).
    bool commitInDoubt() const { return commitInDoubt_; }
    static constexpr const char* kInDoubt = "the game may be as it stood or changed";
    // The log's pages go into the file once it holds this many (32 MiB at 4 KiB pages): an impulse
    // at ten times the bench campaign writes some 1,400, a checkpoint costs two syncs.
    static constexpr int kCheckpointPages = 8192;
    // A second connection to the same file, opened with the same key (for a checkpoint while this
    // one is inside a transaction, where SQLite makes none).
    std::shared_ptr<Database> openAgain() const { return open(path_, key_); }
    // The files SQLite keeps beside a database: its log, the log's index, its rollback journal.
    static std::vector<std::string> sideFiles(const std::string& path);

    // Nested transactions: the outermost begins/commits, inner ones are savepoints. A COMMIT that
    // fails (another connection still reading, a full disk) rolls the whole transaction back, leaves
    // the connection with no transaction and raises a plain condition saying the save did not
    // happen and why.
    //
    // An Immediate transaction takes the write lock when it begins, waiting out another
    // connection's lock for the busy timeout. A Deferred one that has read cannot wait for the
    // write lock later: SQLite refuses at once rather than risk a deadlock. Actions begin
    // Immediate; on a file that cannot be written at all they begin Deferred, so reading works.
    enum class Begin { Deferred, Immediate };
    void begin(Begin mode = Begin::Deferred);
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    // Whether the open transaction has changed anything (rows or schema).
    bool hasWritten() const;
    // How many rows of `table` (of the file, not a temporary one; the name compares without regard
    // to case) this connection has inserted, updated or deleted since it opened, rolled back or
    // not: two equal counts mean that no row of it changed through this connection between them.
    long long rowWrites(std::string_view table) const;
    // Ends the open transaction so that no lock is held, and gives the depth to resume with: a
    // transaction that wrote nothing is simply ended; one that wrote is committed. 0 when none.
    int pause();
    // Starts a transaction again at `depth` (savepoints included, as the paused one began) after
    // pause().
    void resume(int depth);

    // Pages of keyed files: new files get kPageSize; files made with kOldPageSize still open.
    // Every connection keeps up to kCacheKiB of decrypted pages, enough for a large campaign's
    // working set, and its temporary tables in memory.
    static constexpr int kPageSize = 4096;
    static constexpr int kOldPageSize = 1024;
    // kCacheKiB is the floor: a larger file gets its size and half again, up to kMaxCacheKiB.
    static constexpr int kCacheKiB = 128 * 1024;
    static constexpr int kMaxCacheKiB = 1024 * 1024;
    static int cacheKiBFor(const std::string& path);

    // What the connection has done since it opened: statements handed out, rows changed, pages
    // read from the file, written and found in the cache (benchmarks compare them across a change).
    struct Counters {
        long long statements = 0, rowsChanged = 0, pagesRead = 0, pagesWritten = 0, cacheHits = 0;
    };
    Counters counters() const;

    // Told of every table and column a statement reads or writes as it is prepared (SQLite's
    // authorizer codes: SQLITE_READ, SQLITE_UPDATE, SQLITE_INSERT, SQLITE_DELETE), for a
    // benchmark that sets a run beside the least it must touch; none by default. A statement
    // the connection prepared before is not prepared again, so set it on a fresh connection.
    using AccessObserver = std::function<void(int action, const char* table, const char* column)>;
    void setAccessObserver(AccessObserver observer) { authorizer_.observer = std::move(observer); }
    // What the authorizer keeps: the table a DROP is removing, and the observer.
    struct Authorizer {
        std::string dropping;
        AccessObserver observer;
    };

    // What closing writes (the mark of setOnClose, the log's pages into the file) done now, where a
    // disk that fails it is told: raises its condition. The connection is closed by its destructor.
    void finishWrites();
    // Kept until the connection has closed (a hold on the game against other programs).
    void keepWhileOpen(std::shared_ptr<void> held) { held_ = std::move(held); }

    // Run once as the connection closes with no transaction open (a crash never runs it).
    void setOnClose(std::function<void(Database&)> onClose) { onClose_ = std::move(onClose); }

    // How long a statement waits for another connection's lock before giving up. New connections
    // wait defaultBusyTimeout() (kBusyTimeoutMs unless a test sets less).
    void setBusyTimeout(int milliseconds);
    static constexpr int kBusyTimeoutMs = 5000;
    static void setDefaultBusyTimeout(int milliseconds);
    static int defaultBusyTimeout();
    // Told once a wait for another connection's lock has lasted a moment ("Waiting for ..."), so a
    // window can say why nothing happens; none by default.
    using WaitNotice = void (*)(const std::string& text);
    static void setWaitNotice(WaitNotice notice);

    // Which generation of the file this connection works on: a restore of an earlier copy into
    // the file moves it on (markRestored), and a save of a connection opened before is refused
    // (a plain condition naming the restore), so nothing is written into the restored game from
    // what was read of the game before it. Kept in the file's header (application_id): no table.
    long long generation() const { return generation_; }
    // After this connection has put another copy's pages into the file: a new generation, this
    // connection's own. Outside a transaction.
    void markRestored();
    // Closes the connection and opens the file again, as open() does, into this same object:
    // after pages were written into the file past SQLite (a damaged game mended from a copy), so
    // that nothing this connection or the log's index beside the file remembers of the file
    // before (its length above all) is written back over it. The last connection closing takes
    // the index with it. Outside a transaction, with no statement of it in use.
    void reconnect();
    // The path names another file than the one this connection opened, or none: another program
    // replaced or removed the game under it. Nothing is saved into such a connection (a save is
    // refused with kReplacedUnderIt) and closing it writes nothing back.
    bool replacedUnderIt() const;
    static constexpr const char* kReplacedUnderIt =
        "was replaced or removed by another program after it was opened here, so this change was not saved. Open the game "
        "again (Game, Select Database) and go on with the file as it is now.";
    // Another connection has restored a copy into the file since this one opened it.
    bool restoredElsewhere() { return storedGeneration() != generation_; }
    static constexpr const char* kRestoredElsewhere =
        "The game was restored to an earlier month (by another copy of the program or by vtdb restore) after it was "
        "opened here, so this change was not saved. Open the game again (Game, Select Database) and go on with the "
        "restored game.";

    sqlite3* handle() const { return db_; }

    // Raises the database's last error as a VtError.
    [[noreturn]] void raise(int rc, std::string_view context = {}) const;

private:
    static std::shared_ptr<Database> openFile(const std::string& path, const std::optional<std::string>& key, bool create,
                                              bool damagedToMend);
    struct Cached {
        sqlite3_stmt* st;
        unsigned long long used;
    };
    using StatementCache = std::map<std::string, Cached, std::less<>>;

public:
    // Compiled statements are kept per SQL text and reused; a lease hands one out reset and with
    // its values cleared, and gives it back on destruction. Schema changes and close drop them.
    class Statement {
    public:
        Statement(Statement&& o) noexcept
            : db_(o.db_), st_(o.st_), node_(std::move(o.node_)), sql_(std::move(o.sql_)), orFail_(o.orFail_) {
            o.st_ = nullptr;
        }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();
        sqlite3_stmt* get() const { return st_; }

    private:
        friend class Database;
        Statement(Database* db, sqlite3_stmt* st, std::string sql, bool orFail)
            : db_(db), st_(st), sql_(std::move(sql)), orFail_(orFail) {}
        // Taken out of the cache whole, so that giving it back allocates nothing.
        Statement(Database* db, StatementCache::node_type node, bool orFail)
            : db_(db), st_(node.mapped().st), node_(std::move(node)), orFail_(orFail) {}
        Database* db_;
        sqlite3_stmt* st_;
        StatementCache::node_type node_;
        std::string sql_;  // of a new one; both empty: not cached, finalized on return
        bool orFail_ = false;
    };
    Statement prepare(std::string_view sql);
    // Inside a transaction that is rolled back whole when any statement of it fails (the month's
    // run), a failing UPDATE or INSERT need not undo its own rows: while on, they are prepared as
    // OR FAIL, which needs no statement journal (SQLCipher encrypts every page written to it).
    // Only for such a transaction: a statement that fails leaves its earlier rows in place.
    void setOrFail(bool on) { orFail_ = on; }
    bool orFail() const { return orFail_; }
    // Called with the text of every statement compiled on any connection (tests collect them to
    // check their plans); none by default.
    using StatementObserver = void (*)(std::string_view sql);
    static void setStatementObserver(StatementObserver observer);
    void clearStatementCache();
    // A fact about a query's compiled program (whether a recordset over it is read-only), kept
    // and dropped with the compiled statements.
    std::optional<bool> statementFact(std::string_view sql) const;
    void setStatementFact(std::string_view sql, bool value);
    std::size_t cachedStatementCount() const { return stmtCache_.size() + orFailCache_.size(); }
    // Something worked out from the file's schema under a name of its maker's (the removal rules,
    // say), kept until that schema changes; empty when there is none. Temporary tables come and go
    // without dropping it: a maker whose note a temporary table could change checks that itself.
    std::shared_ptr<const void> schemaNote(std::string_view name) const {
        const auto it = schemaNotes_.find(name);
        return it == schemaNotes_.end() ? nullptr : it->second;
    }
    void setSchemaNote(std::string name, std::shared_ptr<const void> note) { schemaNotes_[std::move(name)] = std::move(note); }

private:
    Database() = default;
    static StatementObserver observer_;
    std::function<void(Database&)> onClose_;
    Statement prepareAsIs(std::string_view sql);
    sqlite3_stmt* compile(std::string_view sql);
    bool orFail_ = false;
    long long statementsRun_ = 0;
    std::shared_ptr<void> busyWait_;  // the busy handler's state
    void finishStatement(Statement& s) noexcept;
    void noteStatement(sqlite3_stmt* st, std::string_view sql);
    // The schema cookies of the file and of the temporary tables.
    std::pair<long long, long long> schemaCookies();
    // After a statement that may have changed the schema: drops what it made stale (see execute).
    void schemaTouched(std::pair<long long, long long> before);
    [[noreturn]] void failedCommit(int rc);
    // Forgets the tables' shapes and the schema's notes, read again when next asked for.
    void forgetSchema();
    // After a ROLLBACK of the whole transaction that run did not ask for: no transaction is open,
    // nothing it wrote is kept or announced, and the schema is read again.
    void transactionDropped();
    // The end of the outermost transaction: what it changed is announced (core/changes.h) when
    // it was stored, and forgotten when it was not.
    void ended(bool stored);
    static void rowChanged(void* self, int op, const char* database, const char* table, long long rowid);
    // The rows one statement outside the month inserted or updated, up to kCheckedRows (more: a
    // copy or a generation of the program's own, not checked), so that a figure its arithmetic made
    // infinite is refused as a bound one is (refuseUnheldFigure).
    static constexpr std::size_t kCheckedRows = 256;
    bool checkingRows_ = false;
    bool tooManyRows_ = false;
    std::vector<std::pair<std::string, long long>> checkedRows_;
    void refuseUnheldRows();
    // Whether a writing statement works a stored figure out (arithmetic, a function, a query)
    // rather than storing bound values alone, which bindValue has checked; kept by its text.
    bool worksFiguresOut(std::string_view sql);
    std::map<std::string, bool, std::less<>> worksFiguresOut_;
    // The reads of refuseUnheldRows, by table: apart from the statements the program asks for.
    std::map<std::string, sqlite3_stmt*, std::less<>> rowReads_;
    sqlite3* db_ = nullptr;
    Begin mode_ = Begin::Deferred;
    Changes uncommitted_;
    // The counts of rowWrites, by the table's name as the update hook gives it, and the last
    // table counted (the hook names one table for a run of hundreds of thousands of rows).
    std::map<std::string, long long, std::less<>> rowWrites_;
    std::string lastWritten_;
    long long* lastWrites_ = nullptr;
    const char* mainName_ = nullptr;  // the library's name of the main file, as the update hook gives it
    Authorizer authorizer_;
    std::string path_;
    std::optional<std::string> key_;
    int readOnlyError_ = 0;
    bool commitInDoubt_ = false;
    std::shared_ptr<void> held_;
    std::optional<diskcalls::FileId> fileId_;  // the file as opened, while counted in diskcalls' connections
    void countOpen();
    void countClosed();
    [[noreturn]] void refuseReplaced();
    bool opened_ = false;  // the file read as a database: a connection refused before touches it no more
    int depth_ = 0;
    bool wrote_ = false;
    long long generation_ = 0;
    long long storedGeneration();
    // Before a transaction that wrote is stored: refused when the file was restored meanwhile.
    void refuseIfRestored();
    long long changesAtBegin_ = 0;
    std::vector<ColumnInfo> columnsOf(std::string_view table);
    std::map<std::string, TableInfo, std::less<>> tableCache_;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> schemaNotes_;
    std::map<std::string, TableInfo, std::less<>> tempTableCache_;
    StatementCache stmtCache_;
    // While OR FAIL is on: by the text asked for, compiled with OR FAIL (see setOrFail).
    StatementCache orFailCache_;
    std::map<std::string, bool, std::less<>> stmtFacts_;
    unsigned long long useClock_ = 0;
};

// Binds values to a prepared statement, 1-based from `first`.
void bindParams(const Database& db, sqlite3_stmt* st, const Params& params, int first = 1);
// Refuses (error 6, naming the table and column where the statement's text says them) a figure that
// is infinite or no number bound at `idx` where the statement stores it: no column holds one, and a
// command that misses its own check fails before anything is stored.
void refuseUnheldFigure(sqlite3_stmt* st, int idx, double v);
// Binds one value at 1-based place `idx` (a figure refused as above).
void bindValue(const Database& db, sqlite3_stmt* st, int idx, const Variant& v);
// Reads column i of the current row, converted by kind.
Variant readColumn(sqlite3_stmt* st, int i, ColumnKind kind);
// The same of a value the library hands over.
Variant readValue(sqlite3_value* value, ColumnKind kind);

// RAII transaction: rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db, Database::Begin mode = Database::Begin::Deferred) : db_(&db) {
        db_->begin(mode);
    }
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database* db_;
    bool done_ = false;
};

// For an action that any failing statement rolls back whole (the month, the impulse): while it
// lives, and only inside a transaction, the connection's updates and inserts are OR FAIL (see
// Database::setOrFail). Outside a transaction they undo their own rows as usual.
class OrFailWhileInTransaction {
public:
    explicit OrFailWhileInTransaction(Database* db) : db_(db && db->transactionDepth() > 0 ? db : nullptr) {
        if (!db_) return;
        before_ = db_->orFail();
        db_->setOrFail(true);
    }
    ~OrFailWhileInTransaction() {
        if (db_) db_->setOrFail(before_);
    }
    OrFailWhileInTransaction(const OrFailWhileInTransaction&) = delete;
    OrFailWhileInTransaction& operator=(const OrFailWhileInTransaction&) = delete;

private:
    Database* db_;
    bool before_ = false;
};

}  // namespace vt

// A connection's transactions: begun, committed (refused into a game restored or replaced under
// it, and told when the disk failed), rolled back, paused and resumed.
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
}  // namespace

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

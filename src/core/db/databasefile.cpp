#include "core/db/database.h"

// What a connection knows of the file it opened: whether the path still names it, and what
// closing writes, done where a failing disk can be told.
#include <sqlite3.h>

#include <utility>

#include "core/db/filewatch.h"
#include "core/errors.h"

namespace vt {

void Database::finishWrites() {
    if (!db_ || depth_ > 0 || replacedUnderIt()) return;
    // Neither a file this user may not write nor another program's reading is the disk's failure.
    const auto told = [](const VtError& e) { return e.isCondition() && e.number() != err::NoWriteAccess && e.number() != err::Locked; };
    std::optional<VtError> failed;
    if (auto onClose = std::exchange(onClose_, nullptr)) {
        try {
            onClose(*this);
        } catch (const VtError& e) {
            if (told(e)) failed = e;
        }
    }
    if (opened_ && writesAhead()) {
        try {
            checkpoint();
        } catch (const VtError& e) {
            if (told(e) && !failed) failed = e;
        }
    }
    if (failed)
        throw VtError::condition(failed->number(), kDatabaseSource,
                                 "The game was closed, but the disk did not confirm that it stored all of it (" + diskCause(*failed) +
                                     "). Check the disk, then check the game (vtdb check) before going on.");
}

void Database::countOpen() {
    const char* file = sqlite3_db_filename(db_, "main");
    if (file && *file) fileId_ = diskcalls::fileIdOf(file);
    if (fileId_) diskcalls::connectionOpened(*fileId_);
    if (fileId_) filewatch::opened(*fileId_, file);
}

void Database::countClosed() {
    if (fileId_) filewatch::closed(*fileId_);
    if (fileId_) diskcalls::connectionClosed(*std::exchange(fileId_, std::nullopt));
}

bool Database::replacedUnderIt() const {
    if (!fileId_ || !db_) return false;
    const char* file = sqlite3_db_filename(db_, "main");
    const auto now = diskcalls::fileIdOf(file ? file : path_);
    return !now || *now != *fileId_ || filewatch::changedInPlace(*fileId_, file ? file : path_);
}

void Database::refuseReplaced() {
    if (depth_ > 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        transactionDropped();
    }
    const char* file = sqlite3_db_filename(db_, "main");
    const bool inPlace = fileId_ && diskcalls::fileIdOf(file ? file : path_) == fileId_;
    throw VtError::condition(err::SaveFailed, kDatabaseSource,
                             "The database '" + path_ + "' " + (inPlace ? filewatch::kChangedInPlace : kReplacedUnderIt));
}

}  // namespace vt

#pragma once
// What the disk said. The system calls SQLite makes are watched, so that the first that failed is
// the cause told: SQLite tries a file it cannot open for writing again read-only and keeps the
// second try's error. `machineCondition` turns a failure into the message a referee reads.
#include <cstddef>
#include <optional>
#include <string>

#include "core/errors.h"

struct sqlite3;

namespace vt {

// What a failed write or commit means for the user, in words naming the file, its folder or its
// disk; nullopt when `rc` is a fault of the program rather than of the machine.
std::optional<VtError> machineCondition(int rc, int systemErrno, const std::string& path);
// The system's error behind the extended code `ext` of the last failure on `db`: SQLite's own
// where it kept one that fits, else that of its last call to the system that failed. Taken once.
int systemErrorOf(sqlite3* db, int ext);

// What the disk said of a failure, for a message about work that stands: the system's error, not
// the failure's own words ("... not saved").
std::string diskCause(const VtError& e);

// The database layer's own use: the watching, and the words of the messages.
namespace diskcalls {

// A file's name in quotes, and the folder holding it, as the messages name them.
inline std::string quotedPath(const std::string& path) { return "\"" + path + "\""; }
std::string folderOf(const std::string& path);
// Syncs a folder's entries, so that a file made or renamed into it is there after a power cut:
// the error, 0 when done. `outsideStatements`: called in no statement (not from SQLite), so a
// window kept alive meanwhile takes its events (see core/db/keepalive.h).
int syncFolder(const std::string& folder, bool outsideStatements = false);

// Starts watching SQLite's system calls; once a process is enough.
void watchSystemCalls();
// The error of the last system call SQLite made on this thread that failed (0 for none); taken,
// so the next asks afresh.
int takeFailedCall();
// Whether an open that failed with `e` failed for the disk rather than for a right or a file
// that is not there.
bool failedToOpen(int e);

// A file's identity on its disk (device and inode): what a path names now, or none when it names
// nothing.
struct FileId {
    unsigned long long device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
    auto operator<=>(const FileId&) const = default;
};
std::optional<FileId> fileIdOf(const std::string& path);
std::optional<FileId> fileIdOf(int fd);
// The connections of this process open on each file. The POSIX locks SQLite takes belong to the
// process, and closing any descriptor of the file drops them all while SQLite still counts them
// held: another program could then write under an open game. A descriptor this process opened
// on such a file itself is closed with closeBeside, which keeps it open until the last connection
// to the file has closed; openBeside lends one kept so (read-only, shared: read it with pread), else
// opens the file to be read.
void connectionOpened(const FileId& id);
void connectionClosed(const FileId& id);
int openBeside(const std::string& path);
void closeBeside(int fd);
// Up to `count` bytes of `path` from `offset`, read through a descriptor closed as above (fewer
// where the file ends; empty when it cannot be opened).
std::string readBytesBeside(const std::string& path, unsigned long long offset, std::size_t count);
// The connections whose log's index the disk failed to open or grow (`ext` the extended code of
// a failure on `db`): SQLite's checkpoint on one reads an index it never mapped, and crashes.
// Taken as the connection closes.
void noteIndexFailure(const sqlite3* db, int ext);
bool takeIndexFailure(const sqlite3* db);

}  // namespace diskcalls

}  // namespace vt

#pragma once
// What the disk said. The system calls SQLite makes are watched, so that the first that failed is
// the cause told: SQLite tries a file it cannot open for writing again read-only and keeps the
// second try's error. `machineCondition` turns a failure into the message a referee reads.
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

// The database layer's own use: the watching, and the words of the messages.
namespace diskcalls {

// A file's name in quotes, and the folder holding it, as the messages name them.
inline std::string quotedPath(const std::string& path) { return "\"" + path + "\""; }
std::string folderOf(const std::string& path);

// Starts watching SQLite's system calls; once a process is enough.
void watchSystemCalls();
// The error of the last system call SQLite made on this thread that failed (0 for none); taken,
// so the next asks afresh.
int takeFailedCall();
// Whether an open that failed with `e` failed for the disk rather than for a right or a file
// that is not there.
bool failedToOpen(int e);

}  // namespace diskcalls

}  // namespace vt

#pragma once
// What the disk said. The system calls SQLite makes are watched, so that the first that failed is
// the cause told: SQLite tries a file it cannot open for writing again read-only and keeps the
// second try's error. `machineCondition` and `systemErrorOf` (database.h) turn them into the
// messages a referee reads.
#include <string>

namespace vt {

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

}  // namespace vt

#pragma once
// Whether a database file open here was changed in place by another program (a copy put over it
// by hand, a program that ignores the game's hold): the same file, other pages than SQLite
// wrote. SQLite, with a write-ahead log, never looks: its cache and its log would go on over the
// new pages, and its next write or checkpoint would mix the two. Every legitimate writer (this
// process, another copy of the program) writes through the log, so a change of the file that
// neither the log nor this process's own writes explain is another program's: its first page is
// then no page of the log.
#include <cstddef>
#include <string>

#include "core/db/diskerrors.h"

namespace vt::filewatch {

// The file as this process finds it when a connection opens it; forgotten once the last closes.
void opened(const diskcalls::FileId& id, const std::string& path);
void closed(const diskcalls::FileId& id);
// How many connections of this process have the file open.
int connections(const diskcalls::FileId& id);
// Changed in place since this process last wrote it or found it unchanged; once found, it stays
// so until every connection to it has closed.
bool changedInPlace(const diskcalls::FileId& id, const std::string& path);
// A write of this process through SQLite (to any file, `at` -1 where not told): the file it
// wrote is then as this process left it, so only what others write after is a change.
void wrote(int fd, const void* bytes, std::size_t count, long long at);
// The writes noted so far taken into the stamps: called before a lock on a file is taken or let
// go and before a descriptor is closed, so no other writer comes between a write and its stamp.
void settle();

inline constexpr const char* kChangedInPlace =
    "was changed by another program after it was opened here (another file was copied over it), so this change was not "
    "saved. Open the game again (Game, Select Database) and go on with the file as it is now.";

}  // namespace vt::filewatch

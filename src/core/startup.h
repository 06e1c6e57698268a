#pragma once
// Finding and opening the two databases of the working folder, choosing another game database
// and compacting one. The windows that drive these live in core/ui.
#include <chrono>
#include <optional>
#include <string>

#include "core/errors.h"

namespace vt {

// How many pages opening the game database reads for damage: after a clean close, and after a
// close that was not (on an idle machine about 100 and 250 ms, so the whole start-up stays within
// half a second). Pages, not time: a loaded machine checks as much, only slower.
inline constexpr unsigned kStartupPageCheck = 8192;
inline constexpr unsigned kUncleanStartupPageCheck = 20480;

inline const char* kReportFile = "Report.mdb";
inline const char* kDefaultGameFile = "Veltrane.mdb";
inline const char* kReportNotFoundPrompt = "Report.mdb not found. Please enter path of VT Install directory";
inline const char* kNoGameSelected =
    "No Game selected. Please select or create a game. If you do not it is very likely that VT will suffer errors";
inline const char* kGameDatabaseFilter = "Veltrane Database (Veltrane.mdb)";
inline const char* kCompactReady =
    "Ready to compact database. Please wait for compact confirmation message before using any other VT function. "
    "Compacting may take up to a minute";
inline const char* kCompactComplete =
    "Database compacting complete. New database is called VeltraneCompact.mdb. Close down Veltrane Assistant. "
    "Back up your existing Veltrane.mdb then rename VeltraneCompact.mdb to Veltrane.mdb. and restart Veltrane "
    "Assistant";

// Makes `folder` the working folder. Returns the problem in words, or nullopt when done.
std::optional<std::string> changeWorkingFolder(const std::string& folder);

// Opens "Report.mdb" of the working folder as the report database (no password).
void openReportDatabase();
// EnvVar.MainDataPath, or "Veltrane.mdb" when EnvVar has no row.
std::string gameDatabasePath();
// Opens the game database at `path` with the installation's key and checks that it carries the
// tables, columns and rules rows the program needs. On success it becomes the game database and
// the result is nullopt; otherwise the game database is left closed and the result is one text
// naming the file and what is wrong.
std::optional<std::string> openGameDatabase(const std::string& path);

// What start-up says of a game file with damaged pages; `reason` is " (what failed)" or empty.
std::string damagedGameText(const std::string& path, const std::string& reason);
// The library's own words at the end of a database error ("... (database disk image is
// malformed)."), " (...)", or empty.
std::string libraryReason(const VtError& e);
// Both, as start-up does: the report database, then the game database its EnvVar names. The
// result is the one problem found, in words.
std::optional<std::string> openDatabases();

// Stores `path` as EnvVar.MainDataPath (adding the row when there is none).
void storeGameDatabasePath(const std::string& path);

// The compacted copy's name: the last four characters of `path` replaced by "Compact.mdb".
std::string compactTargetFor(const std::string& path);
// Closes the game database, writes the compacted copy of `source` keyed like it, and opens the
// working databases again. Returns nullopt on success or the failure in words (the copy is then
// not left behind half-written); the working databases are reopened in both cases.
std::optional<std::string> compactGameDatabase(const std::string& source);

}  // namespace vt

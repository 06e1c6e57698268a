#pragma once
// Making and checking game and report databases from the schema and rules data that ship with
// the program.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class Database;

// Parses RFC-4180 CSV text into rows of fields.
std::vector<std::vector<std::string>> parseCsv(std::string_view text);

// Writes a new game database (schema and rules data) keyed with `key`. Refuses an existing file.
void createGameDatabase(const std::string& path, const std::string& key);
// Writes a new plain report database. Refuses an existing file.
void createReportDatabase(const std::string& path);

// Loads every rules table from the shipped data into `db` (its rules tables must be empty).
void loadRulesData(Database& db);

// Reads every page of `db` (PRAGMA quick_check); raises err::Damaged naming the file when a page
// is damaged. With a budget, the tables and indexes read whole (free pages are not) until that
// many pages are read, starting at one picked at random.
void checkPages(Database& db, std::optional<unsigned> pageBudget = std::nullopt);

// A database still being filled by a run that makes a whole game (a campaign) carries this mark
// until the run has finished; a run that stopped leaves it, and the check below reports it.
void markUnfinished(Database& db, bool unfinished);

// Everything a game database lacks compared with the shipped schema and rules data: missing
// tables, columns and named rules rows, one line each. Empty when the database is complete. With
// `readPages`, a file with damaged pages raises err::Damaged first.
// Creates the tables added since an older file was made, so it opens as a complete game.
void addNewTables(Database& db);
std::vector<std::string> checkGameDatabase(Database& db, bool readPages = true);

// The file records whether the program has it open: reading every page at start-up is needed
// only when the last connection that marked it did not close cleanly.
bool wasClosedCleanly(Database& db);
// Marks the file in use until this connection closes; closing marks it closed again.
void markInUseUntilClosed(Database& db);

// The kept months' line (see core/keptmonths.h): the place of the copy the game was last taken to
// before a stored month, or restored from, kept in the file's header beside the marks above (0:
// none, or a place beyond kMostKeptMonthsLine, which is taken as not known).
inline constexpr long long kMostKeptMonthsLine = 0x7FFF;
long long keptMonthsLine(Database& db);
// The statement that sets it to `place`, the marks left as they are.
std::string keptMonthsLineStatement(Database& db, long long place);

}  // namespace vt

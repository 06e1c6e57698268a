#pragma once
// A game's net change between two files, table by table and by row number, and the statements
// that write it as row values: what the month's and the impulse's floors apply in one commit.
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vt {
class Database;
}

namespace vt::bench {

// A prepared statement of the raw library, finalized when it goes.
struct Raw {
    sqlite3_stmt* s = nullptr;
    Raw(sqlite3* db, const std::string& sql);
    ~Raw();
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    bool step();
};

void rawExec(sqlite3* db, const std::string& sql);
std::string quoted(const std::string& name);
// A text as an SQL literal.
std::string literal(const std::string& text);

// A table's net change: its rows added, changed (with the columns that changed) and removed.
struct TableChange {
    std::string table;
    std::vector<std::string> columns;
    std::set<size_t> changedColumns;
    long added = 0, changed = 0, removed = 0;
};

// The net change of every table from `before` to `after`, by row number; with `write` the rows go
// into the keyed tables new_T, upd_T and gone_T of the plain file attached to `before` as d.
std::vector<TableChange> netChanges(sqlite3* before, sqlite3* after, bool write);

// The net changes from the game `beforeFile` (opened with `key`) to `after`'s, written into the
// plain file `diffFile`.
std::vector<TableChange> writeNetChanges(const std::string& beforeFile, const std::string& key, sqlite3* after,
                                         const std::filesystem::path& diffFile);

// The net changes held in d applied set-based, one statement a table and kind of change: the
// removals first, then the changes (every changed column of a row set at once, as a row value),
// then the additions (so a changed key never meets its old holder), each OR FAIL as the month's own
// statements; the triggers were dropped before, as their effects are in the changes.
std::vector<std::string> changeStatements(const std::vector<TableChange>& changes);

// The floors' file carries no triggers: their effects are in the net changes.
void dropTriggers(Database& db);

// The sum that touches every value of `table`'s columns inside the engine, "(c1 IS NULL) + (c2 IS
// NULL) + ...", each column after `prefix` (an alias and a dot, or nothing), and how many columns
// it names; a table without columns reads its row numbers.
std::string everyValueOf(sqlite3* db, const std::string& table, int* columns = nullptr, const std::string& prefix = "");

}  // namespace vt::bench

#include "netchanges.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "core/db/database.h"
#include "core/db/pagecheck.h"

namespace vt::bench {

Raw::Raw(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql);
}

Raw::~Raw() { sqlite3_finalize(s); }

bool Raw::step() {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
    return false;
}

void rawExec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text + " in " + sql);
    }
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string literal(const std::string& text) {
    std::string out = "'";
    for (char ch : text) out += ch == '\'' ? std::string("''") : std::string(1, ch);
    return out + "'";
}

namespace {

bool sameValue(sqlite3_stmt* a, sqlite3_stmt* b, int i) {
    const int t = sqlite3_column_type(a, i);
    if (t != sqlite3_column_type(b, i)) return false;
    switch (t) {
        case SQLITE_NULL: return true;
        case SQLITE_INTEGER: return sqlite3_column_int64(a, i) == sqlite3_column_int64(b, i);
        case SQLITE_FLOAT: return sqlite3_column_double(a, i) == sqlite3_column_double(b, i);
        default: {
            const int n = sqlite3_column_bytes(a, i);
            // An empty value's blob is a null pointer, which memcmp may not be given even for 0 bytes.
            return n == sqlite3_column_bytes(b, i) &&
                   (n == 0 || std::memcmp(sqlite3_column_blob(a, i), sqlite3_column_blob(b, i), n) == 0);
        }
    }
}

}  // namespace

std::vector<TableChange> netChanges(sqlite3* before, sqlite3* after, bool write) {
    std::vector<TableChange> out;
    std::vector<std::string> tables;
    for (Raw q(after, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"); q.step();)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
    for (const std::string& t : tables) {
        TableChange c;
        c.table = t;
        for (Raw q(after, "PRAGMA table_info(" + quoted(t) + ")"); q.step();)
            c.columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1)));
        const int n = static_cast<int>(c.columns.size());
        std::string list, marks = "?";
        for (const std::string& col : c.columns) {
            list += ", " + quoted(col);
            marks += ", ?";
        }
        std::unique_ptr<Raw> putNew, putChanged, putGone;
        if (write) {
            for (const char* kind : {"new_", "upd_"})
                rawExec(before, "CREATE TABLE d." + quoted(kind + t) + " (vt_row INTEGER PRIMARY KEY" + list + ")");
            rawExec(before, "CREATE TABLE d." + quoted("gone_" + t) + " (vt_row INTEGER PRIMARY KEY)");
            putNew = std::make_unique<Raw>(before, "INSERT INTO d." + quoted("new_" + t) + " VALUES (" + marks + ")");
            putChanged = std::make_unique<Raw>(before, "INSERT INTO d." + quoted("upd_" + t) + " VALUES (" + marks + ")");
            putGone = std::make_unique<Raw>(before, "INSERT INTO d." + quoted("gone_" + t) + " VALUES (?)");
        }
        auto put = [&](Raw& into, sqlite3_stmt* from, int columns) {
            sqlite3_reset(into.s);
            for (int i = 0; i <= columns; ++i) sqlite3_bind_value(into.s, i + 1, sqlite3_column_value(from, i));
            into.step();
        };
        Raw a(before, "SELECT rowid" + list + " FROM main." + quoted(t) + " ORDER BY rowid");
        Raw b(after, "SELECT rowid" + list + " FROM main." + quoted(t) + " ORDER BY rowid");
        bool hasA = a.step(), hasB = b.step();
        while (hasA || hasB) {
            const sqlite3_int64 ra = hasA ? sqlite3_column_int64(a.s, 0) : INT64_MAX;
            const sqlite3_int64 rb = hasB ? sqlite3_column_int64(b.s, 0) : INT64_MAX;
            if (ra < rb) {
                ++c.removed;
                if (write) put(*putGone, a.s, 0);
                hasA = a.step();
            } else if (rb < ra) {
                ++c.added;
                if (write) put(*putNew, b.s, n);
                hasB = b.step();
            } else {
                bool same = true;
                for (int i = 1; i <= n; ++i)
                    if (!sameValue(a.s, b.s, i)) {
                        same = false;
                        c.changedColumns.insert(static_cast<size_t>(i - 1));
                    }
                if (!same) {
                    ++c.changed;
                    if (write) put(*putChanged, b.s, n);
                }
                hasA = a.step();
                hasB = b.step();
            }
        }
        if (c.added + c.changed + c.removed > 0) out.push_back(std::move(c));
    }
    return out;
}

std::vector<TableChange> writeNetChanges(const std::string& beforeFile, const std::string& key, sqlite3* after,
                                         const std::filesystem::path& diffFile) {
    std::filesystem::remove(diffFile);
    // The game's connections open files without creating them: the plain file first.
    sqlite3* plain = nullptr;
    sqlite3_open_v2(diffFile.string().c_str(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    rawExec(plain, "PRAGMA user_version = 1");
    sqlite3_close(plain);
    PageKeys::prepare(beforeFile, key);
    auto from = Database::open(beforeFile, key);
    rawExec(from->handle(), "ATTACH DATABASE " + literal(diffFile.string()) + " AS d KEY ''");
    rawExec(from->handle(), "BEGIN");
    std::vector<TableChange> changes = netChanges(from->handle(), after, true);
    rawExec(from->handle(), "COMMIT");
    return changes;
}

std::vector<std::string> changeStatements(const std::vector<TableChange>& changes) {
    std::vector<std::string> out;
    for (const TableChange& c : changes)
        if (c.removed) out.push_back("DELETE FROM main." + quoted(c.table) + " WHERE rowid IN (SELECT vt_row FROM d." + quoted("gone_" + c.table) + ")");
    for (const TableChange& c : changes) {
        if (!c.changed) continue;
        std::string names, values;
        for (size_t i : c.changedColumns) {
            names += (names.empty() ? "" : ", ") + quoted(c.columns[i]);
            values += (values.empty() ? "u." : ", u.") + quoted(c.columns[i]);
        }
        const std::string target = c.changedColumns.size() > 1 ? "(" + names + ")" : names;
        out.push_back("UPDATE OR FAIL main." + quoted(c.table) + " SET " + target + " = (SELECT " + values + " FROM d." +
                      quoted("upd_" + c.table) + " u WHERE u.vt_row = main." + quoted(c.table) + ".rowid) WHERE rowid IN (SELECT vt_row FROM d." +
                      quoted("upd_" + c.table) + ")");
    }
    for (const TableChange& c : changes) {
        if (!c.added) continue;
        std::string list;
        for (const std::string& col : c.columns) list += ", " + quoted(col);
        out.push_back("INSERT OR FAIL INTO main." + quoted(c.table) + " (rowid" + list + ") SELECT vt_row" + list + " FROM d." +
                      quoted("new_" + c.table) + " ORDER BY vt_row");
    }
    return out;
}

void dropTriggers(Database& db) {
    std::vector<std::string> triggers;
    for (Raw q(db.handle(), "SELECT name FROM sqlite_master WHERE type = 'trigger'"); q.step();)
        triggers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
    for (const std::string& t : triggers) db.execute("DROP TRIGGER " + quoted(t));
}

std::string everyValueOf(sqlite3* db, const std::string& table, int* columns, const std::string& prefix) {
    std::string sum;
    int n = 0;
    for (Raw q(db, "PRAGMA main.table_info(" + quoted(table) + ")"); q.step(); ++n)
        sum += (sum.empty() ? "(" : " + (") + prefix + quoted(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1))) + " IS NULL)";
    if (columns) *columns = n;
    return sum.empty() ? "(" + prefix + "rowid IS NULL)" : sum;
}

}  // namespace vt::bench

#include "core/batchinsert.h"

#include <sqlite3.h>

#include "core/shorthand.h"

namespace vt {

RowBinder& RowBinder::operator<<(int64_t v) {
    if (const int rc = sqlite3_bind_int64(st_, at_++, v); rc != SQLITE_OK) db_.raise(rc);
    return *this;
}

RowBinder& RowBinder::operator<<(double v) {
    refuseUnheldFigure(st_, at_, v);
    if (const int rc = sqlite3_bind_double(st_, at_++, v); rc != SQLITE_OK) db_.raise(rc);
    return *this;
}

RowBinder& RowBinder::operator<<(std::string_view v) {
    if (const int rc = sqlite3_bind_text(st_, at_++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); rc != SQLITE_OK) db_.raise(rc);
    return *this;
}

RowBinder& RowBinder::operator<<(const Variant& v) {
    bindValue(db_, st_, at_++, v);
    return *this;
}

RowBinder& RowBinder::null() {
    if (const int rc = sqlite3_bind_null(st_, at_++); rc != SQLITE_OK) db_.raise(rc);
    return *this;
}

struct RowBinderAccess {
    static RowBinder make(const Database& db, sqlite3_stmt* st) { return RowBinder(db, st); }
    static int filled(const RowBinder& b) { return b.at_ - 1; }
};

void insertRows(const std::string& head, size_t columns, size_t rows, const FillRow& fill) {
    if (columns == 0 || rows == 0) return;
    // SQLite binds at most 999 values to one statement.
    size_t most = 1;
    while (most * 2 * columns <= 999 && most < 256) most *= 2;
    std::string one = "(";
    for (size_t c = 0; c < columns; ++c) one += c == 0 ? "?" : ", ?";
    one += ")";
    Database& db = shorthand::db();
    size_t at = 0;
    for (size_t size = most; size >= 1; size /= 2) {
        if (rows - at < size) continue;
        std::string sql = head;
        for (size_t r = 0; r < size; ++r) sql += (r == 0 ? " " : ", ") + one;
        while (rows - at >= size) {
            Database::Statement s = db.prepare(sql);
            RowBinder out = RowBinderAccess::make(db, s.get());
            for (size_t r = 0; r < size; ++r) fill(at + r, out);
            if (RowBinderAccess::filled(out) != sqlite3_bind_parameter_count(s.get()))
                throw VtError(err::InvalidArgument, "insertRows", "A row was given a wrong number of values");
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) db.raise(rc);
            at += size;
        }
    }
}

namespace {

// Each row's `columns` values from `values`, one after another.
FillRow fromParams(const Params& values, size_t columns) {
    return [&values, columns](size_t row, RowBinder& out) {
        for (size_t c = 0; c < columns; ++c) out << values[row * columns + c];
    };
}

}  // namespace

void insertRows(const std::string& head, size_t columns, const Params& values) {
    if (columns == 0) return;
    insertRows(head, columns, values.size() / columns, fromParams(values, columns));
}

namespace {

// The keyed temporary table of `n` values a key, made once per connection and left empty.
std::string keyedTable(size_t n) {
    const std::string name = "temp.KeyedWrite" + std::to_string(n);
    std::string columns = "k INTEGER PRIMARY KEY";
    for (size_t c = 0; c < n; ++c) columns += ", v" + std::to_string(c);
    shorthand::db().execute("CREATE TEMP TABLE IF NOT EXISTS KeyedWrite" + std::to_string(n) + " (" + columns + ")");
    return name;
}

std::string rowsHead(const std::string& name, size_t n) {
    std::string head = "INSERT INTO " + name + " (k";
    for (size_t c = 0; c < n; ++c) head += ", v" + std::to_string(c);
    return head + ") VALUES";
}

// One UPDATE from the staged rows: the columns set together from one look-up of the row's key
// (row values), a null staged value keeping the column's own when `keepNulls`.
void updateFromStaged(const std::string& table, const std::string& key, const std::vector<std::string>& columns, size_t rows,
                      const FillRow& fill, bool keepNulls) {
    const size_t n = columns.size();
    if (n == 0 || rows == 0) return;
    const std::string name = keyedTable(n);
    insertRows(rowsHead(name, n), n + 1, rows, fill);
    std::string targets, staged;
    for (size_t c = 0; c < n; ++c) {
        const std::string v = "t.v" + std::to_string(c);
        targets += (c == 0 ? "" : ", ") + columns[c];
        staged += (c == 0 ? "" : ", ") + (keepNulls ? "coalesce(" + v + ", " + table + "." + columns[c] + ")" : v);
    }
    shorthand::db().execute("UPDATE " + table + " SET (" + targets + ") = (SELECT " + staged + " FROM " + name + " t WHERE t.k = " + table +
                            "." + key + ") WHERE " + key + " IN (SELECT k FROM " + name + ")");
    shorthand::db().execute("DELETE FROM " + name);
}

}  // namespace

void updateByKey(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values) {
    updateFromStaged(table, key, columns, values.size() / (columns.size() + 1), fromParams(values, columns.size() + 1), false);
}

void updateByKey(const std::string& table, const std::string& key, const std::vector<std::string>& columns, size_t rows,
                 const FillRow& fill) {
    updateFromStaged(table, key, columns, rows, fill, false);
}

long long updateEachByKey(const std::string& table, const std::string& key, const std::vector<std::string>& columns, size_t rows,
                          const FillRow& fill) {
    if (columns.empty() || rows == 0) return 0;
    std::string sets;
    for (size_t c = 0; c < columns.size(); ++c) sets += (c == 0 ? "" : ", ") + columns[c] + " = ?" + std::to_string(c + 2);
    Database& db = shorthand::db();
    Database::Statement s = db.prepare("UPDATE " + table + " SET " + sets + " WHERE " + key + " = ?1");
    const int values = sqlite3_bind_parameter_count(s.get());
    long long changed = 0;
    for (size_t r = 0; r < rows; ++r) {
        RowBinder out = RowBinderAccess::make(db, s.get());
        fill(r, out);
        if (RowBinderAccess::filled(out) != values) throw VtError(err::InvalidArgument, "updateEachByKey", "A row was given a wrong number of values");
        if (const int rc = sqlite3_step(s.get()); rc != SQLITE_DONE) db.raise(rc);
        changed += db.changes();
        sqlite3_reset(s.get());
    }
    return changed;
}

void updateByKeyKeeping(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values) {
    updateFromStaged(table, key, columns, values.size() / (columns.size() + 1), fromParams(values, columns.size() + 1), true);
}

void updateByKeyKeeping(const std::string& table, const std::string& key, const std::vector<std::string>& columns, size_t rows,
                        const FillRow& fill) {
    updateFromStaged(table, key, columns, rows, fill, true);
}

namespace {
void deleteStaged(const std::string& table, const std::string& key, size_t rows, const FillRow& fill) {
    if (rows == 0) return;
    const std::string name = keyedTable(0);
    insertRows(rowsHead(name, 0), 1, rows, fill);
    shorthand::db().execute("DELETE FROM " + table + " WHERE " + key + " IN (SELECT k FROM " + name + ")");
    shorthand::db().execute("DELETE FROM " + name);
}
}  // namespace

void deleteByKey(const std::string& table, const std::string& key, const Params& keys) {
    deleteStaged(table, key, keys.size(), fromParams(keys, 1));
}

void deleteByKey(const std::string& table, const std::string& key, const std::vector<int64_t>& keys) {
    deleteStaged(table, key, keys.size(), [&keys](size_t row, RowBinder& out) { out << keys[row]; });
}

}  // namespace vt

#include "core/batchinsert.h"

#include "core/shorthand.h"

namespace vt {

void insertRows(const std::string& head, size_t columns, const Params& values) {
    if (columns == 0) return;
    const size_t rows = values.size() / columns;
    // SQLite binds at most 999 values to one statement.
    size_t most = 1;
    while (most * 2 * columns <= 999 && most < 256) most *= 2;
    std::string one = "(";
    for (size_t c = 0; c < columns; ++c) one += c == 0 ? "?" : ", ?";
    one += ")";
    size_t at = 0;
    for (size_t size = most; size >= 1; size /= 2) {
        while (rows - at >= size) {
            std::string sql = head;
            for (size_t r = 0; r < size; ++r) sql += (r == 0 ? " " : ", ") + one;
            const auto from = values.begin() + static_cast<std::ptrdiff_t>(at * columns);
            shorthand::db().execute(sql, Params(from, from + static_cast<std::ptrdiff_t>(size * columns)));
            at += size;
        }
        if (size == 1) break;
    }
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

}  // namespace

namespace {

// One UPDATE from the staged rows: the columns set together from one look-up of the row's key
// (row values), a null staged value keeping the column's own when `keepNulls`.
void updateFromStaged(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values,
                      bool keepNulls) {
    const size_t n = columns.size();
    if (n == 0 || values.empty()) return;
    const std::string name = keyedTable(n);
    insertRows(rowsHead(name, n), n + 1, values);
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
    updateFromStaged(table, key, columns, values, false);
}

void updateByKeyKeeping(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values) {
    updateFromStaged(table, key, columns, values, true);
}

void deleteByKey(const std::string& table, const std::string& key, const Params& keys) {
    if (keys.empty()) return;
    const std::string name = keyedTable(0);
    insertRows(rowsHead(name, 0), 1, keys);
    shorthand::db().execute("DELETE FROM " + table + " WHERE " + key + " IN (SELECT k FROM " + name + ")");
    shorthand::db().execute("DELETE FROM " + name);
}

}  // namespace vt

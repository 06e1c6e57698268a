#include "supply/batchinsert.h"

#include "core/shorthand.h"

namespace vt::supply {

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

void updateByKey(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values) {
    const size_t n = columns.size();
    if (n == 0 || values.empty()) return;
    const std::string name = keyedTable(n);
    insertRows(rowsHead(name, n), n + 1, values);
    std::string sql = "UPDATE " + table + " SET ";
    for (size_t c = 0; c < n; ++c)
        sql += (c == 0 ? "" : ", ") + columns[c] + " = (SELECT t.v" + std::to_string(c) + " FROM " + name + " t WHERE t.k = " + table +
               "." + key + ")";
    shorthand::db().execute(sql + " WHERE " + key + " IN (SELECT k FROM " + name + ")");
    shorthand::db().execute("DELETE FROM " + name);
}

void deleteByKey(const std::string& table, const std::string& key, const Params& keys) {
    if (keys.empty()) return;
    const std::string name = keyedTable(0);
    insertRows(rowsHead(name, 0), 1, keys);
    shorthand::db().execute("DELETE FROM " + table + " WHERE " + key + " IN (SELECT k FROM " + name + ")");
    shorthand::db().execute("DELETE FROM " + name);
}

}  // namespace vt::supply

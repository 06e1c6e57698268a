#include "core/db/rows.h"

#include <sqlite3.h>

#include "core/db/rowscan.h"
#include "core/errors.h"

namespace vt::rows::detail {

Reader::Reader(Database& db, const std::string& sql, const Params& params) : db_(&db), st_(db.prepare(sql)) {
    bindParams(db, st_.get(), params);
}

bool Reader::next() {
    int rc = sqlite3_step(st_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) db_->raise(rc);
    return false;
}

static_assert(Reader::kInteger == SQLITE_INTEGER && Reader::kFloat == SQLITE_FLOAT && Reader::kNull == SQLITE_NULL);

sqlite3_value* Reader::columnValue(int column) const { return sqlite3_column_value(st_.get(), column); }

Variant Reader::at(int column, ColumnKind kind) const { return readValue(value(column), kind); }

bool Reader::textAt(int column, std::string& v) const {
    sqlite3_value* value = this->value(column);
    switch (sqlite3_value_type(value)) {
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
            v.assign(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(value)));
            return true;
        }
        case SQLITE_NULL: v.clear(); return true;
        default: return false;
    }
}

}  // namespace vt::rows::detail

namespace vt::rows {

std::size_t rowsAtMost(Database& db, std::string_view table) {
    constexpr int64_t kBound = int64_t{16} << 20;
    const Variant last = db.scalar("SELECT max(rowid) FROM \"" + std::string(table) + "\"");
    const int64_t n = last.isNull() || last.isEmpty() ? 0 : last.toLongLong();
    return n > 0 && n <= kBound ? static_cast<std::size_t>(n) : 0;
}

}  // namespace vt::rows

namespace vt::rows::detail {

void scanRows(Database& db, Reader& reader, const std::string& sql, const Params& params, void (*take)(void* with, sqlite3_value* const* values),
              void* with) {
    // The select as a named subquery whose columns the aggregate takes in their order; a
    // subquery read once is read in place, in the order it gives its rows.
    const int n = reader.columnCount();
    if (n == 0) return;
    std::string names;
    for (int i = 0; i < n; ++i) names += (i == 0 ? "c" : ", c") + std::to_string(i);
    Database::Statement st = db.prepare("WITH vt_scanned(" + names + ") AS (" + sql + "\n) SELECT " + rowscan::kFunction + "(" + names +
                                        ") FROM vt_scanned");
    bindParams(db, st.get(), params);
    std::exception_ptr thrown;
    const int rc = rowscan::run(st.get(), {take, with}, thrown);
    reader.readFrom(nullptr);
    if (thrown) std::rethrow_exception(thrown);
    if (rc != SQLITE_DONE) db.raise(rc);
}

int Reader::columnCount() const { return sqlite3_column_count(st_.get()); }

int Reader::columnNamed(const char* name) const {
    const int n = sqlite3_column_count(st_.get());
    for (int i = 0; i < n; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(st_.get(), i), name) == 0) return i;
    throw VtError(err::ItemNotFound, kDatabaseSource, "Item not found in this collection: '" + std::string(name) + "'.");
}

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

void missingRow(const char* table) {
    throw VtError(err::NoCurrentRecord, kDatabaseSource, std::string("No current record in ") + table + ".");
}

int32_t lastKey(Database& db) { return static_cast<int32_t>(db.lastInsertId()); }

}  // namespace vt::rows::detail

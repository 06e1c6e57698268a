#include "core/db/rows.h"

#include <sqlite3.h>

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

Variant Reader::at(int column, ColumnKind kind) const { return readColumn(st_.get(), column, kind); }

bool Reader::wholeAt(int column, int64_t& v) const {
    switch (sqlite3_column_type(st_.get(), column)) {
        case SQLITE_INTEGER: v = sqlite3_column_int64(st_.get(), column); return true;
        case SQLITE_NULL: v = 0; return true;
        default: return false;
    }
}

bool Reader::realAt(int column, double& v) const {
    switch (sqlite3_column_type(st_.get(), column)) {
        case SQLITE_INTEGER: v = static_cast<double>(sqlite3_column_int64(st_.get(), column)); return true;
        case SQLITE_FLOAT: v = sqlite3_column_double(st_.get(), column); return true;
        case SQLITE_NULL: v = 0; return true;
        default: return false;
    }
}

bool Reader::textAt(int column, std::string& v) const {
    switch (sqlite3_column_type(st_.get(), column)) {
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_.get(), column));
            v.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st_.get(), column)));
            return true;
        }
        case SQLITE_NULL: v.clear(); return true;
        default: return false;
    }
}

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

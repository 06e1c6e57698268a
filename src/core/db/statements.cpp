// A connection's statements: prepared and kept, run with bound values, their values read, the
// rows they change noted for the change notice.
#include "core/db/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

#include "core/db/diskerrors.h"
#include "core/db/filewatch.h"
#include "core/db/pagecheck.h"
#include "core/db/sqltext.h"
#include "core/natural.h"
#include "core/db/recordset.h"
#include "core/db/rowscan.h"
#include "core/errors.h"

namespace vt {

namespace {
using namespace diskcalls;

constexpr std::size_t kStatementCacheSize = 256;

}  // namespace

Database::Statement Database::prepare(std::string_view sql) {
    ++statementsRun_;
    if (orFail_) {
        if (auto it = orFailCache_.find(sql); it != orFailCache_.end()) return Statement(this, orFailCache_.extract(it), true);
        const std::string failing = withOrFail(sql);
        // Kept under the text asked for, which the next lease looks up without rewriting it.
        if (!failing.empty()) return Statement(this, compile(failing), std::string(sql), true);
    }
    return prepareAsIs(sql);
}

sqlite3_stmt* Database::compile(std::string_view sql) {
    sqlite3_stmt* st = nullptr;
    if (observer_) observer_(sql);
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raise(rc);
    }
    return st;
}

Database::Statement Database::prepareAsIs(std::string_view sql) {
    if (auto it = stmtCache_.find(sql); it != stmtCache_.end()) return Statement(this, stmtCache_.extract(it), false);
    sqlite3_stmt* st = compile(sql);
    // Schema statements run once; caching them would only keep stale plans around.
    bool cacheable = st && !changesSchema(sql);
    return Statement(this, st, cacheable ? std::string(sql) : std::string(), false);
}

Database::Statement::~Statement() {
    if (st_) db_->finishStatement(*this);
}

void Database::finishStatement(Statement& s) noexcept {
    // A reset statement holds no read lock; cleared values keep no text alive.
    sqlite3_reset(s.st_);
    sqlite3_clear_bindings(s.st_);
    StatementCache& cache = s.orFail_ ? orFailCache_ : stmtCache_;
    if (!s.node_.empty()) {
        s.node_.mapped().used = ++useClock_;
        auto back = cache.insert(std::move(s.node_));
        if (!back.inserted) sqlite3_finalize(back.node.mapped().st);  // a second lease of the text came back first
        return;
    }
    if (s.sql_.empty() || cache.count(s.sql_)) {
        sqlite3_finalize(s.st_);
        return;
    }
    if (cache.size() >= kStatementCacheSize) {
        auto oldest = cache.begin();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        sqlite3_finalize(oldest->second.st);
        cache.erase(oldest);
    }
    try {
        cache.emplace(std::move(s.sql_), Cached{s.st_, ++useClock_});
    } catch (...) {
        sqlite3_finalize(s.st_);
    }
}

bool Database::worksFiguresOut(std::string_view sql) {
    if (const auto it = worksFiguresOut_.find(sql); it != worksFiguresOut_.end()) return it->second;
    if (worksFiguresOut_.size() >= kStatementCacheSize) worksFiguresOut_.clear();
    return worksFiguresOut_.emplace(std::string(sql), worksValuesOut(sql)).first->second;
}

void Database::clearStatementCache() {
    for (auto& [table, st] : rowReads_) sqlite3_finalize(st);
    rowReads_.clear();
    for (auto& [sql, c] : stmtCache_) sqlite3_finalize(c.st);
    for (auto& [sql, c] : orFailCache_) sqlite3_finalize(c.st);
    stmtCache_.clear();
    orFailCache_.clear();
    stmtFacts_.clear();
}

std::optional<bool> Database::statementFact(std::string_view sql) const {
    auto it = stmtFacts_.find(sql);
    if (it == stmtFacts_.end()) return std::nullopt;
    return it->second;
}

void Database::setStatementFact(std::string_view sql, bool value) {
    if (stmtFacts_.size() >= kStatementCacheSize) stmtFacts_.clear();
    stmtFacts_.insert_or_assign(std::string(sql), value);
}

void Database::noteStatement(sqlite3_stmt* st, std::string_view sql) {
    if (!sqlite3_stmt_readonly(st) || changesSchema(sql)) wrote_ = true;
}

void Database::raise(int rc, std::string_view context) const {
    if (db_) {
        int ext = sqlite3_extended_errcode(db_);
        diskcalls::noteIndexFailure(db_, ext);
        // A write refused by a connection SQLite opened read-only names why it could not open to write.
        const int sys = (ext & 0xff) == SQLITE_READONLY && readOnlyError_ ? readOnlyError_ : systemErrorOf(db_, ext);
        if ((ext & 0xff) == (rc & 0xff) || rc == SQLITE_ERROR)
            if (auto c = machineCondition(ext, sys, path_)) throw *c;
    } else if (auto c = machineCondition(rc, 0, path_)) {
        throw *c;
    }
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    long number = 3000 + (rc & 0xff);
    if (msg.rfind("no such table", 0) == 0) number = err::TableNotFound;
    else if (msg.rfind("no such column", 0) == 0) number = err::ItemNotFound;
    else if (msg.find("NOT NULL constraint") != std::string::npos) number = err::NullNotAllowed;
    else if (rc == SQLITE_NOTADB) number = err::NotADatabase;
    // A page of the list of tables that fails its check reaches SQLite as text it cannot parse.
    else if (msg.rfind("malformed database schema", 0) == 0) number = err::Damaged;
    if (!context.empty()) msg += " (" + std::string(context) + ")";
    throw VtError(number, kDatabaseSource, msg);
}

void bindParams(const Database& db, sqlite3_stmt* st, const Params& params, int first) {
    int n = sqlite3_bind_parameter_count(st);
    if (static_cast<int>(params.size()) + first - 1 != n)
        throw VtError(err::InvalidArgument, kDatabaseSource,
                      "Query expects " + std::to_string(n - first + 1) + " values, " +
                          std::to_string(params.size()) + " given");
    for (size_t i = 0; i < params.size(); ++i) bindValue(db, st, first + static_cast<int>(i), params[i]);
}

void refuseUnheldFigure(sqlite3_stmt* st, int idx, double v) {
    if (std::isfinite(v) || sqlite3_stmt_readonly(st)) return;
    const char* sql = sqlite3_sql(st);
    const std::optional<BoundPlace> place = writtenPlace(sql ? sql : "", idx);
    if (!place) return;  // a condition or a read: nothing is stored
    const std::string where = place->table.empty() ? std::string("A figure")
                              : place->column.empty() ? "A figure of " + place->table
                                                      : place->table + "." + place->column;
    const std::string as = std::isnan(v) ? "no number" : v < 0 ? "minus infinity" : "infinity";
    throw VtError(err::Overflow, kDatabaseSource,
                  where + " would be stored as " + as + ", which no figure of the game holds; it was not stored.");
}

void bindValue(const Database& db, sqlite3_stmt* st, int idx, const Variant& v) {
    int rc = SQLITE_OK;
    if (v.type() == Variant::Type::Real) refuseUnheldFigure(st, idx, v.rawReal());
    switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null: rc = sqlite3_bind_null(st, idx); break;
        case Variant::Type::Integer:
        case Variant::Type::Bool: rc = sqlite3_bind_int64(st, idx, v.rawInt()); break;
        case Variant::Type::Real: rc = sqlite3_bind_double(st, idx, v.rawReal()); break;
        case Variant::Type::Text:
        case Variant::Type::Date:
            rc = sqlite3_bind_text(st, idx, v.rawText().data(), static_cast<int>(v.rawText().size()), SQLITE_TRANSIENT);
            break;
    }
    if (rc != SQLITE_OK) db.raise(rc);
}

Variant readValue(sqlite3_value* value, ColumnKind kind) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL: return Variant::null();
        case SQLITE_INTEGER: {
            auto v = static_cast<long long>(sqlite3_value_int64(value));
            if (kind == ColumnKind::Bool) return Variant(v != 0);
            if (kind == ColumnKind::Real) return Variant(static_cast<double>(v));
            return Variant(v);
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_value_double(value);
            if (kind == ColumnKind::Bool) return Variant(d != 0);
            return Variant(d);
        }
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
            std::string s(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(value)));
            if (kind == ColumnKind::Bool) return Variant(Variant(s).toBool());
            if (kind == ColumnKind::Date) return Variant::date(std::move(s));
            return Variant(std::move(s));
        }
    }
}

Variant readColumn(sqlite3_stmt* st, int i, ColumnKind kind) { return readValue(sqlite3_column_value(st, i), kind); }

std::pair<long long, long long> Database::schemaCookies() {
    auto cookie = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        long long v = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    return {cookie("PRAGMA main.schema_version"), cookie("PRAGMA temp.schema_version")};
}

void Database::schemaTouched(std::pair<long long, long long> before) {
    const auto now = schemaCookies();
    if (now.first != before.first || now.first < 0) {
        forgetSchema();
        clearStatementCache();
        return;
    }
    if (now.second == before.second && now.second >= 0) return;  // CREATE ... IF NOT EXISTS of one already there
    // Only temporary tables changed: the file's tables keep their shapes, and SQLite compiles the
    // kept statements again itself. A new temporary table hides a file's table of its name.
    stmtFacts_.clear();
    tempTableCache_.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_temp_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) tableCache_.erase(toLower(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
}

void Database::execute(std::string_view sql, const Params& params) {
    int rc = SQLITE_OK;
    const bool schema = changesSchema(sql);
    const auto cookies = schema ? schemaCookies() : std::pair<long long, long long>();
    {
        Statement s = prepare(sql);
        if (!s.get()) return;
        bindParams(*this, s.get(), params);
        noteStatement(s.get(), sql);
        // The month holds its own figures (core/heldfigures.h); any other write is checked here.
        const bool check = !orFail_ && !schema && !sqlite3_stmt_readonly(s.get()) && worksFiguresOut(sql);
        checkingRows_ = check;
        tooManyRows_ = false;
        checkedRows_.clear();
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        }
        checkingRows_ = false;
        if (rc != SQLITE_DONE) raise(rc);
        if (check && !tooManyRows_ && !checkedRows_.empty()) refuseUnheldRows();
    }
    if (schema) schemaTouched(cookies);
}

void Database::refuseUnheldRows() {
    std::vector<std::pair<std::string, long long>> rows;
    rows.swap(checkedRows_);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (size_t i = 0; i < rows.size();) {
        const std::string& table = rows[i].first;
        size_t end = i;
        while (end < rows.size() && rows[end].first == table) ++end;
        const TableInfo& info = tableInfo(table);
        std::vector<const ColumnInfo*> reals;
        std::string cols;
        for (const ColumnInfo& c : info.columns)
            if (c.kind == ColumnKind::Real) {
                reals.push_back(&c);
                cols += (cols.empty() ? "" : ", ") + quoteIdent(c.name);
            }
        if (!reals.empty()) {
            auto read = rowReads_.find(info.name);
            if (read == rowReads_.end()) read = rowReads_.emplace(info.name, compile("SELECT " + cols + " FROM " + quoteIdent(info.name) + " WHERE rowid = ?")).first;
            sqlite3_stmt* st = read->second;
            for (size_t k = i; k < end; ++k) {
                sqlite3_reset(st);
                sqlite3_bind_int64(st, 1, rows[k].second);
                if (sqlite3_step(st) != SQLITE_ROW) continue;
                for (size_t c = 0; c < reals.size(); ++c) {
                    const int at = static_cast<int>(c);
                    if (sqlite3_column_type(st, at) != SQLITE_FLOAT) continue;
                    const double v = sqlite3_column_double(st, at);
                    if (std::isfinite(v)) continue;
                    sqlite3_reset(st);
                    throw VtError(err::Overflow, kDatabaseSource,
                                  info.name + "." + reals[c]->name + " would be stored as " + (v < 0 ? "minus infinity" : "infinity") +
                                      ", which no figure of the game holds; it was not stored.");
                }
            }
            sqlite3_reset(st);
        }
        i = end;
    }
}

void Database::executeScript(std::string_view sql) {
    std::string text(sql);
    char* errmsg = nullptr;
    wrote_ = true;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &errmsg);
    forgetSchema();
    clearStatementCache();
    if (rc != SQLITE_OK) {
        if (auto c = machineCondition(sqlite3_extended_errcode(db_), systemErrorOf(db_, sqlite3_extended_errcode(db_)), path_)) {
            sqlite3_free(errmsg);
            throw *c;
        }
        std::string m = errmsg ? errmsg : "script failed";
        sqlite3_free(errmsg);
        throw VtError(3000 + (rc & 0xff), kDatabaseSource, m);
    }
}

int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }

Variant Database::scalar(std::string_view sql, const Params& params) {
    Statement s = prepare(sql);
    if (!s.get()) return Variant();
    bindParams(*this, s.get(), params);
    noteStatement(s.get(), sql);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) return readColumn(s.get(), 0, columnKindOf(sqlite3_column_decltype(s.get(), 0)));
    if (rc != SQLITE_DONE) raise(rc);
    return Variant();
}

void Database::rowChanged(void* self, int op, const char* database, const char* table, long long rowid) {
    auto* db = static_cast<Database*>(self);
    // The library names the main file by one constant string: compared by place once it is known,
    // as this runs for every row a month writes. Temporary tables and attached copies are not news.
    if (database != db->mainName_) {
        if (std::strcmp(database, "main") != 0) return;
        db->mainName_ = database;
    }
    if (db->checkingRows_ && op != SQLITE_DELETE) {
        if (db->checkedRows_.size() < kCheckedRows) db->checkedRows_.emplace_back(table, rowid);
        else db->tooManyRows_ = true;
    }
    // A table's name is measured once and compared as a length and bytes (a name's place is not
    // kept: the library may free it and hand the place to another table's name).
    const std::string_view name(table);
    if (!db->lastWrites_ || name != db->lastWritten_) {
        db->lastWrites_ = &db->rowWrites_[std::string(name)];  // map nodes stay where they are
        db->lastWritten_.assign(name);
    }
    ++*db->lastWrites_;
    if (db->depth_ > 0) {
        db->uncommitted_.add(name, rowid);
    } else {
        // A statement outside a transaction stores itself.
        Changes one;
        one.add(name, rowid);
        noteCommitted(one);
    }
}

}  // namespace vt

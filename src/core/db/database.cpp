#include "core/db/database.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/db/sqltext.h"
#include "core/db/recordset.h"
#include "core/errors.h"

namespace vt {

namespace {

struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

}  // namespace

ColumnKind columnKindOf(const char* declaredType) {
    if (!declaredType) return ColumnKind::Any;
    std::string t = toLower(declaredType);
    if (t.find("bool") != std::string::npos || t.find("yesno") != std::string::npos) return ColumnKind::Bool;
    if (t.find("date") != std::string::npos || t.find("time") != std::string::npos) return ColumnKind::Date;
    if (t.find("int") != std::string::npos) return ColumnKind::Integer;
    if (t.find("real") != std::string::npos || t.find("floa") != std::string::npos ||
        t.find("doub") != std::string::npos)
        return ColumnKind::Real;
    if (t.find("text") != std::string::npos || t.find("char") != std::string::npos ||
        t.find("clob") != std::string::npos)
        return ColumnKind::Text;
    return ColumnKind::Any;
}

const ColumnInfo* TableInfo::find(std::string_view column) const {
    for (const auto& c : columns)
        if (iequals(c.name, column)) return &c;
    return nullptr;
}

std::shared_ptr<Database> Database::open(const std::string& path, const std::optional<std::string>& key,
                                         bool create) {
    std::shared_ptr<Database> db(new Database());
    db->path_ = path;
    if (!create && !std::filesystem::exists(path))
        throw VtError(err::CannotOpen, kDatabaseSource, "Could not find file '" + path + "'.");
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db->db_ ? sqlite3_errmsg(db->db_) : "cannot open";
        throw VtError(err::CannotOpen, kDatabaseSource, "Could not open file '" + path + "': " + msg);
    }
    if (key && !key->empty()) {
        rc = sqlite3_key(db->db_, key->data(), static_cast<int>(key->size()));
        if (rc != SQLITE_OK) db->raise(rc);
    }
    // Touching the schema proves the key (or its absence) fits the file.
    rc = sqlite3_exec(db->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw VtError(err::NotADatabase, kDatabaseSource,
                      "'" + path + "' is not a game database or its database password does not fit.");
    sqlite3_exec(db->db_, "PRAGMA foreign_keys = OFF", nullptr, nullptr, nullptr);
    return db;
}

Database::~Database() {
    if (db_) sqlite3_close_v2(db_);
}

void Database::raise(int rc, std::string_view context) const {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    long number = 3000 + (rc & 0xff);
    if (msg.rfind("no such table", 0) == 0) number = err::TableNotFound;
    else if (msg.rfind("no such column", 0) == 0) number = err::ItemNotFound;
    else if (msg.find("NOT NULL constraint") != std::string::npos) number = err::NullNotAllowed;
    else if (rc == SQLITE_NOTADB) number = err::NotADatabase;
    if (!context.empty()) msg += " (" + std::string(context) + ")";
    throw VtError(number, kDatabaseSource, msg);
}

void bindParams(const Database& db, sqlite3_stmt* st, const Params& params, int first) {
    int n = sqlite3_bind_parameter_count(st);
    if (static_cast<int>(params.size()) + first - 1 != n)
        throw VtError(err::InvalidArgument, kDatabaseSource,
                      "Query expects " + std::to_string(n - first + 1) + " values, " +
                          std::to_string(params.size()) + " given");
    for (size_t i = 0; i < params.size(); ++i) {
        const Variant& v = params[i];
        int idx = first + static_cast<int>(i);
        int rc = SQLITE_OK;
        switch (v.type()) {
            case Variant::Type::Empty:
            case Variant::Type::Null: rc = sqlite3_bind_null(st, idx); break;
            case Variant::Type::Integer:
            case Variant::Type::Bool: rc = sqlite3_bind_int64(st, idx, v.rawInt()); break;
            case Variant::Type::Real: rc = sqlite3_bind_double(st, idx, v.rawReal()); break;
            case Variant::Type::Text:
            case Variant::Type::Date:
                rc = sqlite3_bind_text(st, idx, v.rawText().data(), static_cast<int>(v.rawText().size()),
                                       SQLITE_TRANSIENT);
                break;
        }
        if (rc != SQLITE_OK) db.raise(rc);
    }
}

Variant readColumn(sqlite3_stmt* st, int i, ColumnKind kind) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL: return Variant::null();
        case SQLITE_INTEGER: {
            auto v = static_cast<long long>(sqlite3_column_int64(st, i));
            if (kind == ColumnKind::Bool) return Variant(v != 0);
            if (kind == ColumnKind::Real) return Variant(static_cast<double>(v));
            return Variant(v);
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(st, i);
            if (kind == ColumnKind::Bool) return Variant(d != 0);
            return Variant(d);
        }
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            std::string s(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
            if (kind == ColumnKind::Bool) return Variant(Variant(s).toBool());
            if (kind == ColumnKind::Date) return Variant::date(std::move(s));
            return Variant(std::move(s));
        }
    }
}

void Database::execute(std::string_view sql, const Params& params) {
    Stmt s;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &s.st, &tail);
    if (rc != SQLITE_OK) raise(rc);
    if (!s.st) return;
    bindParams(*this, s.st, params);
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) raise(rc);
    if (toLower(sql).find("create") != std::string::npos || toLower(sql).find("alter") != std::string::npos ||
        toLower(sql).find("drop") != std::string::npos)
        tableCache_.clear();
}

void Database::executeScript(std::string_view sql) {
    std::string text(sql);
    char* errmsg = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &errmsg);
    tableCache_.clear();
    if (rc != SQLITE_OK) {
        std::string m = errmsg ? errmsg : "script failed";
        sqlite3_free(errmsg);
        throw VtError(3000 + (rc & 0xff), kDatabaseSource, m);
    }
}

int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }

Recordset Database::openRecordset(std::string_view sql, const Params& params, RecordsetType type) {
    return Recordset(*this, sql, params, type);
}

Variant Database::scalar(std::string_view sql, const Params& params) {
    Stmt s;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &s.st, nullptr);
    if (rc != SQLITE_OK) raise(rc);
    bindParams(*this, s.st, params);
    rc = sqlite3_step(s.st);
    if (rc == SQLITE_ROW) return readColumn(s.st, 0, columnKindOf(sqlite3_column_decltype(s.st, 0)));
    if (rc != SQLITE_DONE) raise(rc);
    return Variant();
}

bool Database::hasTable(std::string_view table) {
    Variant v = scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                       {Variant(table)});
    return v.toLong() > 0;
}

std::vector<std::string> Database::tableNames() {
    std::vector<std::string> names;
    Stmt s;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name", -1,
        &s.st, nullptr);
    if (rc != SQLITE_OK) raise(rc);
    while (sqlite3_step(s.st) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
    return names;
}

const TableInfo& Database::tableInfo(std::string_view table) {
    std::string key = toLower(table);
    if (auto it = tableCache_.find(key); it != tableCache_.end()) return it->second;
    TableInfo info;
    Stmt s;
    // Table names come from code; quoting keeps odd names intact.
    std::string quoted = "\"";
    for (char ch : table) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    quoted += "\"";
    int rc = sqlite3_prepare_v2(db_, ("PRAGMA table_info(" + quoted + ")").c_str(), -1, &s.st, nullptr);
    if (rc != SQLITE_OK) raise(rc);
    while (sqlite3_step(s.st) == SQLITE_ROW) {
        ColumnInfo c;
        c.name = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1));
        c.kind = columnKindOf(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 2)));
        c.notNull = sqlite3_column_int(s.st, 3) != 0;
        c.primaryKey = sqlite3_column_int(s.st, 5) != 0;
        if (sqlite3_column_type(s.st, 4) != SQLITE_NULL)
            c.defaultValue = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 4));
        info.columns.push_back(std::move(c));
    }
    if (info.columns.empty())
        throw VtError(err::TableNotFound, kDatabaseSource,
                      "The database cannot find the input table '" + std::string(table) + "'.");
    Variant realName = scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                              {Variant(table)});
    info.name = realName.isEmpty() ? std::string(table) : realName.toText();
    return tableCache_.emplace(key, std::move(info)).first->second;
}

void Database::compactTo(const std::string& target, const std::optional<std::string>& key) {
    if (std::filesystem::exists(target))
        throw VtError(err::CannotOpen, kDatabaseSource, "The file '" + target + "' already exists.");
    if (depth_ > 0)
        throw VtError(err::InvalidArgument, kDatabaseSource, "A database cannot be compacted inside a transaction.");
    // An attached file takes this connection's open flags, which may not allow creating it.
    { std::ofstream touch(target, std::ios::binary); if (!touch) throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the file '" + target + "'."); }
    try {
        execute("ATTACH DATABASE ? AS vt_compact KEY ?", {Variant(target), Variant(key.value_or(""))});
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
        throw;
    }
    try {
        Variant ignored = scalar("SELECT sqlcipher_export('vt_compact')");
        (void)ignored;
        execute("DETACH DATABASE vt_compact");
    } catch (...) {
        sqlite3_exec(db_, "DETACH DATABASE vt_compact", nullptr, nullptr, nullptr);
        std::error_code ec;
        std::filesystem::remove(target, ec);
        throw;
    }
}

void Database::begin() {
    if (depth_ == 0) execute("BEGIN");
    else execute("SAVEPOINT vt_sp" + std::to_string(depth_));
    ++depth_;
}

void Database::commit() {
    if (depth_ <= 0) return;
    --depth_;
    if (depth_ == 0) execute("COMMIT");
    else execute("RELEASE vt_sp" + std::to_string(depth_));
}

void Database::rollback() {
    if (depth_ <= 0) return;
    --depth_;
    if (depth_ == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        std::string sp = "vt_sp" + std::to_string(depth_);
        sqlite3_exec(db_, ("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str(), nullptr, nullptr, nullptr);
    }
    tableCache_.clear();
}

Transaction::~Transaction() {
    if (!done_) db_->rollback();
}

void Transaction::commit() {
    if (done_) return;
    done_ = true;
    db_->commit();
}

}  // namespace vt

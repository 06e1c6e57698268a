// What a connection knows of the file's tables and columns, and the compacted copy of it.
#include "core/db/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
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

bool Database::hasTable(std::string_view table) {
    Variant v = scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                       {Variant(table)});
    return v.toLong() > 0;
}

std::vector<std::string> Database::tableNames() {
    std::vector<std::string> names;
    Statement s = prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    if (rc != SQLITE_DONE) raise(rc);
    return names;
}

std::vector<ColumnInfo> Database::columnsOf(std::string_view table) {
    std::vector<ColumnInfo> columns;
    // Table names come from code; quoting keeps odd names intact.
    Statement s = prepare("PRAGMA table_info(" + quoteIdent(table) + ")");
    sqlite3_stmt* st = s.get();
    while (sqlite3_step(st) == SQLITE_ROW) {
        ColumnInfo c;
        c.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        c.kind = columnKindOf(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        c.notNull = sqlite3_column_int(st, 3) != 0;
        c.primaryKey = sqlite3_column_int(st, 5) != 0;
        if (sqlite3_column_type(st, 4) != SQLITE_NULL) c.defaultValue = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
        columns.push_back(std::move(c));
    }
    return columns;
}

void Database::loadTableInfos() {
    // The file's tables and the temporary ones each read once; a temporary table hides a file's
    // table of its name, so those are left to tableInfo.
    std::set<std::string> hidden;
    {
        Statement s = prepare("SELECT name FROM sqlite_temp_master WHERE type = 'table'");
        while (sqlite3_step(s.get()) == SQLITE_ROW) hidden.insert(toLower(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))));
    }
    for (const std::string& table : tableNames()) {
        std::string key = toLower(table);
        if (hidden.count(key) || tableCache_.count(key)) continue;
        TableInfo info;
        info.name = table;
        info.columns = columnsOf(table);
        if (!info.columns.empty()) tableCache_.emplace(std::move(key), std::move(info));
    }
}

const TableInfo& Database::tableInfo(std::string_view table) {
    std::string key = toLower(table);
    if (auto it = tempTableCache_.find(key); it != tempTableCache_.end()) return it->second;
    if (auto it = tableCache_.find(key); it != tableCache_.end()) return it->second;
    TableInfo info;
    info.columns = columnsOf(table);
    if (info.columns.empty())
        throw VtError(err::TableNotFound, kDatabaseSource,
                      "The database cannot find the input table '" + std::string(table) + "'.");
    Variant realName = scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                              {Variant(table)});
    info.name = realName.isEmpty() ? std::string(table) : realName.toText();
    // A temporary table (which hides a file's table of its name) is kept apart, dropped whenever
    // the temporary tables change.
    if (scalar("SELECT count(*) FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {Variant(table)}).toLongOr(0) >
        0)
        return tempTableCache_.insert_or_assign(key, std::move(info)).first->second;
    return tableCache_.emplace(key, std::move(info)).first->second;
}

void Database::compactTo(const std::string& target, const std::optional<std::string>& key) {
    if (std::filesystem::exists(target))
        throw VtError(err::CannotOpen, kDatabaseSource, "The file '" + target + "' already exists.");
    if (depth_ > 0)
        throw VtError(err::InvalidArgument, kDatabaseSource, "A database cannot be compacted inside a transaction.");
    // An attached file takes this connection's open flags, which may not allow creating it.
    {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        if (fd < 0) {
            int e = errno;
            if (auto c = machineCondition(SQLITE_CANTOPEN, e, target)) throw *c;
            throw VtError(err::CannotOpen, kDatabaseSource, "Cannot write the file '" + target + "'.");
        }
    }
    clearStatementCache();
    try {
        execute("ATTACH DATABASE ? AS vt_compact KEY ?", {Variant(target), Variant(key.value_or(""))});
        // The copy is written with the page size of new files, whatever the source has.
        if (key && !key->empty()) execute("PRAGMA vt_compact.cipher_page_size = " + std::to_string(kPageSize));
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

}  // namespace vt

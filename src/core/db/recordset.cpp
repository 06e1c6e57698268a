#include "core/db/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/db/sqltext.h"
#include "core/errors.h"

namespace vt {

namespace {

[[noreturn]] void readOnly() {
    throw VtError(err::ReadOnly, kDatabaseSource, "Cannot update. Database or object is read-only.");
}

[[noreturn]] void conversionError(const std::string& column) {
    throw VtError(err::ConversionError, kDatabaseSource, "Data type conversion error in field '" + column + "'.");
}

// The value as the column will hold it, so that what is read back equals what is stored.
Variant toColumn(const Variant& v, ColumnKind kind, const std::string& column) {
    if (v.isNull() || v.isEmpty()) return Variant::null();
    try {
        switch (kind) {
            case ColumnKind::Integer:
                if (v.type() == Variant::Type::Real || v.type() == Variant::Type::Text) {
                    double d = v.toDouble();
                    double r = roundHalfEven(d);
                    return Variant(static_cast<long long>(r));
                }
                return Variant(v.toLongLong());
            case ColumnKind::Real: return Variant(v.toDouble());
            case ColumnKind::Bool: return Variant(v.toBool());
            case ColumnKind::Text: return Variant(v.toText());
            case ColumnKind::Date: return Variant::date(v.toText());
            case ColumnKind::Any: return v;
        }
    } catch (const VtError&) {
        conversionError(column);
    }
    return v;
}

size_t findSelectKeyword(const std::string& lowered) {
    size_t i = 0;
    while (i < lowered.size() && std::isspace(static_cast<unsigned char>(lowered[i]))) ++i;
    if (lowered.compare(i, 6, "select") != 0) return std::string::npos;
    return i + 6;
}

}  // namespace

struct Recordset::Data {
    Database* db = nullptr;
    RecordsetType type = RecordsetType::Dynaset;
    struct Col {
        std::string name;
        int table = -1;  // index into tables, -1 = computed
        std::string origin;
        ColumnKind kind = ColumnKind::Any;
    };
    struct Row {
        std::vector<Variant> values;
        std::vector<long long> rowids;
        bool deleted = false;
        bool pendingAdd = false;
    };
    std::vector<Col> cols;
    std::vector<std::string> tables;
    std::vector<Row> rows;
    bool updatable = false;

    int colIndex(std::string_view name) const {
        for (size_t i = 0; i < cols.size(); ++i)
            if (iequals(cols[i].name, name)) return static_cast<int>(i);
        return -1;
    }
    int requireCol(std::string_view name) const {
        int i = colIndex(name);
        if (i < 0)
            throw VtError(err::ItemNotFound, kDatabaseSource,
                          "Item not found in this collection: '" + std::string(name) + "'.");
        return i;
    }
};

namespace {

// Whether the compiled program of `sql` makes each result row from more than one source row:
// aggregates, GROUP BY, DISTINCT. Read from the statement's own program (EXPLAIN), not the text.
// Code that runs once for a subquery (inside a Once block) does not count; an aggregate only
// combines the rows of the query itself when a result column has no source column or the rows
// are grouped.
bool readCombinesRows(Database& db, const std::string& sql, bool everyColumnHasSource);

bool combinesRows(Database& db, const std::string& sql, bool everyColumnHasSource) {
    if (auto known = db.statementFact(sql)) return *known;
    bool combines = readCombinesRows(db, sql, everyColumnHasSource);
    db.setStatementFact(sql, combines);
    return combines;
}

bool readCombinesRows(Database& db, const std::string& sql, bool everyColumnHasSource) {
    struct Op {
        std::string code;
        long long p1, p2;
    };
    std::vector<Op> ops;
    {
        Database::Statement s = db.prepare("EXPLAIN " + sql);
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
            ops.push_back({code ? code : "", sqlite3_column_int64(s.get(), 2), sqlite3_column_int64(s.get(), 3)});
        }
    }
    std::vector<bool> once(ops.size(), false);
    for (size_t a = 0; a < ops.size(); ++a)
        if (ops[a].code == "Once")
            for (size_t b = a + 1; b < ops.size() && static_cast<long long>(b) < ops[a].p2; ++b) once[b] = true;
    bool aggregate = false, grouped = false;
    std::vector<long long> ephemeral, probed;
    for (size_t a = 0; a < ops.size(); ++a) {
        if (once[a]) continue;
        const Op& op = ops[a];
        if (op.code == "AggStep" || op.code == "AggStep0" || op.code == "AggFinal") aggregate = true;
        else if (op.code == "Compare") grouped = true;
        else if (op.code == "OpenEphemeral") ephemeral.push_back(op.p1);
        else if (op.code == "Found") probed.push_back(op.p1);
        // DISTINCT: each row is looked for in a scratch index and then added to it.
        else if (op.code == "IdxInsert" && std::count(probed.begin(), probed.end(), op.p1) &&
                 std::count(ephemeral.begin(), ephemeral.end(), op.p1))
            return true;
    }
    return grouped || (aggregate && !everyColumnHasSource);
}

}  // namespace

Recordset::Recordset(Database& db, std::string_view sqlView, const Params& params, RecordsetType type)
    : d_(std::make_shared<Data>()) {
    d_->db = &db;
    d_->type = type;
    std::string sql(sqlView);

    Database::Statement probe = db.prepare(sql);
    if (!probe.get() || sqlite3_stmt_readonly(probe.get()) == 0)
        throw VtError(err::InvalidArgument, kDatabaseSource, "A recordset needs a select query.");
    int n = sqlite3_column_count(probe.get());
    bool everyColumnHasSource = true;
    for (int i = 0; i < n; ++i) {
        Data::Col c;
        c.name = sqlite3_column_name(probe.get(), i);
        c.kind = columnKindOf(sqlite3_column_decltype(probe.get(), i));
        const char* t = sqlite3_column_table_name(probe.get(), i);
        const char* o = sqlite3_column_origin_name(probe.get(), i);
        const char* dbn = sqlite3_column_database_name(probe.get(), i);
        if (t && o && dbn && std::string_view(dbn) == "main") {
            auto it = std::find_if(d_->tables.begin(), d_->tables.end(), [&](auto& x) { return iequals(x, t); });
            if (it == d_->tables.end()) {
                d_->tables.emplace_back(t);
                it = d_->tables.end() - 1;
            }
            c.table = static_cast<int>(it - d_->tables.begin());
            c.origin = o;
        } else {
            everyColumnHasSource = false;
        }
        d_->cols.push_back(std::move(c));
    }

    // A dynaset carries each source row's key so that changes are written to that row. A compound
    // select takes no extra columns in its first part, so it does not prepare and stays read-only.
    std::optional<Database::Statement> run;
    int extra = 0;
    if (type == RecordsetType::Dynaset && !d_->tables.empty() && !combinesRows(db, sql, everyColumnHasSource)) {
        size_t at = findSelectKeyword(toLower(sql));
        if (at != std::string::npos) {
            std::string keys;
            for (size_t t = 0; t < d_->tables.size(); ++t)
                keys += " " + quoteIdent(d_->tables[t]) + ".rowid AS \"vt_rowid" + std::to_string(t) + "\",";
            std::string withKeys = sql.substr(0, at) + keys + sql.substr(at);
            try {
                run.emplace(db.prepare(withKeys));
                extra = static_cast<int>(d_->tables.size());
                d_->updatable = true;
            } catch (const VtError&) {
                run.reset();
            }
        }
    }
    sqlite3_stmt* st = run ? run->get() : probe.get();
    if (!d_->updatable) d_->tables.clear(), std::for_each(d_->cols.begin(), d_->cols.end(), [](auto& c) { c.table = -1; });
    bindParams(db, st, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Data::Row row;
        row.rowids.reserve(extra);
        for (int k = 0; k < extra; ++k) row.rowids.push_back(sqlite3_column_int64(st, k));
        row.values.reserve(n);
        for (int i = 0; i < n; ++i) row.values.push_back(readColumn(st, i + extra, d_->cols[i].kind));
        d_->rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) db.raise(rc);
    pos_ = 0;
}

Recordset::Recordset(Recordset&& o) noexcept { *this = std::move(o); }

Recordset& Recordset::operator=(Recordset&& o) noexcept {
    if (this != &o) {
        discardPendingAdd();
        d_ = std::move(o.d_);
        pos_ = o.pos_;
        noMatch_ = o.noMatch_;
        lastModified_ = o.lastModified_;
        mode_ = o.mode_;
        pending_ = std::move(o.pending_);
        addRow_ = o.addRow_;
        o.mode_ = Mode::None;
    }
    return *this;
}

Recordset::~Recordset() { discardPendingAdd(); }

void Recordset::close() {
    discardPendingAdd();
    d_.reset();
}

long Recordset::skipDeleted(long from, int step) const {
    long size = static_cast<long>(d_->rows.size());
    while (from >= 0 && from < size && (d_->rows[from].deleted || d_->rows[from].pendingAdd)) from += step;
    return from;
}

bool Recordset::eof() const { return !d_ || pos_ >= static_cast<long>(d_->rows.size()); }
bool Recordset::bof() const { return !d_ || pos_ < 0; }

int Recordset::recordCount() const {
    if (!d_) return 0;
    return static_cast<int>(std::count_if(d_->rows.begin(), d_->rows.end(),
                                          [](const Data::Row& r) { return !r.deleted && !r.pendingAdd; }));
}

static void noCurrent() { throw VtError(err::NoCurrentRecord, kDatabaseSource, "No current record."); }

void Recordset::moveFirst() {
    if (!d_) noCurrent();
    cancelUpdate();
    long p = skipDeleted(0, 1);
    if (p >= static_cast<long>(d_->rows.size())) noCurrent();
    pos_ = p;
}

void Recordset::moveLast() {
    if (!d_) noCurrent();
    cancelUpdate();
    long p = skipDeleted(static_cast<long>(d_->rows.size()) - 1, -1);
    if (p < 0) noCurrent();
    pos_ = p;
}

void Recordset::moveNext() {
    if (!d_ || pos_ >= static_cast<long>(d_->rows.size())) noCurrent();
    cancelUpdate();
    pos_ = skipDeleted(pos_ + 1, 1);
}

void Recordset::movePrevious() {
    if (!d_ || pos_ < 0) noCurrent();
    cancelUpdate();
    long p = skipDeleted(pos_ - 1, -1);
    pos_ = p < 0 ? -1 : p;
}

void Recordset::requireCurrent() const {
    if (!d_ || pos_ < 0 || pos_ >= static_cast<long>(d_->rows.size())) noCurrent();
    if (d_->rows[pos_].deleted) throw VtError(3167, kDatabaseSource, "Record is deleted.");
}

int Recordset::fieldCount() const { return d_ ? static_cast<int>(d_->cols.size()) : 0; }
std::string Recordset::fieldName(int index) const { return d_->cols.at(index).name; }
bool Recordset::hasField(std::string_view name) const { return d_ && d_->colIndex(name) >= 0; }

Variant Recordset::field(std::string_view name) const {
    if (!d_) noCurrent();
    return field(d_->requireCol(name));
}

Variant Recordset::field(int index) const {
    if (!d_) noCurrent();
    if (index < 0 || index >= static_cast<int>(d_->cols.size()))
        throw VtError(err::ItemNotFound, kDatabaseSource, "Item not found in this collection.");
    if (mode_ != Mode::None)
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
            if (it->first == index) return it->second;
    if (mode_ == Mode::Add) return d_->rows[addRow_].values[index];
    requireCurrent();
    return d_->rows[pos_].values[index];
}

bool Recordset::editing() const { return mode_ != Mode::None; }

void Recordset::addNew() {
    if (!d_) noCurrent();
    if (!d_->updatable || d_->type == RecordsetType::Snapshot || d_->tables.size() != 1) readOnly();
    cancelUpdate();
    Database& db = *d_->db;
    const std::string& table = d_->tables[0];
    db.execute("INSERT INTO " + quoteIdent(table) + " DEFAULT VALUES");
    long long rowid = db.lastInsertId();
    Data::Row row;
    row.rowids = {rowid};
    row.pendingAdd = true;
    // Read the new row back so that its key and column defaults can be read before the update.
    std::string cols;
    for (size_t i = 0; i < d_->cols.size(); ++i)
        cols += (i ? ", " : "") + (d_->cols[i].table == 0 ? quoteIdent(d_->cols[i].origin) : std::string("NULL"));
    Recordset fresh(db, "SELECT " + cols + " FROM " + quoteIdent(table) + " WHERE rowid = ?", {Variant(rowid)},
                    RecordsetType::Snapshot);
    row.values = fresh.d_->rows.at(0).values;
    d_->rows.push_back(std::move(row));
    addRow_ = static_cast<long>(d_->rows.size()) - 1;
    mode_ = Mode::Add;
    pending_.clear();
}

void Recordset::edit() {
    if (!d_) noCurrent();
    if (!d_->updatable || d_->type == RecordsetType::Snapshot) readOnly();
    requireCurrent();
    cancelUpdate();
    mode_ = Mode::Edit;
    pending_.clear();
}

void Recordset::set(std::string_view name, const Variant& value) {
    if (!d_) noCurrent();
    int i = d_->requireCol(name);
    if (mode_ == Mode::None)
        throw VtError(err::UpdateWithoutEdit, kDatabaseSource, "Update or CancelUpdate without AddNew or Edit.");
    const auto& c = d_->cols[i];
    if (c.table < 0) throw VtError(3164, kDatabaseSource, "Field '" + c.name + "' cannot be updated.");
    const TableInfo& info = d_->db->tableInfo(d_->tables[c.table]);
    const ColumnInfo* ci = info.find(c.origin);
    ColumnKind kind = ci ? ci->kind : c.kind;
    pending_.emplace_back(i, toColumn(value, kind, c.name));
}

void Recordset::update() {
    if (!d_ || mode_ == Mode::None)
        throw VtError(err::UpdateWithoutEdit, kDatabaseSource, "Update or CancelUpdate without AddNew or Edit.");
    long target = mode_ == Mode::Add ? addRow_ : pos_;
    Data::Row& row = d_->rows[target];
    Database& db = *d_->db;
    for (size_t t = 0; t < d_->tables.size(); ++t) {
        std::string sets;
        Params params;
        std::vector<std::string> seen;
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            const auto& c = d_->cols[it->first];
            if (c.table != static_cast<int>(t)) continue;
            if (std::any_of(seen.begin(), seen.end(), [&](auto& s) { return iequals(s, c.origin); })) continue;
            seen.push_back(c.origin);
            sets += (sets.empty() ? "" : ", ") + quoteIdent(c.origin) + " = ?";
            params.push_back(it->second);
        }
        if (sets.empty()) continue;
        params.push_back(Variant(row.rowids[t]));
        db.execute("UPDATE " + quoteIdent(d_->tables[t]) + " SET " + sets + " WHERE rowid = ?", params);
    }
    for (const auto& [i, v] : pending_) {
        // Every column showing the same source column shows the new value.
        const auto& c = d_->cols[i];
        for (size_t k = 0; k < d_->cols.size(); ++k)
            if (d_->cols[k].table == c.table && iequals(d_->cols[k].origin, c.origin)) row.values[k] = v;
    }
    row.pendingAdd = false;
    lastModified_ = target;
    mode_ = Mode::None;
    pending_.clear();
}

void Recordset::cancelUpdate() {
    if (mode_ == Mode::Add) discardPendingAdd();
    mode_ = Mode::None;
    pending_.clear();
}

void Recordset::discardPendingAdd() noexcept {
    if (!d_ || mode_ != Mode::Add) return;
    mode_ = Mode::None;
    pending_.clear();
    try {
        auto& row = d_->rows[addRow_];
        row.deleted = true;
        row.pendingAdd = false;
        d_->db->execute("DELETE FROM " + quoteIdent(d_->tables[0]) + " WHERE rowid = ?", {Variant(row.rowids[0])});
    } catch (...) {
    }
}

void Recordset::deleteRow() {
    if (!d_) noCurrent();
    if (!d_->updatable || d_->type == RecordsetType::Snapshot || d_->tables.size() != 1) readOnly();
    requireCurrent();
    cancelUpdate();
    auto& row = d_->rows[pos_];
    d_->db->execute("DELETE FROM " + quoteIdent(d_->tables[0]) + " WHERE rowid = ?", {Variant(row.rowids[0])});
    row.deleted = true;
}

bool Recordset::find(std::string_view criteria, const Params& params, long start, int step) {
    if (!d_) noCurrent();
    cancelUpdate();
    std::string cols;
    std::vector<std::string> used;
    for (size_t i = 0; i < d_->cols.size(); ++i) {
        std::string nm = d_->cols[i].name;
        bool dup = std::any_of(used.begin(), used.end(), [&](auto& u) { return iequals(u, nm); });
        used.push_back(nm);
        cols += (i ? ", " : "") + std::string("?") + std::to_string(i + 1) + " COLLATE NOCASE AS " +
                quoteIdent(dup ? "vt_dup" + std::to_string(i) : nm);
    }
    if (cols.empty()) cols = "NULL";
    std::string sql = "SELECT 1 FROM (SELECT " + cols + ") WHERE (" + std::string(criteria) + ")";
    Database::Statement s = d_->db->prepare(sql);
    int rc;
    long size = static_cast<long>(d_->rows.size());
    for (long p = start; p >= 0 && p < size; p += step) {
        const auto& row = d_->rows[p];
        if (row.deleted || row.pendingAdd) continue;
        sqlite3_reset(s.get());
        sqlite3_clear_bindings(s.get());
        Params all(row.values.begin(), row.values.end());
        all.insert(all.end(), params.begin(), params.end());
        bindParams(*d_->db, s.get(), all);
        rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) {
            pos_ = p;
            noMatch_ = false;
            return true;
        }
        if (rc != SQLITE_DONE) d_->db->raise(rc, "criteria");
    }
    noMatch_ = true;
    return false;
}

bool Recordset::findFirst(std::string_view c, const Params& p) { return find(c, p, 0, 1); }
bool Recordset::findNext(std::string_view c, const Params& p) { return find(c, p, pos_ < 0 ? 0 : pos_ + 1, 1); }
bool Recordset::findLast(std::string_view c, const Params& p) {
    return find(c, p, d_ ? static_cast<long>(d_->rows.size()) - 1 : -1, -1);
}
bool Recordset::noMatch() const { return noMatch_; }

Bookmark Recordset::bookmark() const {
    requireCurrent();
    return pos_;
}

void Recordset::setBookmark(Bookmark b) {
    if (!d_ || b < 0 || b >= static_cast<long>(d_->rows.size()) || d_->rows[b].deleted)
        throw VtError(3159, kDatabaseSource, "Not a valid bookmark.");
    cancelUpdate();
    pos_ = b;
}

Bookmark Recordset::lastModified() const {
    if (lastModified_ < 0) throw VtError(3159, kDatabaseSource, "Not a valid bookmark.");
    return lastModified_;
}

Recordset Recordset::clone() const {
    Recordset r;
    r.d_ = d_;
    r.pos_ = d_ ? skipDeleted(0, 1) : 0;
    return r;
}

// Kept with the recordset it makes, so the database knows nothing of recordsets.
Recordset Database::openRecordset(std::string_view sql, const Params& params, RecordsetType type) {
    return Recordset(*this, sql, params, type);
}

}  // namespace vt

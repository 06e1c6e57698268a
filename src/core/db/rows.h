#pragma once
// Reading and writing whole rows through the generated row types (row/<Table>.h):
//
//   auto fleets = rows::select<row::Fleet>(db, "WHERE RaceID = ? ORDER BY FleetName", {race});
//   auto fleet  = rows::find<row::Fleet>(db, fleetId);            // std::optional
//   rows::insert(db, fleet);                                      // sets fleet.FleetID
//   rows::update(db, fleet, &row::Fleet::Orders, &row::Fleet::Speed);  // only those columns
//   rows::updateEdited(db, shown, edited);   // a window's save: only what the user changed
//   for (auto& [ship, cls] : rows::join<row::Ship, row::ShipClass>(db,
//            "Ship JOIN ShipClass USING (ShipClassID) WHERE Ship.FleetID = ?", {fleetId}))
//
// A select of figures or of a few columns reads into a row type of the caller's, which lists its
// members with VT_COLUMNS; each member reads the result column of its own name:
//
//   struct Hit { ShipId ShipID; bool hit{}; VT_COLUMNS(Hit, ShipID, hit) };
//   for (const Hit& h : rows::query<Hit>(db, "SELECT ShipID, ... AS hit FROM Ship ...", {fleetId}))
//
// Column names come only from the row types, values are always bound. A Null reads as 0, false
// or "" (the schema's optional references hold 0). An insert writes the columns that differ from
// the row type's defaults (which are the schema's), so the database fills in the rest itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/db/database.h"
#include "core/db/id.h"
#include "core/db/row.h"

// The library's own calls for a value's kind and figures (as sqlite3.h declares them), so that a
// column's number is read where it is assigned: a month reads millions of them.
extern "C" {
int sqlite3_value_type(sqlite3_value*);
long long sqlite3_value_int64(sqlite3_value*);
double sqlite3_value_double(sqlite3_value*);
}

namespace vt::rows {

namespace detail {

// Steps through the rows of one select, reading columns by index.
class Reader {
public:
    // The library's kinds of value (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_NULL; checked in rows.cpp).
    static constexpr int kInteger = 1, kFloat = 2, kNull = 5;
    Reader(Database& db, const std::string& sql, const Params& params);
    bool next();
    Variant at(int column, ColumnKind kind) const;
    // The column read straight, without a Variant, when it holds the plain kind asked for (a Null
    // reads as 0 or ""); false for any other value, which `at` then converts. A month reads
    // millions of columns.
    bool wholeAt(int column, int64_t& v) const {  // a whole number
        sqlite3_value* x = value(column);
        switch (sqlite3_value_type(x)) {
            case kInteger: v = sqlite3_value_int64(x); return true;
            case kNull: v = 0; return true;
            default: return false;
        }
    }
    bool realAt(int column, double& v) const {  // a whole or real number
        sqlite3_value* x = value(column);
        switch (sqlite3_value_type(x)) {
            case kInteger: v = static_cast<double>(sqlite3_value_int64(x)); return true;
            case kFloat: v = sqlite3_value_double(x); return true;
            case kNull: v = 0; return true;
            default: return false;
        }
    }
    bool textAt(int column, std::string& v) const;
    // The result column called `name` (case-insensitive); raises when the select has none.
    int columnNamed(const char* name) const;
    int columnCount() const;
    // Reads the row of `values` (in the select's column order) from now on, not the statement's
    // current row: a row handed over by scanRows.
    void readFrom(sqlite3_value* const* values) { row_ = values; }

private:
    sqlite3_value* value(int column) const { return row_ ? row_[column] : columnValue(column); }
    sqlite3_value* columnValue(int column) const;
    Database* db_;
    Database::Statement st_;
    sqlite3_value* const* row_ = nullptr;
};

// Runs the select `sql` of `reader` (prepared with `params`) as one call of the library and
// calls `take(with, values)` with each row's values, in the select's order (see
// core/db/rowscan.h); `take` sets them as the reader's.
void scanRows(Database& db, Reader& reader, const std::string& sql, const Params& params, void (*take)(void* with, sqlite3_value* const* values),
              void* with);

// A whole number of 32 bits; one outside that range raises its overflow through `at`.
inline int32_t whole32(const Reader& r, int i) {
    int64_t v = 0;
    if (r.wholeAt(i, v) && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    return r.at(i, ColumnKind::Integer).toLongOr(0);
}
inline void assign(int32_t& m, const Reader& r, int i) { m = whole32(r, i); }
inline void assign(int64_t& m, const Reader& r, int i) {
    if (r.wholeAt(i, m)) return;
    const Variant v = r.at(i, ColumnKind::Integer);
    m = v.isNull() ? 0 : v.toLongLong();
}
inline void assign(double& m, const Reader& r, int i) {
    if (!r.realAt(i, m)) m = r.at(i, ColumnKind::Real).toDoubleOr(0);
}
inline void assign(bool& m, const Reader& r, int i) {
    int64_t v = 0;
    m = r.wholeAt(i, v) ? v != 0 : r.at(i, ColumnKind::Bool).toBoolOr(false);
}
inline void assign(std::string& m, const Reader& r, int i) {
    if (!r.textAt(i, m)) m = r.at(i, ColumnKind::Text).toTextOr("");
}
template <class Tag>
void assign(Id<Tag>& m, const Reader& r, int i) {
    m = Id<Tag>(whole32(r, i));
}

inline Variant bind(int32_t v) { return Variant(v); }
inline Variant bind(double v) { return Variant(v); }
inline Variant bind(bool v) { return Variant(v); }
inline Variant bind(const std::string& v) { return Variant(v); }
template <class Tag>
Variant bind(Id<Tag> v) {
    return Variant(v.value());
}

std::string quoted(const char* name);
[[noreturn]] void missingRow(const char* table);
int32_t lastKey(Database& db);

template <class T>
struct IsId : std::false_type {};
template <class Tag>
struct IsId<Id<Tag>> : std::true_type {};

// Whether an autoincrement key is still to be handed out, and setting it once it is.
template <class T>
bool keyUnset(const T& key) {
    if constexpr (IsId<T>::value || std::is_same_v<T, int32_t>) return !key;
    else return false;
}
template <class T>
void setAutoKey(Database& db, T& key) {
    if constexpr (IsId<T>::value || std::is_same_v<T, int32_t>) key = T(lastKey(db));
}

template <class M, class R, class T>
bool sameMember(M member, T R::*named) {
    if constexpr (std::is_same_v<M, T R::*>) return member == named;
    else return false;
}

template <class R>
const std::string& selectList() {
    static const std::string list = [] {
        std::string out;
        R::columns([&](const char* name, auto, unsigned) {
            if (!out.empty()) out += ", ";
            out += quoted(R::kTable) + "." + quoted(name);
        });
        return out;
    }();
    return list;
}

// The result column of each member of R (VT_COLUMNS), in member order; raises for a member the
// select has no column of.
template <class R>
std::vector<int> columnsOfMembers(const Reader& reader) {
    std::vector<int> at;
    R::columns([&](const char* name, auto, unsigned) { at.push_back(reader.columnNamed(name)); });
    return at;
}
template <class R>
void readMembers(R& row, const Reader& reader, const std::vector<int>& at) {
    size_t i = 0;
    R::columns([&](const char*, auto member, unsigned) { assign(row.*member, reader, at[i++]); });
}

template <class R>
void readRow(R& row, const Reader& r, int& i) {
    R::columns([&](const char*, auto member, unsigned) { assign(row.*member, r, i++); });
}

// R's key columns in key order, each quoted and followed by `after`, joined by `between` and led
// by `lead`; "" when R has no key.
template <class R>
std::string keyColumns(const char* lead, const char* between, const char* after) {
    std::string out;
    R::columns([&](const char* name, auto, unsigned flags) {
        if (!(flags & col::Key)) return;
        out += out.empty() ? lead : between;
        out += quoted(name) + after;
    });
    return out;
}

template <class R>
std::string keyCondition() {
    return keyColumns<R>(" WHERE ", " AND ", " = ?");
}

template <class R>
void keyValues(const R& row, Params& params) {
    R::columns([&](const char*, auto member, unsigned flags) {
        if (flags & col::Key) params.push_back(bind(row.*member));
    });
}

}  // namespace detail

// Every row of R's table matching `rest` (WHERE/ORDER BY text of the caller's, with ? values).
template <class R>
std::vector<R> select(Database& db, std::string_view rest = {}, const Params& params = {}) {
    std::string sql = "SELECT " + detail::selectList<R>() + " FROM " + detail::quoted(R::kTable) + " ";
    sql += rest;
    detail::Reader reader(db, sql, params);
    std::vector<R> out;
    while (reader.next()) {
        int i = 0;
        detail::readRow(out.emplace_back(), reader, i);
    }
    return out;
}

// The first row matching `rest`, if any.
template <class R>
std::optional<R> first(Database& db, std::string_view rest = {}, const Params& params = {}) {
    auto all = select<R>(db, std::string(rest) + " LIMIT 1", params);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

// The row with the given key values (in the key's column order).
template <class R, class... K>
std::optional<R> find(Database& db, const K&... key) {
    static const std::string where = detail::keyCondition<R>();
    return first<R>(db, where, Params{detail::bind(key)...});
}

// As find, raising "No current record" when there is no such row.
template <class R, class... K>
R get(Database& db, const K&... key) {
    auto row = find<R>(db, key...);
    if (!row) detail::missingRow(R::kTable);
    return std::move(*row);
}

namespace detail {
template <class R>
void insertRow(Database& db, R& row, bool everyColumn) {
    [[maybe_unused]] static const R defaults{};
    std::string names, marks;
    Params params;
    R::columns([&](const char* name, auto member, unsigned flags) {
        bool autoKey = flags & col::AutoKey;
        if (autoKey ? detail::keyUnset(row.*member) : !everyColumn && row.*member == defaults.*member) return;
        names += (names.empty() ? "" : ", ") + detail::quoted(name);
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(detail::bind(row.*member));
    });
    std::string sql = "INSERT INTO " + detail::quoted(R::kTable);
    sql += names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")";
    db.execute(sql, params);
    R::columns([&](const char*, auto member, unsigned flags) {
        if ((flags & col::AutoKey) && detail::keyUnset(row.*member)) detail::setAutoKey(db, row.*member);
    });
}
}  // namespace detail

// Inserts the row; an autoincrement key left at 0 is handed out by the database and set.
template <class R>
void insert(Database& db, R& row) {
    detail::insertRow(db, row, false);
}

// Inserts the row with every column as it stands, an empty text as '' rather than the schema's
// Null (the report tables, whose readers tell the two apart).
template <class R>
void insertAll(Database& db, R& row) {
    detail::insertRow(db, row, true);
}

// Writes the named members of the row (all non-key columns when none are named), found by key.
template <class R, class... T>
void update(Database& db, const R& row, T R::*... members) {
    std::string sets;
    Params params;
    R::columns([&](const char* name, auto member, unsigned flags) {
        if (flags & col::Key) return;
        if constexpr (sizeof...(members) > 0)
            if (!(detail::sameMember(member, members) || ...)) return;
        sets += (sets.empty() ? "" : ", ") + detail::quoted(name) + " = ?";
        params.push_back(detail::bind(row.*member));
    });
    if (sets.empty()) return;
    detail::keyValues(row, params);
    static const std::string where = detail::keyCondition<R>();
    db.execute("UPDATE " + detail::quoted(R::kTable) + " SET " + sets + where, params);
}

// The outcome of saving the edits to a row a window has shown.
template <class R>
struct Edited {
    bool written = false;      // at least one column was changed and stored
    bool refused = false;      // another connection changed an edited column (or removed the row) meanwhile
    std::optional<R> stored;   // when refused: the row as stored now; nullopt when it is gone
};

// Every column of a row as one text, to tell whether a stored row is still the one read.
template <class R>
std::string rowText(const R& row) {
    std::string out;
    R::columns([&](const char*, auto member, unsigned) { out += detail::bind(row.*member).toTextOr("~") + '\x1f'; });
    return out;
}

// One value of a window's save: a value the user left as shown becomes the stored one (so what
// another copy stored meanwhile stays); false when the user changed it and so did another copy.
template <class T>
bool keepUnedited(T& value, const T& shown, const T& stored) {
    if (value == shown) {
        value = stored;
        return true;
    }
    return stored == shown;
}

// As updateEdited below, with the stored row as the caller read it now (nullopt: gone), for a
// row whose window shows a column together with more (a growing text with its entries).
template <class R>
Edited<R> updateEdited(Database& db, const R& loaded, const R& edited, std::optional<R> stored) {
    Edited<R> out;
    if (!stored) {
        out.refused = true;
        return out;
    }
    std::string sets;
    Params params;
    bool clash = false;
    R::columns([&](const char* name, auto member, unsigned flags) {
        if ((flags & col::Key) || edited.*member == loaded.*member) return;
        if (!((*stored).*member == loaded.*member)) clash = true;
        sets += (sets.empty() ? "" : ", ") + detail::quoted(name) + " = ?";
        params.push_back(detail::bind(edited.*member));
    });
    if (clash) {
        out.refused = true;
        out.stored = std::move(stored);
        return out;
    }
    if (sets.empty()) return out;
    detail::keyValues(loaded, params);
    static const std::string where = detail::keyCondition<R>();
    db.execute("UPDATE " + detail::quoted(R::kTable) + " SET " + sets + where, params);
    out.written = true;
    return out;
}

// Saves a row a window has shown: `loaded` is the row as the window read it, `edited` that row with
// the user's changes. Only the columns in which the two differ are written, so what another copy of
// the program (or another window) stored meanwhile in the other columns stays. When the stored row
// no longer holds the loaded value in a column to be written, or is gone, nothing is written: a
// value derived from what the window read (a control sheet, a total) is never written back over a
// newer one. To be called inside the action's transaction, whose write lock makes the check hold.
template <class R>
Edited<R> updateEdited(Database& db, const R& loaded, const R& edited) {
    static const std::string where = detail::keyCondition<R>();
    Params key;
    detail::keyValues(loaded, key);
    return updateEdited(db, loaded, edited, first<R>(db, where, key));
}

// Whole rows of several tables read together: `fromRest` is the FROM clause onwards, naming
// each table by its own name (no aliases), e.g. "Ship JOIN Fleet USING (FleetID) WHERE ...".
// A table missing from an outer join reads as its zero row.
template <class... R>
std::vector<std::tuple<R...>> join(Database& db, std::string_view fromRest, const Params& params = {}) {
    static const std::string list = [] {
        std::string out;
        ((out += (out.empty() ? "" : ", ") + detail::selectList<R>()), ...);
        return out;
    }();
    std::string sql = "SELECT " + list + " FROM ";
    sql += fromRest;
    detail::Reader reader(db, sql, params);
    std::vector<std::tuple<R...>> out;
    while (reader.next()) {
        auto& t = out.emplace_back();
        int i = 0;
        std::apply([&](auto&... row) { (detail::readRow(row, reader, i), ...); }, t);
    }
    return out;
}

// Every row of a whole select (`sql` from SELECT on) into R, a row type whose members are
// listed by VT_COLUMNS (or a generated row): each member reads the column of its own name.
template <class R>
std::vector<R> query(Database& db, std::string_view sql, const Params& params = {}) {
    detail::Reader reader(db, std::string(sql), params);
    const std::vector<int> at = detail::columnsOfMembers<R>(reader);
    std::vector<R> out;
    while (reader.next()) detail::readMembers(out.emplace_back(), reader, at);
    return out;
}

// The same rows as query, handed over by the library inside one call rather than returned one
// by one: for the month's reads of whole tables, where a row's return costs more than its values.
// `expected` rows are made room for at once.
template <class R>
std::vector<R> scan(Database& db, std::string_view sql, const Params& params = {}, std::size_t expected = 0) {
    detail::Reader reader(db, std::string(sql), params);
    const std::vector<int> at = detail::columnsOfMembers<R>(reader);
    std::vector<R> out;
    out.reserve(expected);
    struct Taking {
        detail::Reader& reader;
        const std::vector<int>& at;
        std::vector<R>& out;
    } taking{reader, at, out};
    detail::scanRows(
        db, reader, std::string(sql), params,
        [](void* with, sqlite3_value* const* values) {
            auto& t = *static_cast<Taking*>(with);
            t.reader.readFrom(values);
            detail::readMembers(t.out.emplace_back(), t.reader, t.at);
        },
        &taking);
    return out;
}

// How many rows a read of the whole of `table` (a name of code's own) can give at most, as far as
// room made for them is worth it: its highest rowid, none above a bound (a row far out would
// make room for nothing that comes).
std::size_t rowsAtMost(Database& db, std::string_view table);

// The first row of a select, if any.
template <class R>
std::optional<R> queryFirst(Database& db, std::string_view sql, const Params& params = {}) {
    auto all = query<R>(db, sql, params);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

}  // namespace vt::rows

// VT_COLUMNS(Type, member...) inside a struct lists its members as columns of the same names.
#define VT_ROWS_PARENS ()
#define VT_ROWS_EXPAND(...) VT_ROWS_EXPAND3(VT_ROWS_EXPAND3(VT_ROWS_EXPAND3(VT_ROWS_EXPAND3(__VA_ARGS__))))
#define VT_ROWS_EXPAND3(...) VT_ROWS_EXPAND2(VT_ROWS_EXPAND2(VT_ROWS_EXPAND2(VT_ROWS_EXPAND2(__VA_ARGS__))))
#define VT_ROWS_EXPAND2(...) VT_ROWS_EXPAND1(VT_ROWS_EXPAND1(VT_ROWS_EXPAND1(VT_ROWS_EXPAND1(__VA_ARGS__))))
#define VT_ROWS_EXPAND1(...) __VA_ARGS__
#define VT_ROWS_EACH(T, ...) __VA_OPT__(VT_ROWS_EXPAND(VT_ROWS_EACH_STEP(T, __VA_ARGS__)))
#define VT_ROWS_EACH_STEP(T, m, ...) v(#m, &T::m, 0u); __VA_OPT__(VT_ROWS_EACH_AGAIN VT_ROWS_PARENS(T, __VA_ARGS__))
#define VT_ROWS_EACH_AGAIN() VT_ROWS_EACH_STEP
#define VT_COLUMNS(T, ...)                     \
    template <class V>                         \
    static void columns(V&& v) {               \
        VT_ROWS_EACH(T, __VA_ARGS__)           \
    }

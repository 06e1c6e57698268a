#pragma once
// Many rows of one table inserted with a few statements in place of one a row: each statement
// takes a power of two of rows, so a run leaves only a handful of statement texts to compile.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/database.h"

namespace vt {

// The values of rows put straight into a statement, in column order: a batch of a hundred
// thousand rows then makes no Variant for each of its values.
class RowBinder {
public:
    RowBinder& operator<<(int64_t v);
    RowBinder& operator<<(int32_t v) { return *this << static_cast<int64_t>(v); }
    RowBinder& operator<<(double v);
    RowBinder& operator<<(std::string_view v);  // copied by the statement
    RowBinder& operator<<(const Variant& v);
    RowBinder& null();

private:
    friend struct RowBinderAccess;
    RowBinder(const Database& db, sqlite3_stmt* st) : db_(db), st_(st) {}
    const Database& db_;
    sqlite3_stmt* st_;
    int at_ = 1;
};
// Puts the values of row `row` (counted from 0) into `out`.
using FillRow = std::function<void(size_t row, RowBinder& out)>;

// Inserts the rows whose values lie one after another in `values` (`columns` to a row), in that
// order, with `head` ("INSERT INTO T (a, b) VALUES") before the rows' value lists.
void insertRows(const std::string& head, size_t columns, const Params& values);
// The same for `rows` rows of `columns` values each, put by `fill`.
void insertRows(const std::string& head, size_t columns, size_t rows, const FillRow& fill);

// Sets `columns` of the rows of `table` whose `key` (a whole-number key, or rowid) is given, from
// `values` (a key, then its columns' values, a row after another; each key once), with one UPDATE
// through a keyed temporary table in place of one a row.
void updateByKey(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values);
// The same for `rows` rows, each put by `fill` as its key and then its columns' values.
void updateByKey(const std::string& table, const std::string& key, const std::vector<std::string>& columns, size_t rows,
                 const FillRow& fill);

// The same with one compiled statement run for each row: for the rows of a narrow table, writing
// each by its key costs less than staging them all and looking each up twice. Gives how many rows
// the statement changed in all, as the database counts a statement's own changes.
long long updateEachByKey(const std::string& table, const std::string& key, const std::vector<std::string>& columns, size_t rows,
                          const FillRow& fill);

// The same, where a null value keeps the column as it is: rows that change different columns
// written by one statement, each row once.
void updateByKeyKeeping(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values);
void updateByKeyKeeping(const std::string& table, const std::string& key, const std::vector<std::string>& columns, size_t rows,
                        const FillRow& fill);

// Deletes the rows of `table` whose `key` is one of `keys` (each once), the same way.
void deleteByKey(const std::string& table, const std::string& key, const Params& keys);
void deleteByKey(const std::string& table, const std::string& key, const std::vector<int64_t>& keys);

}  // namespace vt

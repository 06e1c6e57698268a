#pragma once
// Many rows of one table inserted with a few statements in place of one a row: each statement
// takes a power of two of rows, so a run leaves only a handful of statement texts to compile.
#include <cstddef>
#include <string>
#include <vector>

#include "core/db/database.h"

namespace vt {

// Inserts the rows whose values lie one after another in `values` (`columns` to a row), in that
// order, with `head` ("INSERT INTO T (a, b) VALUES") before the rows' value lists.
void insertRows(const std::string& head, size_t columns, const Params& values);

// Sets `columns` of the rows of `table` whose `key` (a whole-number key, or rowid) is given, from
// `values` (a key, then its columns' values, a row after another; each key once), with one UPDATE
// through a keyed temporary table in place of one a row.
void updateByKey(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values);

// The same, where a null value keeps the column as it is: rows that change different columns
// written by one statement, each row once.
void updateByKeyKeeping(const std::string& table, const std::string& key, const std::vector<std::string>& columns, const Params& values);

// Deletes the rows of `table` whose `key` is one of `keys` (each once), the same way.
void deleteByKey(const std::string& table, const std::string& key, const Params& keys);

}  // namespace vt

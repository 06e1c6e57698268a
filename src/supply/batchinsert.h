#pragma once
// Many rows of one table inserted with a few statements in place of one a row: each statement
// takes a power of two of rows, so a run leaves only a handful of statement texts to compile.
#include <cstddef>
#include <string>

#include "core/db/database.h"

namespace vt::supply {

// Inserts the rows whose values lie one after another in `values` (`columns` to a row), in that
// order, with `head` ("INSERT INTO T (a, b) VALUES") before the rows' value lists.
void insertRows(const std::string& head, size_t columns, const Params& values);

}  // namespace vt::supply

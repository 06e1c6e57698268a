#pragma once
// A select's rows handed over inside one call of the library: the select runs as the argument
// list of an aggregate of our own (`vt_rows`), so no row comes back through a step of its own. A
// month reads millions of rows of whole tables, and each row's return costs more than its values.
#include <exception>

struct sqlite3;
struct sqlite3_stmt;
typedef struct Mem sqlite3_value;  // as the library declares it

namespace vt::rowscan {

inline constexpr const char* kFunction = "vt_rows";

// Adds the aggregate to a connection as it opens. Outside run() it refuses to be called.
void addTo(sqlite3* db);

// What is called with each row's values: a plain call and what it works on, one indirect call a
// row.
struct Taker {
    void (*call)(void* with, sqlite3_value* const* values);
    void* with;
};

// Steps `st`, a select of the aggregate over the rows, to its end, calling `take` with each row's
// values in the order the select gives them. What `take` throws stops the select at that row and
// is kept in `thrown`. Returns the step's last result code.
int run(sqlite3_stmt* st, Taker take, std::exception_ptr& thrown);

}  // namespace vt::rowscan

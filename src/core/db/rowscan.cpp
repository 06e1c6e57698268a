#include "core/db/rowscan.h"

#include <sqlite3.h>

#include <utility>

namespace vt::rowscan {

namespace {

struct Taking {
    Taker take{};
    std::exception_ptr* thrown = nullptr;
};
// The select being run on this thread (a connection is used by one thread at a time, and `take`
// runs no statement of its own).
thread_local Taking* running = nullptr;

void stepRow(sqlite3_context* ctx, int, sqlite3_value** values) {
    Taking* t = running;
    if (!t) {
        sqlite3_result_error(ctx, "vt_rows is called only by the program's own reads", -1);
        return;
    }
    try {
        t->take.call(t->take.with, values);
    } catch (...) {
        *t->thrown = std::current_exception();
        sqlite3_result_error(ctx, "a row could not be read", -1);
    }
}

void endRows(sqlite3_context* ctx) { sqlite3_result_null(ctx); }

}  // namespace

void addTo(sqlite3* db) { sqlite3_create_function_v2(db, kFunction, -1, SQLITE_UTF8, nullptr, nullptr, &stepRow, &endRows, nullptr); }

int run(sqlite3_stmt* st, Taker take, std::exception_ptr& thrown) {
    Taking t{take, &thrown};
    Taking* outer = std::exchange(running, &t);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    running = outer;
    return rc;
}

}  // namespace vt::rowscan

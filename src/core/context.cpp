#include "core/context.h"

#include "core/errors.h"

namespace vt {

Context& ctx() {
    static Context c;
    return c;
}

Database& dbVeltrane() {
    if (!ctx().game) throw VtError(91, kProgramSource, "The game database is not open.");
    return *ctx().game;
}

bool gameDatabaseOpen() { return static_cast<bool>(ctx().game); }
bool reportDatabaseOpen() { return static_cast<bool>(ctx().report); }
void closeGameDatabase() { ctx().game.reset(); }

Database& dbReport() {
    if (!ctx().report) throw VtError(91, kProgramSource, "The report database is not open.");
    return *ctx().report;
}

}  // namespace vt

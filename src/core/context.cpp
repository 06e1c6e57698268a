#include "core/context.h"

#include "core/db/database.h"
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
void closeGameDatabase() {
    std::shared_ptr<Database> game = std::move(ctx().game);
    // Closed whatever the disk says; what it failed to store is told.
    if (game && game.use_count() == 1) game->finishWrites();
}

Database& dbReport() {
    if (!ctx().report) throw VtError(91, kProgramSource, "The report database is not open.");
    return *ctx().report;
}

}  // namespace vt

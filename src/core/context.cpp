#include "core/context.h"

#include "core/action.h"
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

Database& dbReport() {
    if (!ctx().report) throw VtError(91, kProgramSource, "The report database is not open.");
    return *ctx().report;
}

Dialogs& dialogs() {
    if (!ctx().dialogs) throw VtError(91, kProgramSource, "No dialogs are installed.");
    return actionDialogs();
}

}  // namespace vt

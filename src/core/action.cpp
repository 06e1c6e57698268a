#include "core/action.h"

#include <memory>
#include <optional>

#include "core/context.h"

namespace vt {

void showErrorBox(const VtError& e) {
    if (ctx().dialogs) ctx().dialogs->message(errorBoxText(e, ctx().settings.contactAddress), errorBoxTitle(e));
}

bool runAction(const std::string& procedure, const std::function<void()>& body) {
    // Hold the databases for the whole action, even if it closes or swaps them.
    std::shared_ptr<Database> game = ctx().game;
    std::shared_ptr<Database> report = ctx().report;
    std::optional<Transaction> tg, tr;
    try {
        if (game) tg.emplace(*game);
        if (report) tr.emplace(*report);
        body();
        if (tr) tr->commit();
        if (tg) tg->commit();
        return true;
    } catch (...) {
        tr.reset();
        tg.reset();
        try {
            rethrowIn(procedure.c_str());
        } catch (const VtError& e) {
            showErrorBox(e);
        }
        return false;
    }
}

}  // namespace vt

#include "core/action.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/context.h"
#include "core/db/database.h"

namespace vt {

namespace {

// One running action: its databases and their transactions.
struct Frame {
    std::shared_ptr<Database> game, report;
    std::optional<Transaction> tg, tr;
    void begin() {
        if (game) tg.emplace(*game);
        if (report) tr.emplace(*report);
    }
    void commit() {
        if (tr) tr->commit();
        if (tg) tg->commit();
        tr.reset();
        tg.reset();
    }
    void rollback() {
        tr.reset();
        tg.reset();
    }
};

std::vector<Frame*>& frames() {
    static std::vector<Frame*> f;
    return f;
}

}  // namespace

void showErrorBox(const VtError& e) {
    if (ctx().dialogs) ctx().dialogs->message(errorBoxText(e, ctx().settings.contactAddress), errorBoxTitle(e));
}

bool runAction(const std::string& procedure, const std::function<void()>& body) {
    // Hold the databases for the whole action, even if it closes or swaps them.
    Frame frame{ctx().game, ctx().report, {}, {}};
    frames().push_back(&frame);
    struct Pop {
        ~Pop() { frames().pop_back(); }
    } pop;
    try {
        frame.begin();
        body();
        frame.commit();
        return true;
    } catch (...) {
        frame.rollback();
        try {
            rethrowIn(procedure.c_str());
        } catch (const VtError& e) {
            showErrorBox(e);
        }
        return false;
    }
}

void outsideAction(const std::function<void()>& body) {
    auto& fs = frames();
    // Innermost first: savepoints are released before the outer transaction commits.
    for (auto it = fs.rbegin(); it != fs.rend(); ++it) (*it)->commit();
    struct Resume {
        ~Resume() {
            for (Frame* f : frames()) f->begin();
        }
    } resume;
    body();
}

}  // namespace vt

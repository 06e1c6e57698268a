#include "core/action.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/changes.h"
#include "core/command.h"
#include "core/commandwrites.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/monthwatch.h"
#include "core/rules/catalogue.h"

namespace vt {

namespace {

struct Frame;
std::vector<Frame*>& frames();

// One running action: its databases and their transactions.
struct Frame {
    std::shared_ptr<Database> game, report;
    std::optional<Transaction> tg, tr;
    long long gameRowsAtStart = 0;
    long long rowsAccounted = 0;  // game rows its commands and window settings changed
    long long gameRows() const { return game ? game->counters().rowsChanged : 0; }
    // Immediate: the write locks are taken first, so another copy's save is waited out (the busy
    // timeout) instead of failing when this action first writes after reading.
    void begin() {
        if (game) tg.emplace(*game, Database::Begin::Immediate);
        if (report) tr.emplace(*report, Database::Begin::Immediate);
    }
    // The game database first: the report side only holds tables every report refills and the
    // game database's location, so losing it when its own commit fails costs no game data.
    void commit() {
        const bool gameWrote = game && game->hasWritten();
        try {
            if (tg) tg->commit();
        } catch (...) {
            rollback();
            throw;
        }
        tg.reset();
        try {
            if (tr) tr->commit();
        } catch (const VtError& e) {
            tr.reset();
            if (!e.isCondition()) throw;
            if (!gameWrote || frames().size() > 1) throw;
            throw VtError::condition(e.number(), e.source(),
                                     e.description() + " The changes to the game database were saved.");
        }
        tr.reset();
    }
    void rollback() {
        tr.reset();
        tg.reset();
        reloadRules();  // a rules edit rolled back must not stay in the catalogue
    }
};

std::vector<Frame*>& frames() {
    static std::vector<Frame*> f;
    return f;
}

struct Deferred {
    std::string text, title;
};

long long& triedCommands() {
    static long long n = 0;
    return n;
}

std::vector<std::string>& writersOutsideCommands() {
    static std::vector<std::string> w;
    return w;
}

std::deque<Deferred>& deferred() {
    static std::deque<Deferred> d;
    return d;
}

// Every database an action may hold a transaction on.
std::vector<std::shared_ptr<Database>> openConnections() {
    std::vector<std::shared_ptr<Database>> dbs;
    auto add = [&](const std::shared_ptr<Database>& db) {
        if (db && std::find(dbs.begin(), dbs.end(), db) == dbs.end()) dbs.push_back(db);
    };
    for (Frame* f : frames()) {
        add(f->game);
        add(f->report);
    }
    add(ctx().game);
    add(ctx().report);
    return dbs;
}

bool anyWritten() {
    for (const auto& db : openConnections())
        if (db->hasWritten()) return true;
    return false;
}

// While a window is open no transaction that has written nothing stays open: it is ended and
// started again afterwards. One that has written cannot be ended without storing half an action;
// it stays, and the scripted dialogs of the tests flag the caller.
class WindowScope {
public:
    WindowScope() {
        for (const auto& db : openConnections())
            if (db->transactionDepth() > 0 && !db->hasWritten()) paused_.emplace_back(db, db->pause());
        if (transactionHeld())
            std::cerr << "Veltrane: a window opened while an action holds unsaved changes\n";
    }
    ~WindowScope() {
        for (auto& [db, depth] : paused_) {
            try {
                db->resume(depth);
            } catch (...) {
            }
        }
    }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    std::vector<std::pair<std::shared_ptr<Database>, int>> paused_;
};

Dialogs& target() {
    if (!ctx().dialogs) throw VtError(91, kProgramSource, "No dialogs are installed.");
    return *ctx().dialogs;
}

// Messages held back while an action's changes are unsaved, shown once they are stored or undone.
void showDeferred() {
    if (!ctx().dialogs) {
        deferred().clear();
        return;
    }
    while (!deferred().empty()) {
        Deferred d = std::move(deferred().front());
        deferred().pop_front();
        WindowScope w;
        ctx().dialogs->message(d.text, d.title);
    }
}

class ActionDialogs : public Dialogs {
public:
    void message(const std::string& text, const std::string& title) override {
        Dialogs& d = target();
        // A message needs no answer: the action goes on and the box follows when it has ended.
        if (!frames().empty() && anyWritten()) {
            deferred().push_back({text, title});
            return;
        }
        WindowScope w;
        d.message(text, title);
    }
    bool yesNo(const std::string& text, const std::string& title) override {
        Dialogs& d = target();
        WindowScope w;
        return d.yesNo(text, title);
    }
    Answer yesNoCancel(const std::string& text, const std::string& title) override {
        Dialogs& d = target();
        WindowScope w;
        return d.yesNoCancel(text, title);
    }
    std::optional<std::string> inputText(const std::string& prompt, const std::string& title,
                                         const std::string& initial) override {
        Dialogs& d = target();
        WindowScope w;
        return d.inputText(prompt, title, initial);
    }
    std::optional<std::string> inputNumber(const std::string& prompt, const std::string& title, const NumberField& field) override {
        Dialogs& d = target();
        WindowScope w;
        return d.inputNumber(prompt, title, field);
    }
    std::optional<std::string> inputName(const std::string& prompt, const std::string& title, int limit) override {
        Dialogs& d = target();
        WindowScope w;
        return d.inputName(prompt, title, limit);
    }
    bool passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) override {
        Dialogs& d = target();
        WindowScope w;
        return d.passwordWindow(caption, accept);
    }
    std::optional<std::string> chooseFile(const std::string& title, const std::string& filter,
                                          const std::string& folder, bool forSaving) override {
        Dialogs& d = target();
        WindowScope w;
        return d.chooseFile(title, filter, folder, forSaving);
    }
};

}  // namespace

Dialogs& actionDialogs() {
    static ActionDialogs d;
    return d;
}

Dialogs& dialogs() {
    target();
    return actionDialogs();
}

bool transactionHeld() {
    for (const auto& db : openConnections())
        if (db->transactionDepth() > 0) return true;
    return false;
}

void showErrorBox(const VtError& e) {
    if (!ctx().dialogs) return;
    if (e.isCondition()) actionDialogs().message(e.description());
    else actionDialogs().message(errorBoxText(e, ctx().settings.contactAddress), errorBoxTitle(e));
}

namespace {

// A command's rows count for every action around it; an outermost action that stored game rows
// no command accounts for is a writer called past the command list.
void noteWhereRowsWereWritten(const Frame& frame, const std::string& procedure) {
    const long long rows = frame.gameRows() - frame.gameRowsAtStart;
    if (rows <= 0) return;
    if (rightOf(procedure)) {
        for (Frame* f : frames())
            if (f != &frame && f->game == frame.game) f->rowsAccounted += rows;
        return;
    }
    if (frames().size() == 1 && rows > frame.rowsAccounted) {
        auto& w = writersOutsideCommands();
        if (std::find(w.begin(), w.end(), procedure) == w.end()) w.push_back(procedure);
    }
}

}  // namespace

WindowSettingWrite::WindowSettingWrite() : rowsAtStart_(ctx().game ? ctx().game->counters().rowsChanged : 0) {}

WindowSettingWrite::~WindowSettingWrite() {
    if (!ctx().game) return;
    const long long rows = ctx().game->counters().rowsChanged - rowsAtStart_;
    for (Frame* f : frames())
        if (f->game == ctx().game) f->rowsAccounted += rows;
}

std::vector<std::string> actionsWritingOutsideCommands() { return writersOutsideCommands(); }
void clearActionsWritingOutsideCommands() { writersOutsideCommands().clear(); }
long long commandsTried() { return triedCommands(); }

bool runAction(const std::string& procedure, const std::function<void()>& body) {
    if (rightOf(procedure)) ++triedCommands();
    // Nothing is read from or written to a game file another program replaced or changed: the
    // answer (see monthwatch.h) closes it and tells the user why nothing was done. Without one
    // the save itself is refused, saying why.
    if (frames().empty() && answersGameFileChanges() && gameFileChangedElsewhere()) return false;
    // Hold the databases for the whole action, even if it closes or swaps them.
    Frame frame{ctx().game, ctx().report, {}, {}};
    frames().push_back(&frame);
    struct Pop {
        ~Pop() {
            frames().pop_back();
            // Held-back messages follow as soon as no transaction holds unsaved changes: at the
            // end of the outermost action, or of an action run from a window opened mid-action.
            if (!anyWritten()) {
                try {
                    showDeferred();
                } catch (...) {
                }
            }
            // What the action stored is announced once no transaction is open, so the windows
            // that show it read the stored state, in actions of their own.
            if (!transactionHeld()) announceChanges(showErrorBox);
        }
    } pop;
    std::optional<VtError> failure;
    try {
        frame.begin();
        frame.gameRowsAtStart = frame.gameRows();
        body();
        frame.commit();
        noteWhereRowsWereWritten(frame, procedure);
        return true;
    } catch (...) {
        frame.rollback();
        try {
            rethrowIn(procedure.c_str());
        } catch (const VtError& e) {
            failure = e;
        }
    }
    // The box follows whatever the action had to say before it failed.
    if (!anyWritten()) showDeferred();
    showErrorBox(*failure);
    return false;
}

void outsideAction(const std::function<void()>& body) {
    // Each database's transaction ends: one that wrote nothing is simply ended, one that wrote is
    // stored, since the caller has declared the work before the window complete in itself.
    std::vector<std::pair<std::shared_ptr<Database>, int>> paused;
    struct Resume {
        std::vector<std::pair<std::shared_ptr<Database>, int>>& paused;
        ~Resume() {
            for (auto& [db, depth] : paused) {
                try {
                    db->resume(depth);
                } catch (...) {
                }
            }
        }
    } resume{paused};
    for (const auto& db : openConnections())
        if (db->transactionDepth() > 0) paused.emplace_back(db, db->pause());
    showDeferred();
    announceChanges(showErrorBox);
    body();
}

std::string changedElsewhere(const std::string& what, bool gone) {
    if (gone)
        return "Another copy of the program or another window has removed this " + what +
               " since this window read it, so nothing was saved.";
    return "Another copy of the program or another window has changed this " + what +
           " since this window read it, so nothing was saved. The window now shows what the " + what +
           " holds; make your changes again.";
}

}  // namespace vt

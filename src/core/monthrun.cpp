#include "core/monthrun.h"

#include <algorithm>
#include <chrono>

#include "core/context.h"
#include "core/db/database.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/heldfigures.h"

#include <sqlite3.h>

namespace vt::month {

void BatchDialogs::message(const std::string& text, const std::string& title) {
    told_.push_back(title.empty() ? text : title + ": " + text);
}

void BatchDialogs::refuse(const std::string& what) {
    throw VtError(err::Internal, kProgramSource, "A step of the month asked the user: " + what);
}

bool BatchDialogs::yesNo(const std::string& text, const std::string&) { refuse(text); }
Answer BatchDialogs::yesNoCancel(const std::string& text, const std::string&) { refuse(text); }
std::optional<std::string> BatchDialogs::inputText(const std::string& prompt, const std::string&, const std::string&) {
    refuse(prompt);
}
bool BatchDialogs::passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>&) {
    refuse(caption);
}
std::optional<std::string> BatchDialogs::chooseFile(const std::string& title, const std::string&, const std::string&, bool) {
    refuse(title);
}

int BatchContext::roll(int sides) const { return RollDice(sides); }

std::string endedElsewhere(int shownTurn, int storedTurn) {
    const std::string nothing = ". This month was not run and nothing was changed.";
    if (storedTurn > shownTurn)
        return "Another copy of the program has ended turn " + std::to_string(shownTurn) +
               " meanwhile: the game is now at turn " + std::to_string(storedTurn) + nothing;
    return "The game database holds turn " + std::to_string(storedTurn) + ", not turn " + std::to_string(shownTurn) +
           " as shown here: another copy of the program has changed it" + nothing;
}

std::vector<PhaseTime> runPhases(BatchContext& context, std::vector<Phase> steps) {
    std::stable_sort(steps.begin(), steps.end(), [](const Phase& a, const Phase& b) { return a.order < b.order; });
    const std::vector<Phase>& all = steps;
    // One transaction that any failing step rolls back whole: its statements need not undo
    // themselves one by one.
    OrFailWhileInTransaction orFail(ctx().game.get());
    std::vector<PhaseTime> times;
    int done = 0;
    HeldFigureNotes heldNotes;
    forgetHeldFigures();
    for (const Phase& p : all) {
        if (p.when && !p.when()) {
            ++done;
            continue;
        }
        // A step without a text of its own runs under the caption of the one before.
        if (!p.caption.empty()) context.progress.announce(p.caption, p.logged, done, static_cast<int>(all.size()));
        const auto start = std::chrono::steady_clock::now();
        try {
            p.run(context);
        } catch (const VtError& e) {
            forgetHeldFigures();
            const std::string text =
                "The step \"" + (p.caption.empty() ? p.id : p.caption) + "\" failed: " + e.description() + "\nThe month was not ended; the game is as it was.";
            if (e.isCondition()) throw VtError::condition(e.number(), e.source(), text);
            VtError named(e.number(), e.source(), text);
            named.setProcedure("End Turn");
            throw named;
        } catch (const std::exception& e) {
            forgetHeldFigures();
            throw VtError(err::Internal, kProgramSource,
                          "The step \"" + (p.caption.empty() ? p.id : p.caption) + "\" failed: " + e.what() + "\nThe month was not ended; the game is as it was.",
                          "End Turn");
        }
        // What the step held is told with what it tells after the month.
        for (const std::string& line : takeHeldFigures()) context.dialogs.message(line);
        times.push_back({p.id, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()});
        ++done;
    }
    return times;
}

namespace {
constexpr int kPulseSteps = 20000;  // virtual machine steps between two calls: well under a millisecond

int pulseOf(void* sink) {
    static_cast<ProgressSink*>(sink)->pulse();
    return 0;  // never interrupts the statement
}
}  // namespace

StatementPulse::StatementPulse(Database& db, ProgressSink& sink) : db_(db) {
    if (db_.handle()) sqlite3_progress_handler(db_.handle(), kPulseSteps, pulseOf, &sink);
}

StatementPulse::~StatementPulse() {
    if (db_.handle()) sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr);
}

}  // namespace vt::month

#pragma once
// The engine of the end of a month: it runs the steps it is given (id, caption, order) in order
// inside the caller's transaction. The engine knows no domain (the month's table is
// turn/monthtable); a step gets everything it may use through its batch context.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/dialogs.h"
#include "row/ids.h"

namespace vt {
class Database;
}

namespace vt::month {

// Where the run reports what it is doing: the progress window, or nothing in a batch run.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // A step begins: `caption` names it; `logged` adds it as a line of the run's log (a step
    // announced in the caption only does not); done/total is how far the run is.
    virtual void announce(const std::string& caption, bool logged, int done, int total) = 0;
    // A line of the step's own (a race's title while a per-race step works on it).
    virtual void line(const std::string& text) = 0;
    // A row loop's chance to keep the screen alive.
    virtual void tick() {}
    // Called from inside a long statement (StatementPulse): the window may repaint itself, but
    // no event may run and nothing may touch the database, whose statement is still stepping.
    virtual void pulse() {}
};

// While it lives, the statements run on `db` call the sink's pulse() every few thousand steps,
// so a step, the copy or the commit that takes seconds in one statement keeps its window painted.
class StatementPulse {
public:
    StatementPulse(Database& db, ProgressSink& sink);
    ~StatementPulse();
    StatementPulse(const StatementPulse&) = delete;
    StatementPulse& operator=(const StatementPulse&) = delete;

private:
    Database& db_;
};

// Reports nowhere: scripts and tests.
class NoProgress : public ProgressSink {
public:
    void announce(const std::string&, bool, int, int) override {}
    void line(const std::string&) override {}
};

// Dialogs of a step of the month: nothing may be asked mid-run. A plain message is kept and told
// after the run; a question, input, password or file choice fails the run (it names the step's
// question), so a step that would ask is found by its tests.
class BatchDialogs : public Dialogs {
public:
    void message(const std::string& text, const std::string& title = {}) override;
    bool yesNo(const std::string& text, const std::string& title = {}) override;
    Answer yesNoCancel(const std::string& text, const std::string& title = {}) override;
    std::optional<std::string> inputText(const std::string& prompt, const std::string& title = {},
                                         const std::string& initial = {}) override;
    bool passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& filter, const std::string& folder,
                                          bool forSaving = false) override;
    // The messages told during the run, "title: text" when titled, in order.
    const std::vector<std::string>& told() const { return told_; }

private:
    [[noreturn]] void refuse(const std::string& what);
    std::vector<std::string> told_;
};

// What a step read that a later step of the same month may take in place of reading it again,
// kept by its type (the domain's). Whether it still stands for the file is the reading's to say:
// the month is one transaction, so nothing but its own steps changes the file meanwhile.
class Readings {
public:
    template <class T>
    void keep(std::shared_ptr<const T> reading) {
        kept_[std::type_index(typeid(T))] = std::move(reading);
    }
    template <class T>
    std::shared_ptr<const T> find() const {
        const auto it = kept_.find(std::type_index(typeid(T)));
        return it == kept_.end() ? nullptr : std::static_pointer_cast<const T>(it->second);
    }

private:
    std::map<std::type_index, std::shared_ptr<const void>> kept_;
};

// What a step works with: the game and the month being ended (the new month is turn + 1).
struct BatchContext {
    GameId gameID;
    int turn = 0;
    ProgressSink& progress;
    Dialogs& dialogs;
    Readings readings;
    // The dice of the run (the program's one generator).
    int roll(int sides) const;
};

struct Phase {
    Phase() = default;
    Phase(std::string id, std::string caption, int order, bool logged, std::function<void(BatchContext&)> run,
          std::function<bool()> when = {})
        : id(std::move(id)), caption(std::move(caption)), order(order), logged(logged), run(std::move(run)), when(std::move(when)) {}

    std::string id;       // unique within the month
    std::string caption;  // the announcement, e.g. "Calculating Growth"
    int order = 0;        // the place in the month: lower first
    bool logged = true;   // false: announced in the caption only
    std::function<void(BatchContext&)> run;
    // Whether the step belongs to this month (a game switch); empty: always. A step that does
    // not is neither announced nor run.
    std::function<bool()> when;
};

// The refusal of a month whose turn another copy of the program ended meanwhile.
std::string endedElsewhere(int shownTurn, int storedTurn);
// The refusal of a month whose game another copy of the program (or vtdb) restored after it was
// opened here.
inline const char* kRestoredElsewhere =
    "The game was restored to an earlier month (by another copy of the program or by vtdb restore) after it was opened here, "
    "so this month was not run and nothing was changed. Open the game again (Game, Select Database) and go on with the "
    "restored game.";

struct PhaseTime {
    std::string id;
    double seconds = 0;
};

// Runs the steps by their order (equal orders as given). A step that fails raises a VtError that
// names its caption; the caller's transaction is then to be rolled back whole.
std::vector<PhaseTime> runPhases(BatchContext& context, std::vector<Phase> steps);

}  // namespace vt::month

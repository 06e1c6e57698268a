#include "month_run.h"

#include <iostream>

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/diskerrors.h"
#include "core/db/pagecheck.h"
#include "core/dice.h"
#include "core/errors.h"
#include "core/gamelock.h"
#include "core/gamesettings.h"
#include "core/installsettings.h"
#include "core/keptshared.h"
#include "folder.h"
#include "games/games.h"
#include "turn/endturn.h"

namespace fs = std::filesystem;

namespace vt::tools {

namespace {

// Messages go to standard error; a question refuses.
class MonthToolDialogs : public Dialogs {
public:
    void message(const std::string& text, const std::string& title) override {
        std::cerr << "vtdb: " << (title.empty() ? "" : title + ": ") << text << "\n";
    }
    bool yesNo(const std::string&, const std::string&) override { return false; }
    Answer yesNoCancel(const std::string&, const std::string&) override { return Answer::Cancel; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override { return std::nullopt; }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
};

}  // namespace

MonthsRun runMonths(GameId gameID, int months, std::optional<uint64_t> seed, const std::vector<month::Phase>* steps) {
    MonthsRun out;
    game() = readGameSettings(readGameRow(gameID));
    if (seed) dice::seed(*seed);
    month::NoProgress quiet;
    for (int i = 0; i < months; ++i) {
        turn::MonthResult r = steps ? turn::runMonth(quiet, *steps) : turn::runMonth(quiet);
        for (const auto& t : r.told) std::cerr << "vtdb: " << t << "\n";
        if (!r.refusal.empty()) std::cerr << "vtdb: " << r.refusal << "\n";
        out.inDoubt = r.inDoubt;
        if (!r.ended) break;
        ++out.ended;
        out.times = r.times;
        out.keptSeconds = r.keptSeconds;
    }
    return out;
}

MonthsRun runMonthsInFolder(const fs::path& dir, int months, std::optional<uint64_t> seed, const std::vector<month::Phase>* steps) {
    MonthToolDialogs quiet;
    Dialogs* before = ctx().dialogs;
    ctx().dialogs = &quiet;
    try {
        const auto held = GameHold::take((dir / "Veltrane.mdb").string(), GameHold::By::Vtdb);
        FolderGame g = openFolderGame(dir);
        ctx().settings = g.settings;
        ctx().game = g.db;
        g.db.reset();
        MonthsRun r = runMonths(g.gameID, months, seed, steps);
        // The log into the file before it closes, where a failing disk is seen (closing says nothing).
        if (r.ended > 0) {
            try {
                ctx().game->checkpoint();
            } catch (const VtError& e) {
                if (e.number() != err::Locked)
                    months::noteUnconfirmed(months::monthEndedBut(game().nGameTurn - 1, "The disk did not confirm that it wrote the game's log into the file (" +
                                                                                          diskCause(e) + ")."));
            }
        }
        ctx().game.reset();
        ctx().dialogs = before;
        return r;
    } catch (...) {
        ctx().game.reset();
        ctx().dialogs = before;
        throw;
    }
}

}  // namespace vt::tools

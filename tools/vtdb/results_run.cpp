#include "results_run.h"

#include <QGuiApplication>

#include <memory>

#include "core/access.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/gamesettings.h"
#include "core/keptmonths.h"
#include "core/rules/catalogue.h"
#include "core/installsettings.h"
#include "folder.h"
#include "core/session.h"
#include "games/games.h"
#include "results/turnresults.h"

namespace fs = std::filesystem;

namespace vt::tools {

namespace {

// Laying out the PDF needs fonts, and so a GUI application, though no window opens.
void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vtdb";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Puts the process-wide state back however the run ends.
struct StateBack {
    Context before = ctx();
    GameSettings game = vt::game();
    LogOnState logon = vt::logon();
    ~StateBack() {
        ctx() = before;
        vt::game() = game;
        vt::logon() = logon;
        reloadRules();
    }
};

}  // namespace

ResultsRun writeResultsInFolder(const fs::path& dir, std::optional<int> turn, std::optional<long> race) {
    ensureGuiApplication();
    StateBack back;
    const FolderGame g = openFolderGame(dir);
    ctx().settings = g.settings;
    ctx().game = g.db;
    reloadRules();
    game() = readGameSettings(readGameRow(g.gameID));
    // Whoever holds the folder's key file is the referee: the results are written as the Space
    // Master writes them.
    logon().bSM = true;
    const RaceAccess referee = currentAccess();
    ResultsRun out;
    out.turn = turn.value_or(game().nGameTurn);
    // An earlier month as its players saw it: the copy kept before that month ended.
    std::optional<results::ResultTurn> month;
    for (const auto& t : results::openGameTurns(referee))
        if (t.turn == out.turn) month = t;
    if (!month) throw VtError(err::NoCurrentRecord, kProgramSource, "No copy of turn " + std::to_string(out.turn) + " is kept (vtdb restore " + dir.string() +
                                                                          " --list lists the kept months)");
    std::vector<RaceId> races;
    for (const auto& r : results::resultRaces(g.gameID))
        if (!race || r.raceID.value() == *race) races.push_back(r.raceID);
    if (race && races.empty()) throw VtError(err::NoCurrentRecord, kProgramSource, "Race " + std::to_string(*race) + " is not in the game");
    out.files = results::writeForOpenGame(referee, *month, races);
    return out;
}

}  // namespace vt::tools

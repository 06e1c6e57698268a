#include "results_run.h"

#include <QGuiApplication>

#include <memory>

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/keptmonths.h"
#include "core/rules/catalogue.h"
#include "core/settings.h"
#include "core/state.h"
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
    ~StateBack() {
        ctx() = before;
        vt::game() = game;
        reloadRules();
    }
};

}  // namespace

ResultsRun writeResultsInFolder(const fs::path& dir, std::optional<int> turn, std::optional<long> race) {
    ensureGuiApplication();
    StateBack back;
    fs::path ini = dir / InstallSettings::kFileName;
    if (!fs::exists(ini)) ini = InstallSettings::kFileName;
    const InstallSettings s = InstallSettings::load(ini.string());
    const fs::path file = dir / "Veltrane.mdb";
    if (!fs::is_regular_file(file)) throw VtError(err::CannotOpen, kProgramSource, file.string() + " does not exist");
    ctx().settings = s;
    ctx().game = Database::open(file.string(), s.databasePassword);
    reloadRules();
    long gameID = ctx().game->scalar("SELECT DefaultGameID FROM App WHERE DefaultGameID IN (SELECT GameID FROM Game)").toLongOr(0);
    if (gameID == 0) gameID = ctx().game->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
    if (gameID == 0) throw VtError(err::NoCurrentRecord, kProgramSource, file.string() + " holds no game");
    game() = readGameSettings(readGameRow(gameID));
    ResultsRun out;
    out.turn = turn.value_or(game().nGameTurn);
    if (out.turn != game().nGameTurn) {
        // An earlier month as its players saw it: the copy kept before that month ended.
        const auto copy = months::newestOfTurn(months::list(months::folderFor(file.string()), gameID), out.turn);
        if (!copy) throw VtError(err::NoCurrentRecord, kProgramSource, "No copy of turn " + std::to_string(out.turn) + " is kept");
        if (auto why = months::damage(*copy, s.databasePassword))
            throw VtError::condition(err::Damaged, kProgramSource, std::string(months::kDamaged) + ": " + *why);
        ctx().game = Database::open(copy->file.string(), s.databasePassword);
        reloadRules();
        game() = readGameSettings(readGameRow(gameID));
    }
    std::vector<RaceId> races;
    for (const auto& r : results::resultRaces(gameID))
        if (!race || r.raceID.value() == *race) races.push_back(r.raceID);
    if (race && races.empty()) throw VtError(err::NoCurrentRecord, kProgramSource, "Race " + std::to_string(*race) + " is not in the game");
    out.files = results::writeResults(gameID, out.turn, races, results::folderFor(file.string()));
    return out;
}

}  // namespace vt::tools

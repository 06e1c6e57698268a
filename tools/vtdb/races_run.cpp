#include "races_run.h"

#include <QString>

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/installsettings.h"
#include "folder.h"

namespace fs = std::filesystem;

namespace vt::tools {

std::vector<results::ResultRace> racesInFolder(const fs::path& dir) {
    const InstallSettings s = folderSettings(dir);
    const fs::path file = dir / "Veltrane.mdb";
    if (!fs::is_regular_file(file)) throw VtError(err::CannotOpen, kProgramSource, file.string() + " does not exist");
    const auto before = ctx().game;
    ctx().game = Database::open(file.string(), s.databasePassword);
    struct Back {
        std::shared_ptr<Database> game;
        ~Back() { ctx().game = game; }
    } back{before};
    long gameID = ctx().game->scalar("SELECT DefaultGameID FROM App WHERE DefaultGameID IN (SELECT GameID FROM Game)").toLongOr(0);
    if (gameID == 0) gameID = ctx().game->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
    if (gameID == 0) throw VtError(err::NoCurrentRecord, kProgramSource, file.string() + " holds no game");
    return results::resultRaces(GameId(gameID));
}

long raceByIdOrName(const fs::path& dir, const std::string& text) {
    const auto races = racesInFolder(dir);
    double id = 0;
    const bool number = parseNumber(text, id);
    for (const auto& r : races)
        if ((number && id == r.raceID.value()) ||
            QString::fromStdString(r.title).compare(QString::fromStdString(text), Qt::CaseInsensitive) == 0)
            return r.raceID.value();
    throw VtError(err::NoCurrentRecord, kProgramSource,
                  "No race of the game has the id or name \"" + text + "\" (vtdb races " + dir.string() + " lists them)");
}

}  // namespace vt::tools

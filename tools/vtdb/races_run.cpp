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
    const FolderGame g = openFolderGame(dir);
    const auto before = ctx().game;
    ctx().game = g.db;
    struct Back {
        std::shared_ptr<Database> game;
        ~Back() { ctx().game = game; }
    } back{before};
    return results::resultRaces(g.gameID);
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

#include "restore_run.h"

#include <memory>

#include "core/db/database.h"
#include "core/errors.h"
#include "core/settings.h"

namespace fs = std::filesystem;

namespace vt::tools {

namespace {

struct OpenGame {
    InstallSettings settings;
    std::shared_ptr<Database> db;
    long gameID = 0;
};

OpenGame openFolder(const fs::path& dir) {
    OpenGame g;
    fs::path ini = dir / InstallSettings::kFileName;
    if (!fs::exists(ini)) ini = InstallSettings::kFileName;
    g.settings = InstallSettings::load(ini.string());
    const fs::path file = dir / "Veltrane.mdb";
    if (!fs::is_regular_file(file)) throw VtError(err::CannotOpen, kProgramSource, file.string() + " does not exist");
    g.db = Database::open(file.string(), g.settings.databasePassword);
    g.gameID = g.db->scalar("SELECT DefaultGameID FROM App WHERE DefaultGameID IN (SELECT GameID FROM Game)").toLongOr(0);
    if (g.gameID == 0) g.gameID = g.db->scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
    if (g.gameID == 0) throw VtError(err::NoCurrentRecord, kProgramSource, file.string() + " holds no game");
    return g;
}

}  // namespace

std::vector<KeptListing> listKeptMonths(const fs::path& dir) {
    OpenGame g = openFolder(dir);
    std::vector<KeptListing> out;
    for (const auto& k : months::list(months::folderFor(g.db->path()), g.gameID))
        out.push_back({k, months::damage(k, g.settings.databasePassword).value_or("")});
    return out;
}

months::KeptMonth restoreTurn(const fs::path& dir, int turn) {
    OpenGame g = openFolder(dir);
    const auto copies = months::list(months::folderFor(g.db->path()), g.gameID);
    const auto chosen = months::newestOfTurn(copies, turn);
    if (!chosen) throw VtError(err::NoCurrentRecord, kProgramSource, "No copy of turn " + std::to_string(turn) + " is kept");
    return months::restore(*g.db, *chosen, g.settings.databasePassword, g.settings.keptMonths);
}

std::string listingLine(const KeptListing& l) {
    return "turn " + std::to_string(l.copy.turn) + "  " + l.copy.taken + "  " + months::sizeText(l.copy.bytes) + "  " +
           (l.copy.beforeRestore ? "before a restore" : "before the month") + (l.damage.empty() ? "" : "  DAMAGED: " + l.damage) +
           "  " + l.copy.file.filename().string();
}

}  // namespace vt::tools

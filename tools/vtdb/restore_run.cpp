#include "restore_run.h"

#include <memory>

#include "core/db/database.h"
#include "core/db/pagecheck.h"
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
    // The keys the copies are read with are made beside the open's own.
    PageKeys::prepare(file.string(), g.settings.databasePassword);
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
    for (const auto& l : months::list(months::gameOf(*g.db, g.gameID, g.settings.databasePassword))) out.push_back({l.copy, l.damage});
    return out;
}

std::optional<months::KeptMonth> restoreTurn(const fs::path& dir, int turn) {
    OpenGame g = openFolder(dir);
    const months::Game game = months::gameOf(*g.db, g.gameID, g.settings.databasePassword);
    const auto chosen = months::newestOfTurn(months::list(game), turn);
    if (!chosen) throw VtError(err::NoCurrentRecord, kProgramSource, "No copy of turn " + std::to_string(turn) + " is kept");
    return months::restore(*g.db, game, *chosen, g.settings.keptMonths);
}

std::string listingLine(const KeptListing& l) {
    return "turn " + std::to_string(l.copy.turn) + "  " + l.copy.taken + "  " + months::sizeText(l.copy.bytes) + "  " +
           (l.copy.beforeRestore ? "before a restore" : "before the month") + (l.damage.empty() ? "" : "  DAMAGED: " + l.damage) +
           "  " + l.copy.file.filename().string();
}

}  // namespace vt::tools

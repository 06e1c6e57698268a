#include "restore_run.h"

#include <memory>

#include "core/db/database.h"
#include "core/db/pagecheck.h"
#include "core/errors.h"
#include "core/installsettings.h"
#include "folder.h"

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
    g.settings = folderSettings(dir);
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
    std::vector<months::Listed> copies = months::list(months::gameOf(*g.db, GameId(g.gameID), g.settings.databasePassword));
    // Every page of every copy, side by side: what a copy says of itself is not enough.
    months::checkCopies(copies, g.settings.databasePassword);
    std::vector<KeptListing> out;
    for (const auto& l : copies) {
        std::string damage = l.damage;
        if (damage.empty() && l.pages && !l.pages->whole()) damage = l.pages->reason();
        out.push_back({l.copy, damage, l.pages ? l.pages->text() : std::string()});
    }
    return out;
}

std::optional<months::KeptMonth> restoreTurn(const fs::path& dir, int turn) {
    OpenGame g = openFolder(dir);
    const months::Game game = months::gameOf(*g.db, GameId(g.gameID), g.settings.databasePassword);
    const auto chosen = months::newestOfTurn(months::list(game), turn);
    if (!chosen) throw VtError(err::NoCurrentRecord, kProgramSource, "No copy of turn " + std::to_string(turn) + " is kept");
    return months::restore(*g.db, game, *chosen, g.settings.pruneCount());
}

std::string listingLine(const KeptListing& l) {
    return "turn " + std::to_string(l.copy.turn) + "  " + l.copy.taken + "  " + months::sizeText(l.copy.bytes) + "  " +
           (l.copy.beforeRestore ? "before a restore" : "before the month") + (l.pages.empty() ? "" : "  " + l.pages) +
           (l.damage.empty() ? "" : "  DAMAGED: " + l.damage) +
           "  " + l.copy.file.filename().string();
}

}  // namespace vt::tools

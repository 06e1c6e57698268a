#include "restore_run.h"

#include <memory>

#include "core/db/database.h"
#include "core/db/pagecheck.h"
#include "core/errors.h"
#include "core/installsettings.h"
#include "folder.h"

namespace fs = std::filesystem;

namespace vt::tools {

std::vector<KeptListing> listKeptMonths(const fs::path& dir) {
    FolderGame g = openFolderGame(dir, Opening::ToMend);
    std::vector<months::Listed> copies = months::list(months::gameOf(*g.db, g.gameID, g.settings.databasePassword));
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
    FolderGame g = openFolderGame(dir, Opening::ToMend);
    const months::Game game = months::gameOf(*g.db, g.gameID, g.settings.databasePassword);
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

#include "restore_run.h"

#include <algorithm>
#include <memory>

#include "core/db/database.h"
#include "core/db/pagecheck.h"
#include "core/errors.h"
#include "core/gamelock.h"
#include "core/installsettings.h"
#include "core/keptmonths.h"
#include "core/startup.h"
#include "folder.h"

namespace fs = std::filesystem;

namespace vt::tools {

namespace {

// DIR's game for its kept months: opened, or known by its copies when no connection opens it.
struct KeptGame {
    std::optional<FolderGame> open;
    months::Game game;
    InstallSettings settings;
    std::string damage;
};
// `listing`: a game this user may not write (in a folder where its log's index cannot be made it
// does not even open) is still known by its copies, since a listing writes nothing of it.
KeptGame keptGame(const fs::path& dir, bool listing = false) {
    try {
        FolderGame g = openFolderGame(dir, Opening::ToMend);
        const months::Game game = months::gameOf(*g.db, g.gameID, g.settings.databasePassword);
        const InstallSettings settings = g.settings;
        const std::string damage = g.damage;
        return {std::move(g), game, settings, damage};
    } catch (const VtError& e) {
        if (e.number() != err::Damaged && !(listing && e.number() == err::NoWriteAccess)) throw;
        const InstallSettings settings = folderSettings(dir);
        const auto game = months::gameByItsCopies((dir / "Veltrane.mdb").string(), settings.databasePassword);
        if (!game) throw;
        return {std::nullopt, *game, settings, e.number() == err::Damaged ? e.description() : std::string()};
    }
}

}  // namespace

std::vector<KeptListing> listKeptMonths(const fs::path& dir, std::string* gameDamage, const std::function<void(const std::string&)>& tell,
                                        int* gameTurn) {
    const KeptGame k = keptGame(dir, true);
    if (gameTurn) {
        *gameTurn = k.game.turn;
        // Read from the game itself where it opens: a game with no copy kept yet has no line beside them.
        if (k.open && k.damage.empty()) {
            try {
                *gameTurn = static_cast<int>(k.open->db->scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {k.open->gameID}).toLongOr(-1));
            } catch (const VtError&) {
            }
        }
    }
    if (gameDamage) {
        *gameDamage = k.damage;
        // A game that opens is read page by page as the month reads it, and told with the way
        // back the month names.
        if (k.damage.empty() && k.open)
            if (const std::string cause = months::failingPageCause(*k.open->db, k.settings.databasePassword); !cause.empty())
                *gameDamage = damagedGameText(k.open->file.string(), cause) + months::newestWholeText(k.game);
    }
    std::vector<months::Listed> copies = months::list(k.game);
    // Every page of every copy, side by side: what a copy says of itself is not enough.
    months::CheckProgress progress;
    if (tell)
        progress = [&](std::size_t done, std::size_t of, const months::Listed* checked) {
            if (!checked) {
                tell("checking every page of " + std::to_string(of) + (of == 1 ? " copy" : " copies") + " not checked before");
                return;
            }
            tell("checked " + std::to_string(done) + " of " + std::to_string(of) + ": turn " + std::to_string(checked->copy.turn) + ", " +
                 months::sizeText(checked->copy.bytes) + ", " + checked->pages->text() + "  " + checked->copy.file.filename().string());
        };
    months::checkCopies(copies, k.settings.databasePassword, 0, progress);
    std::vector<KeptListing> out;
    for (const auto& l : copies) {
        std::string damage = l.damage;
        if (damage.empty() && l.pages && !l.pages->whole()) damage = l.pages->reason();
        // One verdict a line: a copy a read of which the disk failed is not "whole" beside it.
        const bool unread = l.cannotBeRead() || damage.rfind(months::kCannotRead, 0) == 0;
        const bool wholeYet = l.pages && l.pages->whole();
        out.push_back({l.copy, damage, l.pages && !(unread && wholeYet) ? l.pages->text() : std::string(), unread});
    }
    return out;
}

std::optional<months::KeptMonth> restoreTurn(const fs::path& dir, int turn, months::KeptMonth* taken, int* ofTurn) {
    const auto held = GameHold::take((dir / "Veltrane.mdb").string(), GameHold::By::Vtdb);
    KeptGame k = keptGame(dir);
    const auto copies = months::list(k.game);
    const auto chosen = months::toRestore(copies, turn);
    // A copy of the turn that is kept but not whole, or out of reach, is named as it is.
    if (!chosen)
        for (const months::Listed& l : copies)
            if (l.copy.turn == turn && !l.damage.empty())
                throw VtError::condition(l.cannotBeRead() ? err::CannotOpen : err::Damaged, kProgramSource,
                                         std::string(l.cannotBeRead() ? months::kCannotBeRead : months::kDamaged) + ": " + l.damage);
    if (!chosen) throw VtError(err::NoCurrentRecord, kProgramSource, "No copy of turn " + std::to_string(turn) + " is kept (vtdb restore " + dir.string() +
                                                                          " --list lists the kept months)");
    if (taken) *taken = *chosen;
    if (ofTurn) *ofTurn = static_cast<int>(std::count_if(copies.begin(), copies.end(), [&](const months::Listed& l) { return l.copy.turn == turn; }));
    if (k.open) return months::restore(*k.open->db, k.game, *chosen, k.settings.pruneCount());
    months::replaceUnopenable(k.game, *chosen);
    return std::nullopt;
}

std::string listingLine(const KeptListing& l) {
    return "turn " + std::to_string(l.copy.turn) + "  " + l.copy.taken + "  " + months::sizeText(l.copy.bytes) + "  " +
           (l.copy.beforeRestore ? "before a restore" : "before the month") + (l.pages.empty() ? "" : "  " + l.pages) +
           (l.damage.empty() ? "" : (l.unreadable ? "  CANNOT BE READ: " : "  DAMAGED: ") + l.damage) +
           "  " + l.copy.file.filename().string();
}

}  // namespace vt::tools

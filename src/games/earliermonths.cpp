#include "games/earliermonths.h"

#include "core/context.h"
#include "core/db/database.h"

namespace vt {

namespace {
months::Game openGame(GameId gameID) { return months::gameOf(dbVeltrane(), gameID, ctx().settings.databasePassword); }
}  // namespace

std::vector<months::Listed> keptMonthsOfOpenGame(const RaceAccess& access, GameId gameID) {
    access.requireSpaceMaster();
    return months::list(openGame(gameID));
}

std::function<months::PageCheck()> keptMonthPageCheck(const RaceAccess& access, const months::KeptMonth& copy) {
    access.requireSpaceMaster();
    return [file = copy.file, key = ctx().settings.databasePassword] { return months::checkCopy(file, key); };
}

std::optional<std::string> checkKeptMonth(const RaceAccess& access, const months::KeptMonth& copy) {
    access.requireSpaceMaster();
    return months::damage(openGame(copy.gameID), copy, true);
}

bool openGameIsWhole(const RaceAccess& access, GameId gameID) {
    access.requireSpaceMaster();
    return months::passesCheck(dbVeltrane(), openGame(gameID));
}

std::optional<months::KeptMonth> restoreKeptMonth(const RaceAccess& access, const months::KeptMonth& copy, bool checked) {
    access.requireSpaceMaster();
    return months::restore(dbVeltrane(), openGame(copy.gameID), copy, ctx().settings.pruneCount(), checked);
}

}  // namespace vt

#include "games/earliermonths.h"

#include "core/context.h"
#include "core/db/database.h"

namespace vt {

namespace {
months::Game openGame(long gameID) { return months::gameOf(dbVeltrane(), gameID, ctx().settings.databasePassword); }
}  // namespace

std::vector<months::Listed> keptMonthsOfOpenGame(const RaceAccess& access, long gameID) {
    access.requireSpaceMaster();
    return months::list(openGame(gameID));
}

std::optional<std::string> checkKeptMonth(const RaceAccess& access, const months::KeptMonth& copy) {
    access.requireSpaceMaster();
    return months::damage(openGame(copy.gameID), copy, true);
}

std::optional<months::KeptMonth> restoreKeptMonth(const RaceAccess& access, const months::KeptMonth& copy, bool checked) {
    access.requireSpaceMaster();
    return months::restore(dbVeltrane(), openGame(copy.gameID), copy, ctx().settings.keptMonths, checked);
}

}  // namespace vt

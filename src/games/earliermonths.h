#pragma once
// The referee's earlier months of the open game: the kept copies listed and one restored. Both
// take the Space Master's access (a restore replaces the whole game).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/keptmonths.h"

namespace vt {

// The kept copies of the open game, newest first, as the restore window lists them.
std::vector<months::Listed> keptMonthsOfOpenGame(const RaceAccess& access, GameId gameID);
// The check of every page of `copy`, made here and run later on any thread (the restore window runs
// one for each row beside the others); remembered beside the copies, so the next opening finds a
// copy unchanged checked at once (months::checkCopy).
std::function<months::PageCheck()> keptMonthPageCheck(const RaceAccess& access, const months::KeptMonth& copy);
// Why `copy` cannot be restored, read whole (every page and index); nullopt when it can.
std::optional<std::string> checkKeptMonth(const RaceAccess& access, const months::KeptMonth& copy);
// Whether every page of the open game passes its check (a damaged game is not kept before a restore).
bool openGameIsWhole(const RaceAccess& access, GameId gameID);
// Restores `copy` into the open game (outside any action; see months::restore), `checked` when
// checkKeptMonth has just passed it. Returns the copy of the game as it stood, kept first.
std::optional<months::KeptMonth> restoreKeptMonth(const RaceAccess& access, const months::KeptMonth& copy, bool checked = false);

}  // namespace vt

#pragma once
// The race window's New and Save: their questions, what they say, the referee's password when the
// home system moves, the refusal; the commands read and write.
#include <optional>
#include <string>

#include "core/access.h"
#include "races/race.h"

namespace vt::ui {

// Saves the race titled `shownTitle` from `edits` and shows what Save says; `warChanged` is
// cleared once stored. A refused save has written nothing (its outcome says where the focus goes).
// Creates a new race after New's questions; RaceID 0 when nothing was created (refused, or an
// error shown).
NewRaceResult createRaceShown(const NewRaceInput& in);

// The access with which the race window shows the race: `held` when it covers the race (the
// default race, Space Master mode, the race New or Save re-selects), else the race's password is
// asked. An error while deciding is shown and counts as a refusal.
RaceAccess raceWindowAccess(const RaceAccess& held, RaceId RaceID);

SaveResult saveRaceShown(const RaceAccess& access, const std::string& shownTitle, const RaceEdits& edits,
                         int shownThemeIndex, bool& warChanged, const std::optional<RaceRecord>& shown = std::nullopt);

}  // namespace vt::ui

#pragma once
// The race lists of the money and ground force windows and their access rule.
#include <cstdint>
#include <vector>

#include "core/fillers.h"

#include "core/access.h"

namespace vt::economy {

// Races of the current game offered by lists (Default 0) by title; with `govTypeID` above 0
// only the races of that government type. No game: none.
std::vector<FillItem> gameRaceList(int32_t govTypeID = 0);

// The index of the entry carrying `raceID`; -1 when none does or raceID is 0.
int indexOfRace(const std::vector<FillItem>& items, RaceId raceID);

// The access a list's race choice gives (core/access.h: the Space Master's or the logged-on
// race's at once, otherwise the race's password). A race missing from the current game is told
// (`kNoRaceRecord`) and a refusal shows `refusal`; both give an access that covers nothing.
RaceAccess chooseRace(RaceId raceID, const char* refusal);

// Asked before a window with edits not yet saved closes.
inline const char* kCloseWithoutSaving = "Close without saving your changes?";

// Whether Space Master mode is on; otherwise tells `refusal`.
bool spaceMasterOnly(const char* refusal);
// Whether the access is the Space Master's; otherwise tells `refusal`.
bool spaceMasterOnly(const RaceAccess& access, const char* refusal);

}  // namespace vt::economy

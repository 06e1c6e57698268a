#pragma once
// The race lists of the money and ground force windows and their access rule.
#include <cstdint>
#include <vector>

#include "core/fillers.h"

#include "core/access.h"

namespace vt::economy {

// Races of the current game offered by lists (Default 0) by title; with `govTypeID` above 0
// only the races of that government type. No game: none.
std::vector<FillItem> gameRaceList(GovTypeId govTypeID = {});

// The index of the entry carrying `raceID`; -1 when none does or raceID is 0.
int indexOfRace(const std::vector<FillItem>& items, RaceId raceID);

// Whether the race is one of the current game (a list's choice asks its access only then:
// economy/ui/racechoice_ui.h).
bool raceInGame(RaceId raceID);

// Asked before a window with edits not yet saved closes.
inline const char* kCloseWithoutSaving = "Close without saving your changes?";

}  // namespace vt::economy

#pragma once
// The relations window's action button: the attempt and the offer with the questions they ask and
// the messages they bring, shown here; the commands read and write.
#include "core/access.h"
#include "races/diplomacy.h"
#include "races/relationsgrid.h"
#include "row/ids.h"

namespace vt::ui {

// Race one chosen in the Race box: its contacts and the access it is shown with (the default
// race, the Space Master, or the race's password asked now), else nullopt and `refusal` says why.
std::optional<relations::RaceOne> acceptRaceOne(RaceId raceID, std::string& refusal);

diplomacy::Outcome communicate(const RaceAccess& access, RaceId contacting, RaceId contacted,
                               const diplomacy::CommunicationModifiers& modifiers);
diplomacy::Outcome makeOffer(const RaceAccess& access, RaceId offering, RaceId receiving, PoliticalStateId offered);

}  // namespace vt::ui

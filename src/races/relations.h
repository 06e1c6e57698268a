#pragma once
// Relations between two races set by hand, trade partnerships and supply permission. Every call
// acts on one ordered pair: race one (the race whose relations are shown) and race two (the race
// of the chosen row). A pair with a race of 0 (nothing chosen) is left alone.
#include <cstdint>
#include <optional>
#include <string>
#include "core/access.h"

namespace vt::relations {

inline constexpr int32_t kFullCommunication = 6;  // the state in which political offers are made
inline constexpr int32_t kOfferPauseMonths = 6;   // the pause before further offers, on request

// Political state 6 and every state above 7 go with a trade agreement.
bool tradeGoesWith(int32_t politicalStateID);

struct Pair {
    int32_t raceOne = 0;
    int32_t raceTwo = 0;
    RaceAccess access;  // the hand settings need the Space Master's; supply, race one's
    bool chosen() const { return raceOne != 0 && raceTwo != 0; }
};

inline constexpr const char* kCaptionOffer = "Offer";
inline constexpr const char* kCaptionCommunicate = "Communicate";
inline constexpr const char* kNeedSMForRelations = "Only the Space Master may set relationships by hand";
inline constexpr const char* kNeedSMForTrade = "Only the Space Master may switch trade";
inline constexpr const char* kTradeNeedsTreaty = "Trade can only be on if a trade treaty is in place";

// Comm Status: the communication state `stateID` (0 = none chosen; `stateText` as listed) in both
// rows of the pair, each made when missing. The caption of the action button afterwards, or
// nullopt when nothing was written (nothing chosen, the question answered No, no rights).
std::optional<std::string> setCommunicationStatus(Pair pair, int32_t stateID, const std::string& stateText);

// Set Relationship: the political state in both rows, the temporary RC modifier back to 0, on
// request the pause before further offers, and a trade agreement for states that go with one.
std::optional<std::string> setPoliticalState(Pair pair, int32_t stateID, const std::string& stateText);

// Set Temp RC / Set Perm RC: asks for the modifier and writes it into the forward row when there is
// one. False when nothing is to be shown again (Cancel, an empty or refused entry, no rights).
bool setTemporaryRC(Pair pair);
bool setPermanentRC(Pair pair);

// The pair's trade partnership (a Trade row in either order): on makes it when missing and the
// races differ, off deletes it. No message.
void SetTradeRelationship(RaceId raceOneID, RaceId raceTwoID, bool on);
bool tradePartners(RaceId raceOneID, RaceId raceTwoID);

// Toggle Trade: ends the partnership or starts it (only under a treaty that goes with trade) and
// says which; the Space Master's access only. True when the pair's trade changed.
bool ToggleTradeRelationship(Pair pair);

// Whether race one lets race two trace supply lines through its territory; stored only when the
// forward row exists; the pair's access must cover race one. True when it was stored.
bool setSupplyAllowed(Pair pair, bool allowed);

}  // namespace vt::relations

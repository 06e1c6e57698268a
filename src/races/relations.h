#pragma once
// Relations between two races set by hand, trade partnerships and supply permission. Every call
// acts on one ordered pair: race one (the race whose relations are shown) and race two (the race
// of the chosen row). A pair with a race of 0 (nothing chosen) is left alone.
#include <cstdint>
#include <optional>
#include <string>
#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt::relations {

inline constexpr int32_t kFullCommunication = 6;  // the state in which political offers are made
inline constexpr int32_t kOfferPauseMonths = 6;   // the pause before further offers, on request

// Political state 6 and every state above 7 go with a trade agreement.
bool tradeGoesWith(PoliticalStateId politicalStateID);

inline constexpr const char* kCaptionOffer = "Offer";
inline constexpr const char* kCaptionCommunicate = "Communicate";
inline constexpr const char* kNeedSMForRelations = "Only the Space Master may set relationships by hand";
inline constexpr const char* kNeedSMForTrade = "Only the Space Master may switch trade";
inline constexpr const char* kTradeNeedsTreaty = "Trade can only be on if a trade treaty is in place";

// Comm Status (asked first: communicationStatusQuestion): the communication state in both rows
// of the pair, each made when missing; the referee's.
struct SetCommunicationStatus {
    static constexpr const char* command = "races.setCommunicationStatus";
    static constexpr const char* refereeOnly = kNeedSMForRelations;
    RaceAccess access{};
    RaceId raceOne{}, raceTwo{};
    CommunicationStateId state{};  // none: nothing chosen
    std::string caption{};       // after apply: the action button's caption
    NamedRows rows() const { return NamedRows().subject(raceOne).named(raceTwo).named(state); }
    CommandRefusal check() const;
    void apply();
};
std::string communicationStatusQuestion(const std::string& stateText);

// Set Relationship (asked first: politicalStateQuestion, then kOfferPauseQuestion): the political
// state in both rows, the temporary RC modifier back to 0, on request the pause before further
// offers, and a trade agreement for states that go with one; the referee's.
inline constexpr const char* kOfferPauseQuestion = "Do you want a six month period before future offers can be made?";
struct SetPoliticalState {
    static constexpr const char* command = "races.setPoliticalState";
    static constexpr const char* refereeOnly = kNeedSMForRelations;
    RaceAccess access{};
    RaceId raceOne{}, raceTwo{};
    PoliticalStateId state{};  // none: nothing chosen
    bool pause = false;      // the answer to kOfferPauseQuestion
    NamedRows rows() const { return NamedRows().subject(raceOne).named(raceTwo).named(state); }
    CommandRefusal check() const;
    void apply();
};
std::string politicalStateQuestion(const std::string& stateText);

// Set Temp RC / Set Perm RC: the modifier typed into the prompt (rcPrompt, read with rcField) goes
// into the forward row when there is one; the referee's.
struct RCPrompt {
    const char* prompt;
    const char* title;
};
RCPrompt rcPrompt(bool temporary);
// Modifiers of either sign offset each other, so neither is held to a d100 roll's reach; the
// limits keep the whole-number column and the offer's sum in their integers.
inline constexpr double kTemporaryRCLimit = 1e9, kPermanentRCLimit = 1e12;
// Any modifier the later steps can still add to: the temporary column holds whole numbers,
// to which a rejected offer or a blunder adds, and an offer makes the two with the states'
// modifiers one whole number. A fraction is taken, and stored as that column holds it.
inline constexpr NumberField kTemporaryRCField{"Temporary RC modifier", -kTemporaryRCLimit, kTemporaryRCLimit, false, nullptr,
                                               "the relationship keeps it as a whole number, and offers add to it"};
inline constexpr NumberField kPermanentRCField{"Permanent RC modifier", -kPermanentRCLimit, kPermanentRCLimit, false, nullptr,
                                               "an offer adds it to the other modifiers as one whole number"};
inline constexpr auto kRCModifierFields = fieldChoices(FieldChoice{true, &kTemporaryRCField}, FieldChoice{false, &kPermanentRCField});
const NumberField& rcField(bool temporary);
// The typed modifier without its blanks ("- 3" is -3); nullopt for Cancel or an empty entry.
std::optional<std::string> rcTyped(std::optional<std::string> typed);
struct SetRCModifier {
    static constexpr const char* command = "races.setRCModifier";
    static constexpr const char* refereeOnly = kNeedSMForRelations;
    RaceAccess access{};
    RaceId raceOne{}, raceTwo{};
    bool temporary = true;
    double value = 0;  // read with rcField(temporary)
    NamedRows rows() const { return NamedRows().subject(raceOne).named(raceTwo); }
    auto typedNumbers() const { return typedMembers(chosenBy<kRCModifierFields>(temporary, value)); }
    CommandRefusal check() const;
    void apply();
};

// The pair's trade partnership (a Trade row in either order): on makes it when missing and the
// races differ, off deletes it. No message.
void SetTradeRelationship(RaceId raceOneID, RaceId raceTwoID, bool on);
bool tradePartners(RaceId raceOneID, RaceId raceTwoID);

// Toggle Trade: ends the partnership or starts it (only under a treaty that goes with trade); the
// referee's. `said` tells which after apply.
struct ToggleTrade {
    static constexpr const char* command = "races.toggleTrade";
    static constexpr const char* refereeOnly = kNeedSMForTrade;
    RaceAccess access{};
    RaceId raceOne{}, raceTwo{};
    std::string said{};
    NamedRows rows() const { return NamedRows().subject(raceOne).named(raceTwo); }
    CommandRefusal check() const;
    void apply();
};

// Whether race one lets race two trace supply lines through its territory; stored only when the
// forward row exists (`stored` after apply); race one's player's.
struct SetSupplyAllowed {
    static constexpr const char* command = "races.setSupplyAllowed";
    RaceAccess access{};
    RaceId raceOne{}, raceTwo{};
    bool allowed = false;
    bool stored = false;
    NamedRows rows() const { return NamedRows().subject(raceOne).named(raceTwo); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::relations

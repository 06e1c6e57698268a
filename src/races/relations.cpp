#include "races/relations.h"

#include <cmath>
#include <string>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/shorthand.h"
#include "races/race.h"
#include "row/Relationship.h"
#include "row/Trade.h"

namespace vt::relations {

using shorthand::db;

namespace {

// The row from `one` to `two`, made with only its game and races when missing.
row::Relationship relationshipRow(int32_t one, int32_t two) {
    if (auto r = rows::find<row::Relationship>(db(), one, two)) return *r;
    row::Relationship r;
    r.RaceOneID = one;
    r.RaceTwoID = two;
    r.GameID = currentGameId();
    rows::insert(db(), r);
    return r;
}

std::optional<row::Trade> tradeRow(int32_t one, int32_t two) {
    return rows::first<row::Trade>(db(), "WHERE (Race1ID = ?1 AND Race2ID = ?2) OR (Race1ID = ?2 AND Race2ID = ?1)",
                                   {Variant(one), Variant(two)});
}

void deleteTrade(const row::Trade& t) {
    db().execute("DELETE FROM Trade WHERE Race1ID = ? AND Race2ID = ?", {Variant(t.Race1ID), Variant(t.Race2ID)});
}

void addTrade(int32_t one, int32_t two) {
    row::Trade t;
    t.Race1ID = one;
    t.Race2ID = two;
    rows::insert(db(), t);
}

bool chosen(RaceId one, RaceId two) { return one.real() && two.real(); }

// Both races of a pair are the game's.
CommandRefusal pairRefusal(RaceId one, RaceId two) {
    if (!raceOfTheGame(one) || !raceOfTheGame(two)) return std::string(kChooseRaces);
    return std::nullopt;
}

}  // namespace

bool tradeGoesWith(PoliticalStateId politicalStateID) { return politicalStateID.value() == 6 || politicalStateID.value() > 7; }

std::string communicationStatusQuestion(const std::string& stateText) {
    return "Are you sure you want to automatically set communication status to " + stateText + "?";
}

CommandRefusal SetCommunicationStatus::check() const {
    if (auto p = pairRefusal(raceOne, raceTwo)) return p;
    if (!state) return "Please select a commuication status";
    return std::nullopt;
}

void SetCommunicationStatus::apply() {
    if (!chosen(raceOne, raceTwo)) return;
    for (auto [one, two] : {std::pair{raceOne, raceTwo}, std::pair{raceTwo, raceOne}}) {
        auto r = relationshipRow(one.value(), two.value());
        r.CommunicationStateID = state;
        rows::update(db(), r, &row::Relationship::CommunicationStateID);
    }
    caption = state.value() == kFullCommunication ? kCaptionOffer : kCaptionCommunicate;
}

std::string politicalStateQuestion(const std::string& stateText) {
    return "Are you sure you want to automatically set a " + stateText + " Relationship?";
}

CommandRefusal SetPoliticalState::check() const {
    if (auto p = pairRefusal(raceOne, raceTwo)) return p;
    if (!state) return "Please select a political state";
    return std::nullopt;
}

void SetPoliticalState::apply() {
    if (!chosen(raceOne, raceTwo)) return;
    for (auto [one, two] : {std::pair{raceOne, raceTwo}, std::pair{raceTwo, raceOne}}) {
        auto r = relationshipRow(one.value(), two.value());
        if (pause) r.OfferAccepted = kOfferPauseMonths;
        r.TemporaryRCMod = 0;
        r.PoliticalStateID = state;
        rows::update(db(), r, &row::Relationship::OfferAccepted, &row::Relationship::TemporaryRCMod,
                     &row::Relationship::PoliticalStateID);
    }
    if (tradeGoesWith(state)) SetTradeRelationship(raceOne, raceTwo, true);
}

RCPrompt rcPrompt(bool temporary) {
    if (temporary) return {"Please enter the new temporary RC modifier or press cancel to abort", "New Temporary RC Modifier"};
    return {"Please enter the new permanent RC modifier or press cancel to abort", "New Permanent RC Modifier"};
}

const NumberField& rcField(bool temporary) { return kRCModifierFields.of(temporary); }

std::optional<std::string> rcTyped(std::optional<std::string> typed) {
    if (!typed || typed->empty()) return std::nullopt;
    std::erase_if(*typed, [](char c) { return c == ' ' || c == '\t'; });
    return typed;
}

CommandRefusal SetRCModifier::check() const {
    return pairRefusal(raceOne, raceTwo);
}

void SetRCModifier::apply() {
    if (!chosen(raceOne, raceTwo)) return;
    if (auto r = rows::find<row::Relationship>(db(), raceOne.value(), raceTwo.value())) {
        if (temporary) {
            // The whole-number column takes a typed fraction to its nearest, a half to the even one.
            r->TemporaryRCMod = static_cast<int32_t>(std::nearbyint(value));
            rows::update(db(), *r, &row::Relationship::TemporaryRCMod);
        } else {
            r->PermanentRCMod = value;
            rows::update(db(), *r, &row::Relationship::PermanentRCMod);
        }
    }
}

bool tradePartners(RaceId raceOneID, RaceId raceTwoID) { return tradeRow(raceOneID.value(), raceTwoID.value()).has_value(); }

void SetTradeRelationship(RaceId raceOneID, RaceId raceTwoID, bool on) {
    if (!raceOneID || !raceTwoID) return;
    if (auto t = tradeRow(raceOneID.value(), raceTwoID.value())) {
        if (!on) deleteTrade(*t);
    } else if (on && raceOneID != raceTwoID) {
        addTrade(raceOneID.value(), raceTwoID.value());
    }
}

CommandRefusal ToggleTrade::check() const {
    if (auto p = pairRefusal(raceOne, raceTwo)) return p;
    if (!chosen(raceOne, raceTwo) || tradePartners(raceOne, raceTwo)) return std::nullopt;  // ending needs no treaty
    if (raceOne == raceTwo) return "Sorry, no Trade with yourself, but not a bad idea!";
    const auto r = rows::find<row::Relationship>(db(), raceOne.value(), raceTwo.value());
    if (!r || !tradeGoesWith(r->PoliticalStateID)) return kTradeNeedsTreaty;
    return std::nullopt;
}

void ToggleTrade::apply() {
    if (!chosen(raceOne, raceTwo)) return;
    if (auto t = tradeRow(raceOne.value(), raceTwo.value())) {
        deleteTrade(*t);
        said = "Trade ended";
        return;
    }
    addTrade(raceOne.value(), raceTwo.value());
    said = "Trade now active";
}

CommandRefusal SetSupplyAllowed::check() const { return pairRefusal(raceOne, raceTwo); }

void SetSupplyAllowed::apply() {
    if (!chosen(raceOne, raceTwo)) return;
    auto r = rows::find<row::Relationship>(db(), raceOne.value(), raceTwo.value());
    if (!r) return;
    r->AllowSupply = allowed ? 1 : 0;
    rows::update(db(), *r, &row::Relationship::AllowSupply);
    stored = true;
}

}  // namespace vt::relations

#include "races/relations.h"

#include <string>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/shorthand.h"
#include "core/state.h"
#include "row/Relationship.h"
#include "row/Trade.h"

namespace vt::relations {

using shorthand::db;

namespace {

// A hand-set modifier beyond a d100 roll's reach means nothing more.
constexpr double kRCModifierLimit = 100;

bool spaceMaster(const RaceAccess& access, const char* refusal) {
    if (access.spaceMaster()) return true;
    dialogs().message(refusal);
    return false;
}

// The row from `one` to `two`, made with only its game and races when missing.
row::Relationship relationshipRow(int32_t one, int32_t two) {
    if (auto r = rows::find<row::Relationship>(db(), one, two)) return *r;
    row::Relationship r;
    r.RaceOneID = one;
    r.RaceTwoID = two;
    r.GameID = GameId(game().nGameID);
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

bool setRC(Pair pair, const char* prompt, const char* title, const NumberField& field, bool temporary) {
    if (!pair.chosen() || !spaceMaster(pair.access, kNeedSMForRelations)) return false;
    auto typed = dialogs().inputText(prompt, title);
    if (!typed || typed->empty()) return false;
    // Blanks count for nothing in a typed modifier ("- 3" is -3).
    std::erase_if(*typed, [](char c) { return c == ' ' || c == '\t'; });
    std::string message;
    const auto value = readNumberBox(*typed, field, &message);
    if (!value) {
        dialogs().message(message);
        return false;
    }
    if (auto r = rows::find<row::Relationship>(db(), pair.raceOne, pair.raceTwo)) {
        if (temporary) {
            r->TemporaryRCMod = static_cast<int32_t>(*value);
            rows::update(db(), *r, &row::Relationship::TemporaryRCMod);
        } else {
            r->PermanentRCMod = *value;
            rows::update(db(), *r, &row::Relationship::PermanentRCMod);
        }
    }
    return true;
}

}  // namespace

bool tradeGoesWith(int32_t politicalStateID) { return politicalStateID == 6 || politicalStateID > 7; }

std::optional<std::string> setCommunicationStatus(Pair pair, int32_t stateID, const std::string& stateText) {
    if (!pair.chosen() || !spaceMaster(pair.access, kNeedSMForRelations)) return std::nullopt;
    if (stateID == 0) {
        dialogs().message("Please select a commuication status");
        return std::nullopt;
    }
    if (!dialogs().yesNo("Are you sure you want to automatically set communication status to " + stateText + "?"))
        return std::nullopt;
    for (auto [one, two] : {std::pair{pair.raceOne, pair.raceTwo}, std::pair{pair.raceTwo, pair.raceOne}}) {
        auto r = relationshipRow(one, two);
        r.CommunicationStateID = CommunicationStateId(stateID);
        rows::update(db(), r, &row::Relationship::CommunicationStateID);
    }
    return std::string(stateID == kFullCommunication ? kCaptionOffer : kCaptionCommunicate);
}

std::optional<std::string> setPoliticalState(Pair pair, int32_t stateID, const std::string& stateText) {
    if (!pair.chosen() || !spaceMaster(pair.access, kNeedSMForRelations)) return std::nullopt;
    if (stateID == 0) {
        dialogs().message("Please select a political state");
        return std::nullopt;
    }
    if (!dialogs().yesNo("Are you sure you want to automatically set a " + stateText + " Relationship?")) return std::nullopt;
    const bool pause = dialogs().yesNo("Do you want a six month period before future offers can be made?");
    for (auto [one, two] : {std::pair{pair.raceOne, pair.raceTwo}, std::pair{pair.raceTwo, pair.raceOne}}) {
        auto r = relationshipRow(one, two);
        if (pause) r.OfferAccepted = kOfferPauseMonths;
        r.TemporaryRCMod = 0;
        r.PoliticalStateID = PoliticalStateId(stateID);
        rows::update(db(), r, &row::Relationship::OfferAccepted, &row::Relationship::TemporaryRCMod,
                     &row::Relationship::PoliticalStateID);
    }
    if (tradeGoesWith(stateID)) SetTradeRelationship(RaceId(pair.raceOne), RaceId(pair.raceTwo), true);
    return std::string(kCaptionOffer);
}

bool setTemporaryRC(Pair pair) {
    return setRC(pair, "Please enter the new temporary RC modifier or press cancel to abort", "New Temporary RC Modifier",
                 NumberField{"Temporary RC modifier", -kRCModifierLimit, kRCModifierLimit, true}, true);
}

bool setPermanentRC(Pair pair) {
    return setRC(pair, "Please enter the new permanent RC modifier or press cancel to abort", "New Permanent RC Modifier",
                 NumberField{"Permanent RC modifier", -kRCModifierLimit, kRCModifierLimit, false}, false);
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

bool ToggleTradeRelationship(Pair pair) {
    const int32_t raceOneID = pair.raceOne, raceTwoID = pair.raceTwo;
    if (!pair.chosen() || !spaceMaster(pair.access, kNeedSMForTrade)) return false;
    if (auto t = tradeRow(raceOneID, raceTwoID)) {
        deleteTrade(*t);
        dialogs().message("Trade ended");
        return true;
    }
    if (raceOneID == raceTwoID) {
        dialogs().message("Sorry, no Trade with yourself, but not a bad idea!");
        return false;
    }
    const auto r = rows::find<row::Relationship>(db(), raceOneID, raceTwoID);
    if (!r || !tradeGoesWith(r->PoliticalStateID.value())) {
        dialogs().message(kTradeNeedsTreaty);
        return false;
    }
    addTrade(raceOneID, raceTwoID);
    dialogs().message("Trade now active");
    return true;
}

bool setSupplyAllowed(Pair pair, bool allowed) {
    if (!pair.chosen()) return false;
    pair.access.require(RaceId(pair.raceOne));
    auto r = rows::find<row::Relationship>(db(), pair.raceOne, pair.raceTwo);
    if (!r) return false;
    r->AllowSupply = allowed ? 1 : 0;
    rows::update(db(), *r, &row::Relationship::AllowSupply);
    return true;
}

}  // namespace vt::relations

#include "races/relationsgrid.h"

#include <string>
#include <unordered_map>

#include "core/action.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/media.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/switches.h"
#include "core/listedraces.h"
#include "races/relations.h"
#include "row/EconomicTurns.h"
#include "row/Race.h"
#include "row/Relationship.h"
#include "row/rules.h"

namespace vt::relations {

using shorthand::db;

namespace {

const char* const kNoContact = "No Contact";
const char* const kNotApplicable = "N/A";

std::string missingMediaMessage(const char* what, const std::string& stored) {
    return std::string("Cannot find the ") + what + " for the this race. The last known name for this file was " + stored +
           ". Please try reselecting it in the Race window";
}

std::optional<row::Race> raceRow(RaceId raceID) { return rows::find<row::Race>(db(), RaceId(raceID)); }

// The line's figures from race one's forward row with its two rules states; a state the row
// holds no rules row for (Comm Status makes the rows with a communication state only) is shown as
// not set, so a pair in contact never reads as one without.
void fillFigures(RelationLine& l, const row::Relationship& r, const row::CommunicationState* comm,
                 const row::PoliticalState* political, double incomeOne, bool spaceMaster) {
    const bool full = r.CommunicationStateID.value() == kFullCommunication;
    if (!comm) l.comm = kStateNotSet;
    else l.comm = spaceMaster ? comm->TrueDescription + (r.NegotiationsRejected ? " (NR)" : "") : comm->DisplayedDescription;
    l.political = political ? political->Description : kStateNotSet;
    l.months = full ? kNotApplicable : std::to_string(r.MonthsInContact);
    l.tempRC = full ? std::to_string(r.TemporaryRCMod) : kNotApplicable;
    l.permRC = full ? NumberText(r.PermanentRCMod) : kNotApplicable;
    l.contact = r.InteractionThisMonth ? "Yes" : "No";
    if (!full) l.nextOffer = kNotApplicable;
    else if (r.OfferAccepted <= 0) l.nextOffer = "Immediately";
    else l.nextOffer = "On Turn " + std::to_string(game().nGameTurn + r.OfferAccepted);
    if (tradeGoesWith(r.PoliticalStateID)) {
        const std::string income = GetTradeIncome(incomeOne, RaceId(r.RaceOneID), RaceId(r.RaceTwoID));
        l.trade = income == "0" ? "Inactive" : income;
    } else {
        l.trade = "No Treaty";
    }
    l.supply = r.AllowSupply == 1 ? "Yes" : "No";
}

void fillWithoutContact(RelationLine& l) {
    l.comm = l.political = kNoContact;
    l.months = l.tempRC = l.permRC = l.contact = l.nextOffer = l.trade = kNotApplicable;
    l.supply = "No";
}

}  // namespace

double GetRaceIncome(RaceId raceID) {
    auto e = rows::first<row::EconomicTurns>(db(), "WHERE RaceID = ?", {Variant(raceID)});
    return e ? e->Income : 0;
}

std::string GetTradeIncome(double raceIncome, RaceId raceID, RaceId otherRaceID) {
    if (!tradePartners(raceID, otherRaceID)) return "0";
    const double other = GetRaceIncome(otherRaceID);
    return FixedText((raceIncome < other ? raceIncome : other) / 10, 1);
}

std::vector<RelationLine> relationRaces() {
    std::vector<RelationLine> out;
    for (const row::Race& r : listedRaces(RaceOrder::ByTitle)) {
        RelationLine l;
        l.RaceID = r.RaceID.value();
        l.RaceTitle = r.RaceTitle;
        l.Red = r.Red;
        l.Green = r.Green;
        l.Blue = r.Blue;
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<RelationLine> relationLines(const RaceAccess& access, RaceId raceOneID) {
    std::vector<RelationLine> lines = relationRaces();
    if (!raceOneID || lines.empty()) return lines;
    access.require(raceOneID);
    const bool spaceMaster = access.spaceMaster();
    const double incomeOne = GetRaceIncome(raceOneID);
    auto comms = rules<row::CommunicationState>();
    auto politicals = rules<row::PoliticalState>();
    std::unordered_map<int32_t, row::Relationship> forward;
    for (row::Relationship& r : rows::select<row::Relationship>(db(), "WHERE RaceOneID = ?", {Variant(raceOneID)}))
        forward.emplace(r.RaceTwoID, std::move(r));
    for (RelationLine& l : lines) {
        auto f = forward.find(l.RaceID);
        const row::CommunicationState* comm = f == forward.end() ? nullptr : comms->find(f->second.CommunicationStateID);
        const row::PoliticalState* political = f == forward.end() ? nullptr : politicals->find(f->second.PoliticalStateID);
        if (f != forward.end()) fillFigures(l, f->second, comm, political, incomeOne, spaceMaster);
        else fillWithoutContact(l);
    }
    return lines;
}

std::string actionCaption(const std::string& commText) {
    return commText == kFullCommunicationText ? kCaptionOffer : kCaptionCommunicate;
}

std::optional<int32_t> raceOneContacts(RaceId raceID, std::string& refusal) {
    const auto race = raceRow(raceID);
    if (!race) {
        refusal = kNoRaceRecord;
        return std::nullopt;
    }
    return race->Contacts;
}

std::vector<FillItem> communicationStateItems() {
    std::vector<FillItem> out;
    for (const row::CommunicationState& c : *rules<row::CommunicationState>())
        out.push_back({c.TrueDescription, c.CommunicationStateID.value()});
    return out;
}

std::vector<FillItem> politicalStateItems() {
    std::vector<FillItem> out;
    for (const row::PoliticalState& p : *rules<row::PoliticalState>())
        out.push_back({p.Description, p.PoliticalStateID.value()});
    return out;
}

RelationSelection selectRelation(RaceId raceOneID, RaceId raceTwoID, bool music) {
    RelationSelection out;
    const auto race = raceRow(raceTwoID);
    if (!race) return out;
    if (!game().bNoFlags && !race->RacePic.empty()) {
        out.picture = findMediaFile(MediaKind::RacePicture, race->RacePic);
        if (!out.picture) out.said.push_back(missingMediaMessage("race picture", race->RacePic));
    }
    if (music) {
        if (race->ThemeTune == "blank") {
            stopMusic();
        } else if (auto tune = findMediaFile(MediaKind::Tune, race->ThemeTune)) {
            if (MusicPlayer* player = musicPlayer()) player->play(tune->string());
        } else {
            stopMusic();
            out.said.push_back(missingMediaMessage("theme tune", race->ThemeTune));
        }
    }
    const auto forward = rows::find<row::Relationship>(db(), raceOneID, raceTwoID);
    out.supplyTicked = forward && forward->AllowSupply == 1;
    return out;
}

}  // namespace vt::relations

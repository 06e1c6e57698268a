#include "races/diplomacy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "races/relations.h"
#include "row/CommunicationState.h"
#include "row/GovType.h"
#include "row/PoliticalState.h"
#include "row/Race.h"
#include "row/Relationship.h"

namespace vt::diplomacy {

using shorthand::db;

namespace {

constexpr const char* kCrLf = "\r\n";

int64_t wholeHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

std::string raceMissing(RaceId raceID) { return "No record of race " + std::to_string(raceID.value()); }

std::string govMissing(const row::Race& race) {
    return "The government type " + std::to_string(race.GovTypeID.value()) + " of " + race.RaceTitle + " is missing";
}

// ---- communication attempt ----

// The state a modified roll gives: the first by ascending MaxChance that reaches it. A roll above
// every band takes the highest band, so no state outside the rules data is ever written.
std::optional<int32_t> stateForRoll(int64_t roll) {
    const auto table = rules<row::CommunicationState>();
    const row::CommunicationState* found = nullptr;
    const row::CommunicationState* top = nullptr;
    for (const auto& s : *table) {
        if (s.MaxChance >= roll && (!found || s.MaxChance < found->MaxChance)) found = &s;
        if (!top || s.MaxChance > top->MaxChance) top = &s;
    }
    if (!found) found = top;
    if (!found) return std::nullopt;
    return found->CommunicationStateID.value();
}

struct AttemptFigures {
    int64_t initialContact = 0;
    int64_t previousContacts = 0;
    int64_t techLevel = 0;
    int64_t monthsInContact = 0;
    int64_t existingState = 0;
    double onScreen = 0;  // the boxes less the ship count
    int64_t total = 0;
};

std::string summaryText(const AttemptFigures& f) {
    auto n = [](int64_t v) { return std::to_string(v); };
    return std::string("Modifications to communication roll:") + kCrLf + kCrLf +
           "Initial Contact Number:\t\t-" + n(f.initialContact) + kCrLf +
           "Previous Contacts Bonus:\t\t" + n(f.previousContacts) + kCrLf +
           "Tech Level Bonus:\t\t\t" + n(f.techLevel) + kCrLf +
           "Months in Contact Bonus:\t\t" + n(f.monthsInContact) + kCrLf +
           "Existing Comm State Bonus:\t\t" + n(f.existingState) + kCrLf +
           "On screen modifiers:\t\t" + NumberText(f.onScreen) + kCrLf + kCrLf +
           "Total Modifier:            " + n(f.total);
}

// The relationship row from `one` to `two` with a communication state the rules know.
std::optional<row::Relationship> pairWithState(int32_t one, int32_t two) {
    auto r = rows::find<row::Relationship>(db(), one, two);
    if (r && !rules<row::CommunicationState>()->find(r->CommunicationStateID)) return std::nullopt;
    return r;
}

// What an attempt rolls with, read from the rows.
struct Attempt {
    row::Race one, two;
    AttemptFigures f;
    int32_t current = 0;
    bool rejected = false, impossible = false;
};

bool pairChosen(RaceId a, RaceId b) { return a.real() && b.real() && a != b; }

// The attempt's rows and figures, or the refusal that stands in the way.
std::optional<Attempt> prepare(const CommunicationAttempt& cmd, std::string* refusal) {
    auto say = [&](std::string text) {
        if (refusal) *refusal = std::move(text);
        return std::nullopt;
    };
    auto one = rows::find<row::Race>(db(), cmd.contacting);
    if (!one) return say(raceMissing(cmd.contacting));
    auto two = rows::find<row::Race>(db(), cmd.contacted);
    if (!two) return say(raceMissing(cmd.contacted));
    const row::GovType* gov = rules<row::GovType>()->find(two->GovTypeID);
    if (!gov) return say(govMissing(*two));
    if (rules<row::CommunicationState>()->size() == 0) return say(kNoCommunicationStates);
    if (!(cmd.ships >= kShipsBox.low && cmd.ships <= kShipsBox.high)) return say(rangeMessage(kShipsBox));

    Attempt at{*one, *two, {}, 0, false, false};
    AttemptFigures& f = at.f;
    f.initialContact = gov->ICN > 1 ? wholeHalfEven(gov->ICN)
                                    : static_cast<int64_t>(std::floor(gov->ICN * two->Chauvanism));
    f.previousContacts = std::min<int64_t>(2 * (int64_t{one->Contacts} + two->Contacts), 10);
    f.techLevel = std::min<int64_t>(2 * (int64_t{one->TechLevel} + two->TechLevel), 10);
    const CommunicationModifiers& m = cmd.modifiers;
    int64_t boxes = 0;
    if (m.nprMeeting) boxes = 10;
    if (m.treatyCancelled) boxes += 20;
    if (m.ownedWarpPoint) boxes -= 5;
    if (m.treatyViolated) boxes -= 10;

    if (const auto found = pairWithState(cmd.contacting.value(), cmd.contacted.value())) {
        f.monthsInContact = 5 * int64_t{found->MonthsInContact};
        f.existingState = rules<row::CommunicationState>()->find(found->CommunicationStateID)->Modifier;
        at.current = found->CommunicationStateID.value();
        at.rejected = found->NegotiationsRejected;
        at.impossible = found->CommunicationImpossible;
    }
    const int64_t wholePart = f.previousContacts + f.techLevel - f.initialContact + f.monthsInContact + boxes;
    f.total = wholeHalfEven(static_cast<double>(wholePart) - cmd.ships + static_cast<double>(f.existingState));
    f.onScreen = static_cast<double>(boxes) - cmd.ships;
    return at;
}

void attempt(CommunicationAttempt& cmd) {
    const int32_t contacting = cmd.contacting.value(), contacted = cmd.contacted.value();
    auto at = prepare(cmd, nullptr);
    if (!at) return;
    const AttemptFigures& f = at->f;
    const int32_t current = at->current;

    auto rolled = [&] { return *stateForRoll(RollDice(100) + f.total); };
    int32_t result = at->impossible ? kCommImpossible : rolled();
    if (current > kNoFallAbove) {
        for (int32_t rerolls = 0; result < current; ++rerolls) {
            if (rerolls == kMaxRerolls) {
                result = current;
                break;
            }
            result = rolled();
        }
    }

    bool war = false;
    if (result == kCommImpossible) {
        if (at->rejected) {
            cmd.said.push_back(kWarDeclared);
            war = true;
        } else {
            cmd.said.push_back(kWarCheck);
        }
    }

    if (result == kFullCommunication) {
        for (auto* race : {&at->one, &at->two}) {
            // The count stays within its 32-bit column.
            if (race->Contacts < std::numeric_limits<int32_t>::max()) race->Contacts += 1;
            rows::update(db(), *race, &row::Race::Contacts);
        }
        cmd.out.caption = kCaptionOffer;
    }

    // Both rows get the same values. A row missing while its partner exists is made from the
    // partner, so the pair stays equal; a first attempt makes both with no treaty.
    for (auto [a, b] : {std::pair{contacting, contacted}, std::pair{contacted, contacting}}) {
        auto r = rows::find<row::Relationship>(db(), a, b);
        const bool isNew = !r;
        if (isNew) {
            const auto partner = rows::find<row::Relationship>(db(), b, a);
            r = row::Relationship{};
            if (partner) {
                r->PoliticalStateID = partner->PoliticalStateID;
                r->MonthsInContact = partner->MonthsInContact;
                r->OfferAccepted = partner->OfferAccepted;
                r->Irritation = partner->Irritation;
                r->CommunicationImpossible = partner->CommunicationImpossible;
                r->NegotiationsRejected = partner->NegotiationsRejected;
            } else {
                r->PoliticalStateID = PoliticalStateId(kNoTreaty);
            }
            r->RaceOneID = a;
            r->RaceTwoID = b;
            r->GameID = currentGameId();
        }
        r->ContactThisMonth = true;
        r->InteractionThisMonth = true;
        r->CommunicationStateID = CommunicationStateId(result);
        if (result == kCommImpossible) r->CommunicationImpossible = true;
        if (result == kNegotiationsRejected) r->NegotiationsRejected = true;
        if (war) r->PoliticalStateID = PoliticalStateId(kWar);
        if (isNew)
            rows::insert(db(), *r);
        else
            rows::update(db(), *r);
    }
    cmd.out.changed = true;
}

// ---- political offer ----

// The lowest political state of the rules data: a drop by one level stops there.
int32_t lowerByOne(int32_t state) {
    const auto& all = rules<row::PoliticalState>()->rows();
    const int32_t lowest = all.empty() ? 1 : all.front().PoliticalStateID.value();
    return state > lowest ? state - 1 : state;
}

void setState(row::Relationship& r, int32_t state) { r.PoliticalStateID = PoliticalStateId(state); }

int32_t acceptedMonths(int32_t state) { return state == kPartnership ? 12 : 6; }

// The two rows of an offer's relationship, and the pair's trade agreement afterwards when the
// outcome sets it.
struct Exchange {
    row::Relationship& fwd;
    row::Relationship& rev;
    std::vector<std::string>& said;
    std::optional<bool> trade;

    void accept(int32_t state, int32_t months) {
        fwd.TemporaryRCMod = 0;
        rev.TemporaryRCMod = 0;
        setState(fwd, state);
        setState(rev, state);
        fwd.OfferAccepted = months;
        rev.OfferAccepted = months;
        // An acceptance never ends trade: a state without it leaves an agreement in place.
        if (relations::tradeGoesWith(PoliticalStateId(state))) trade = true;
    }
    void both(int32_t state) {
        setState(fwd, state);
        setState(rev, state);
    }
};

// No offer while an accepted one, an irritation or a blunder runs: the month it may come again.
CommandRefusal waitingPeriod(const row::Relationship& fwd) {
    const int turn = currentGameTurn();
    if (fwd.OfferAccepted > 0) return kWaitAccepted + std::to_string(turn + fwd.OfferAccepted);
    if (fwd.Irritation > 0) return kWaitIrritated + std::to_string(turn + fwd.Irritation);
    if (fwd.SocialBlunder > 0) return kWaitBlunder + std::to_string(turn + fwd.SocialBlunder);
    return std::nullopt;
}

// What the roll must beat above the receiver's chauvinism: the relationship's modifiers, the
// offered and current states', and the receiver's government's view of the offer.
int64_t offerModifier(const row::Relationship& fwd, const row::PoliticalState& offeredRow, const row::PoliticalState& currentRow,
                      const row::GovType& gov, int32_t offered) {
    int64_t modifier = wholeHalfEven(fwd.TemporaryRCMod + fwd.PermanentRCMod + offeredRow.OfferedModifier +
                                     currentRow.CurrentModifier);
    switch (offered) {
        case 6: modifier += gov.Trade; break;
        case 7: modifier += gov.Military; break;
        case 8: modifier += int64_t{gov.Trade} + gov.Military; break;
        case 9: modifier += gov.Partnership; break;
        case 10: modifier += gov.Amalgamate; break;
        default: break;
    }
    return modifier;
}

int32_t hostilityOf(const row::Race& taker, const row::Race& giver) {
    return hostilityNumber(taker.Chauvanism, taker.Militancy, taker.TechLevel, giver.TechLevel);
}

// A roll of 1: a slur that ends trade and brings war or cancels the treaty.
void socialSlur(Exchange& x, const row::Race& taker, const row::Race& giver) {
    x.fwd.PermanentRCMod += 20;
    const int32_t h = hostilityOf(taker, giver);
    x.trade = false;
    if (RollDice(100) > h) {
        x.said.push_back(kSlurWar);
        x.both(kWar);
    } else {
        x.said.push_back(kSlurCancelled);
        x.both(kNoTreaty);
    }
}

// A roll of 2: a blunder that drops the relationship a level.
void blunderDrop(Exchange& x, int32_t before) {
    x.fwd.TemporaryRCMod += 10;
    x.said.push_back(kBlunderDrop);
    if (before == 8) {
        x.both(6);
    } else {
        setState(x.fwd, lowerByOne(before));
        setState(x.rev, lowerByOne(x.rev.PoliticalStateID.value()));
        if (x.fwd.PoliticalStateID.value() < 6) x.trade = false;
    }
}

// A roll at or below the target: rejected, and a receiver past its patience is irritated.
void rejectOffer(Exchange& x, const row::Race& taker, const row::Race& giver, int32_t before) {
    x.fwd.TemporaryRCMod += 5;
    x.fwd.OfferMade = true;
    if (x.fwd.TemporaryRCMod + x.fwd.PermanentRCMod + taker.Chauvanism <= 100) {
        x.said.push_back(kRejected);
    } else if (before >= 3 && before <= 5) {
        if (RollDice(100) > hostilityOf(taker, giver)) {
            x.said.push_back(kIrritatedNonIntercourse);
            x.both(kNonIntercourse);
            x.fwd.Irritation = 6;
            x.rev.Irritation = 6;
        } else {
            x.said.push_back(kIrritatedWar);
            x.both(kWar);
        }
    } else {
        x.fwd.Irritation = 6;
        x.rev.Irritation = 6;
        if (RollDice(100) > taker.Chauvanism / 2.0) {
            x.said.push_back(kIrritatedSuspend);
        } else {
            x.said.push_back(kIrritatedReduce);
            if (before == 8) {
                x.both(6);
            } else if (before == 6 || before == 7 || before == 9) {
                setState(x.fwd, lowerByOne(before));
                setState(x.rev, lowerByOne(x.rev.PoliticalStateID.value()));
            }
        }
    }
}

// What the roll of the offer brings: the rolls of 1 to 3 and 98 to 100 are events of their own.
void settleOffer(Exchange& x, int roll, int64_t target, int32_t offered, int32_t before, const row::Race& taker,
                 const row::Race& giver, bool acceptCounter) {
    const auto political = rules<row::PoliticalState>();
    if (roll == 1) {
        socialSlur(x, taker, giver);
    } else if (roll == 2) {
        blunderDrop(x, before);
    } else if (roll == 3) {
        x.said.push_back(kBlunderSuspend);
        x.fwd.SocialBlunder = 3;
    } else if (roll == 98) {
        x.said.push_back(kBrilliant);
        x.fwd.BonusToOffer = 2;
        x.accept(offered, acceptedMonths(offered));
    } else if (roll == 99) {
        const int32_t higher = offered == 6 ? 8 : offered + 1;
        // With no higher state in the rules there is no counter-offer: the offer stands as made.
        const bool counter = political->find(PoliticalStateId(higher)) && acceptCounter;
        x.accept(counter ? higher : offered, acceptedMonths(before));
    } else if (roll == 100) {
        int32_t state = kPartnership;
        if (offered < kPartnership) {
            if (!acceptCounter) state = offered;
        } else {
            x.said.push_back(kCommonAccepted);
        }
        x.accept(state, acceptedMonths(before));
    } else if (roll > target) {
        x.accept(offered, acceptedMonths(offered));
    } else {
        rejectOffer(x, taker, giver, before);
    }
}

// The offer's rows, or the refusal that stands in the way.
struct OfferRows {
    row::Relationship fwd, rev;
    row::Race giver, taker;
    const row::PoliticalState* offeredRow;
    const row::PoliticalState* currentRow;
    const row::GovType* gov;
};

std::optional<OfferRows> offerRows(const PoliticalOffer& cmd, std::string* refusal) {
    auto say = [&](std::string text) {
        if (refusal) *refusal = std::move(text);
        return std::nullopt;
    };
    const int32_t offering = cmd.offering.value(), receiving = cmd.receiving.value();
    const auto political = rules<row::PoliticalState>();
    const row::PoliticalState* offeredRow = cmd.offered ? political->find(cmd.offered) : nullptr;
    if (!offeredRow) return say(kSelectOffer);
    auto fwd = rows::find<row::Relationship>(db(), offering, receiving);
    const row::PoliticalState* currentRow = fwd ? political->find(fwd->PoliticalStateID) : nullptr;
    auto rev = rows::find<row::Relationship>(db(), receiving, offering);
    if (!fwd || !rev || offering == receiving) return say(kNoRelationship);
    if (!currentRow) return say(kNoPoliticalState);
    if (auto wait = waitingPeriod(*fwd)) return say(*wait);
    auto giver = rows::find<row::Race>(db(), cmd.offering);
    if (!giver) return say(raceMissing(cmd.offering));
    auto taker = rows::find<row::Race>(db(), cmd.receiving);
    if (!taker) return say(raceMissing(cmd.receiving));
    const row::GovType* gov = rules<row::GovType>()->find(taker->GovTypeID);
    if (!gov) return say(govMissing(*taker));
    return OfferRows{*fwd, *rev, *giver, *taker, offeredRow, currentRow, gov};
}

void offer(PoliticalOffer& cmd) {
    auto o = offerRows(cmd, nullptr);
    if (!o) return;
    const int32_t offered = cmd.offered.value();
    const int64_t modifier = offerModifier(o->fwd, *o->offeredRow, *o->currentRow, *o->gov, offered);
    const int64_t target = o->taker.Chauvanism + modifier;
    if (cmd.roll == 0) cmd.roll = RollDice(100);
    const int roll = cmd.roll;
    const int32_t before = o->fwd.PoliticalStateID.value();

    o->fwd.InteractionThisMonth = true;
    o->rev.InteractionThisMonth = true;
    Exchange x{o->fwd, o->rev, cmd.said, std::nullopt};
    settleOffer(x, roll, target, offered, before, o->taker, o->giver, cmd.acceptCounter);

    rows::update(db(), o->fwd);
    rows::update(db(), o->rev);
    if (x.trade) relations::SetTradeRelationship(cmd.offering, cmd.receiving, *x.trade);
    cmd.out.changed = true;
}

}  // namespace

int32_t hostilityNumber(int32_t chauvanism, int32_t militancy, int32_t techLevel, int32_t offeringTechLevel) {
    if (offeringTechLevel == 0) return 0;
    const double h = (double(chauvanism) + militancy) / 2 * (double(techLevel) / offeringTechLevel) + 0.99;
    return static_cast<int32_t>(std::clamp(std::floor(h), -1e9, 1e9));
}

std::optional<double> readShips(const std::string& text, std::string* refusal) {
    return readNumberBox(NumberText(LeadingNumber(text)), kShipsBox, refusal);
}

CommandRefusal CommunicationAttempt::check() const {
    if (!pairChosen(contacting, contacted)) return std::nullopt;
    std::string refusal;
    if (!prepare(*this, &refusal)) return refusal;
    return std::nullopt;
}

void CommunicationAttempt::apply() {
    if (pairChosen(contacting, contacted)) attempt(*this);
}

std::optional<std::string> attemptSummary(RaceId contacting, RaceId contacted, const CommunicationModifiers& modifiers,
                                          double ships) {
    if (!pairChosen(contacting, contacted)) return std::nullopt;
    CommunicationAttempt figures{{}, contacting, contacted, modifiers, ships};
    const auto at = prepare(figures, nullptr);
    if (!at) return std::nullopt;
    return summaryText(at->f);
}

int rollOffer() { return RollDice(100); }

CommandRefusal PoliticalOffer::check() const {
    if (!offering.real() || !receiving.real()) return std::nullopt;
    std::string refusal;
    if (!offerRows(*this, &refusal)) return refusal;
    // The window rolls once the offer may be made (0: not rolled yet).
    if (roll < 0 || roll > 100) return std::string("The roll of an offer is from 1 to 100");
    return std::nullopt;
}

void PoliticalOffer::apply() {
    if (offering.real() && receiving.real()) offer(*this);
}

std::optional<std::string> offerQuestion(PoliticalStateId offeredState, int roll) {
    const int32_t offered = offeredState.value();
    if (roll == 99) {
        const int32_t higher = offered == 6 ? 8 : offered + 1;
        // With no higher state in the rules there is no counter-offer: the offer stands as made.
        if (rules<row::PoliticalState>()->find(PoliticalStateId(higher))) return std::string(kRiskyQuestion);
    } else if (roll == 100 && offered < kPartnership) {
        return std::string(kCommonQuestion);
    }
    return std::nullopt;
}

bool buttonCommunicates(const std::string& caption) { return caption == kCaptionCommunicate; }

}  // namespace vt::diplomacy

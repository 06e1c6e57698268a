#pragma once
// Diplomacy resolved with the dice between two races: a communication attempt (race one tries to
// talk to race two) and a political offer (race one offers race two a new political state). Each
// is one action on the pair's two relationship rows; every question is asked before anything is
// written, and an attempt or offer that is refused or fails writes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/owners.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt::diplomacy {

// Communication states with a role of their own.
inline constexpr int32_t kCommImpossible = 1;
inline constexpr int32_t kNegotiationsRejected = 2;
inline constexpr int32_t kFullCommunication = 6;
// Above this state an attempt never lowers the pair's state: it rolls again, at most this often,
// and keeps the state when no roll reaches it.
inline constexpr int32_t kNoFallAbove = 3;
inline constexpr int32_t kMaxRerolls = 100;

// Political states with a role of their own.
inline constexpr int32_t kWar = 2;
inline constexpr int32_t kNonIntercourse = 3;
inline constexpr int32_t kNoTreaty = 4;
inline constexpr int32_t kPartnership = 9;

// The ship count of the attempt is refused beyond this either way: it joins the attempt's
// whole-number total, which a decimal figure holds exactly only this far.
inline constexpr double kMaxShips = 1e15;

inline constexpr const char* kCaptionCommunicate = "Communicate";
inline constexpr const char* kCaptionOffer = "Offer";

// Texts of the communication attempt.
inline constexpr const char* kSummaryTitle = "Communication Modifiers";
inline constexpr const char* kWarDeclared = "The contacted race immediately declares war on the contacting race";
inline constexpr const char* kWarCheck =
    "War check required - see the rules on war checks. War checks may be carried out on the Race Window (F2)";
inline constexpr const char* kShipsField = "Number of ships, except first, detected and not withdrawing";

// Texts of the political offer.
inline constexpr const char* kSelectOffer = "Please select a political offer";
inline constexpr const char* kWaitAccepted =
    "A political offer has been recently accepted. A new offer may be made on Turn ";
inline constexpr const char* kWaitIrritated =
    "The race to which the offer is being made is irritated with the offering race. A new offer may be made on Turn ";
inline constexpr const char* kWaitBlunder =
    "The race to which the offer is being made is offended by a recent social blunder by the offering race. A new "
    "offer may be made on Turn ";
inline constexpr const char* kSlurWar =
    "The offering race has inadvertently made a racial slur and war has been declared - Oops!";
inline constexpr const char* kSlurCancelled =
    "The offering race has inadvertently made a racial slur and any existing treaties have been cancelled";
inline constexpr const char* kBlunderDrop =
    "The offering race has made a diplomatic blunder and the state of diplomatic relations has dropped by one level";
inline constexpr const char* kBlunderSuspend =
    "The offering race has made a diplomatic blunder and race to which the treaty was offered has suspended further "
    "treaty negotiations for three months";
inline constexpr const char* kBrilliant =
    "The offering race has made a conducted a brilliant negotiation and has had their offer immediately accepted. In "
    "addition, their next two offers will be more likely to succeed";
inline constexpr const char* kRiskyQuestion =
    "The offering race decides on a very risky negotiation strategy but is extremely successful. The race receiving "
    "the offer accepts and makes a counter-offer of the next higher level of relationship. Do you wish to accept this "
    "new offer?";
inline constexpr const char* kCommonQuestion =
    "The two races involved in negotiation find they have many things in common. The race receiving the offer "
    "accepts and makes a counter-offer of Partnership. Do you wish to accept this new offer? (see the rules on "
    "counter-offers of Partnership)";
inline constexpr const char* kCommonAccepted =
    "The two races involved in negotiation find they have many things in common. The race receiving the offer "
    "accepts immediately";
inline constexpr const char* kRejected = "The offer is rejected";
inline constexpr const char* kIrritatedNonIntercourse =
    "The race receiving the offer is so irritated by the offering race that it has insisted on a state of "
    "Non-Intercourse";
inline constexpr const char* kIrritatedWar =
    "The race receiving the offer is so irritated by the offering race that it has declared war";
inline constexpr const char* kIrritatedSuspend =
    "The race receiving the offer is so irritated by the offering race that it is suspending diplomatic contact for "
    "six months";
inline constexpr const char* kIrritatedReduce =
    "The race receiving the offer is so irritated by the offering race that it is suspending diplomatic contact for "
    "six months and reducing the current treaty relationship";

// Refusals of pairs the rules cannot act on.
inline constexpr const char* kNoRelationship =
    "These two races have not made contact in both directions yet: a communication attempt comes first";
inline constexpr const char* kNoPoliticalState =
    "These two races have no political state yet: set one with Set Relationship before an offer is made";
inline constexpr const char* kNoCommunicationStates = "The rules data holds no communication states";

// The frame of communication modifiers as the user set it.
struct CommunicationModifiers {
    bool nprMeeting = false;       // a player controlled NPR meeting: the modifiers become 10
    bool treatyCancelled = false;  // an NPR cancelled its treaty when control was established: +20
    bool ownedWarpPoint = false;   // transited a warp point known to be the other race's: -5
    bool treatyViolated = false;   // either race has violated a treaty: -10
    std::string ships;             // ships, except the first, detected and not withdrawing
};

// What an action left for the window: whether it wrote (the window refreshes through its race
// box), the action button's new caption when it changes, and whether the offer box wants the focus.
struct Outcome {
    bool changed = false;
    std::optional<std::string> caption;
    bool focusOffer = false;
};

// The ship count box, read before the attempt.
inline constexpr NumberField kShipsBox{kShipsField, -kMaxShips, kMaxShips, false, nullptr,
                                   "it is taken from the attempt's whole-number total"};
// The box's text as the attempt reads it: its leading number; nullopt (and `refusal`) outside
// the field.
std::optional<double> readShips(const std::string& text, std::string* refusal);

// The communication attempt of `contacting` towards `contacted`, the referee's: the d100 against
// the communication states, the war messages, the successful contacts, both relationship rows
// (made at the first attempt). Asks nothing: the window shows attemptSummary first, then `said`
// after apply. A pair of one race, or with no race, is left alone.
struct CommunicationAttempt {
    static constexpr const char* command = "races.communicationAttempt";
    RaceAccess access{};
    RaceId contacting{}, contacted{};
    CommunicationModifiers modifiers{};  // its ships read with readShips into `ships`
    Typed<kShipsBox> ships = 0;
    Outcome out{};                  // after apply
    std::vector<std::string> said{};  // after apply: what the roll brought, in order
    NamedRows rows() const { return NamedRows().subject(contacting).named(contacted); }
    auto typedNumbers() const { return typedMembers(ships); }
    CommandRefusal check() const;
    void apply();
};
// The summary of the modifiers an attempt rolls with, shown to the referee (titled kSummaryTitle)
// before the roll; none for a pair the attempt leaves alone. Read in an action.
std::optional<std::string> attemptSummary(RaceId contacting, RaceId contacted, const CommunicationModifiers& modifiers,
                                          double ships);

// The political offer of `offered` from `offering` to `receiving`, the referee's: refused while a
// waiting period runs, else `roll` (rollOffer, rolled once the offer may be made) against the
// target number. The roll's question (offerQuestion), if any, is asked first and its answer is
// `acceptCounter`; `said` holds what the roll brought.
struct PoliticalOffer {
    static constexpr const char* command = "races.politicalOffer";
    RaceAccess access{};
    RaceId offering{}, receiving{};
    PoliticalStateId offered{};  // none: nothing chosen
    int roll = 0;              // 1 to 100; 0: apply rolls it (and no question is answered)
    bool acceptCounter = false;
    Outcome out{};
    std::vector<std::string> said{};
    NamedRows rows() const { return NamedRows().subject(offering).named(receiving).named(offered); }
    CommandRefusal check() const;
    void apply();
};
// The d100 of an offer.
int rollOffer();
// The question an offer's roll asks (a counter-offer), if any; read in an action.
std::optional<std::string> offerQuestion(PoliticalStateId offered, int roll);

// Which of the two the action button runs: the attempt while its caption is exactly "Communicate",
// the offer otherwise.
bool buttonCommunicates(const std::string& caption);

// The hostility number of a receiving race towards an offering race of tech level
// `offeringTechLevel`: 0 when that level is 0.
int32_t hostilityNumber(int32_t chauvanism, int32_t militancy, int32_t techLevel, int32_t offeringTechLevel);

}  // namespace vt::diplomacy

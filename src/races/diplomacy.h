#pragma once
// Diplomacy resolved with the dice between two races: a communication attempt (race one tries to
// talk to race two) and a political offer (race one offers race two a new political state). Each
// is one action on the pair's two relationship rows; every question is asked before anything is
// written, and an attempt or offer that is refused or fails writes nothing.
#include <cstdint>
#include <optional>
#include <string>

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

// The ship count of the attempt is refused outside this range.
inline constexpr double kMaxShips = 10000;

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

// The communication attempt of `contacting` towards `contacted`, one action: the summary of the
// modifiers (Space Master mode only), the d100 against the communication states, the war
// messages, the successful contacts, both relationship rows (made at the first attempt).
Outcome MakeCommunicationAttempt(int32_t contacting, int32_t contacted, const CommunicationModifiers& modifiers);

// The political offer of `offeredState` (0: none chosen) from `offering` to `receiving`, one
// action: refused while a waiting period runs, else rolled against the target number.
Outcome MakePoliticalOffer(int32_t offering, int32_t receiving, int32_t offeredState);

// The action button: the attempt while its caption is exactly "Communicate", the offer otherwise.
Outcome runCommButton(const std::string& caption, int32_t raceOne, int32_t raceTwo,
                      const CommunicationModifiers& modifiers, int32_t offeredState);

// The hostility number of a receiving race towards an offering race of tech level
// `offeringTechLevel`: 0 when that level is 0.
int32_t hostilityNumber(int32_t chauvanism, int32_t militancy, int32_t techLevel, int32_t offeringTechLevel);

}  // namespace vt::diplomacy

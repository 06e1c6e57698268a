#pragma once
// Survey knowledge handed from race to race: the merge of one race's system and warp point
// records into another's, full knowledge of the current game for one race, and the standing
// transfers that the end of every month repeats.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/owners.h"
#include "row/ids.h"

namespace vt::month {
class Readings;
}

namespace vt {

// Merges what the giving race knows of systems and warp points into the receiving race's
// records: missing records are copied, shared ones keep the greater of each survey value, and a
// system the giver controls shows as controlled by the receiver. No message, no transaction of
// its own; errors go to the caller.
void CopyRaceSysData(RaceId GiveRaceID, RaceId ReceiveRaceID);

// Gives the race fully surveyed records of every system and warp point of the current game it
// has no record of yet; records it has keep their values.
void SetupAllSystemData(RaceId RaceID);

// Repeats every standing transfer of the current game (the month's step); the rows stay. With
// the month's readings, the warp point records the supply networks read are taken while no row
// of them has been written since.
void ApplySurveyTransfers(const month::Readings* readings = nullptr);

// Whether a standing transfer from the giving to the receiving race exists (the tick of
// "Give Data every Impulse" when a receiving race is chosen). False when either id is 0.
bool HasSurveyTransfer(RaceId SendRaceID, RaceId ReceiveRaceID);

// Where the window puts the focus after a refused action.
enum class SurveyFocus { None, ReceiveRace, GiveRace };
inline const char* kSelectReceivingRace = "Please select race to receive system and warp point data";
inline const char* kSelectGivingRace = "Please select race giving system and warp point data";
SurveyFocus surveyFocus(const std::string& refusal);

// "Give Data" (asked first: giveSurveyDataQuestion): copies at once and records (`standing`
// ticked) or removes (unticked) the pair's standing transfer; the giving race's player's. A race
// not chosen (none) is refused.
struct GiveSurveyData {
    static constexpr const char* command = "races.giveSurveyData";
    RaceAccess access{};
    RaceId giveRaceID{}, receiveRaceID{};
    bool standing = false;
    NamedRows rows() const { return NamedRows().subject(giveRaceID).named(receiveRaceID); }
    CommandRefusal check() const;
    void apply();
};
std::string giveSurveyDataQuestion(const std::string& giveTitle, const std::string& receiveTitle);

// "All Sys Data" for the race (asked first: kGiveAllQuestion): SetupAllSystemData; the referee's.
// No race chosen is refused with kSelectARace.
inline const char* kSelectARace = "Please select a race";
inline const char* kGiveAllQuestion =
    "Are you really sure you want to give all system and warp point data in the current universe to this race?";
struct GiveAllSystemData {
    static constexpr const char* command = "races.giveAllSystemData";
    RaceAccess access{};
    RaceId raceID{};
    NamedRows rows() const { return NamedRows().subject(raceID); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt

namespace vt {

// "Transfer" of the system knowledge window (asked first: transferQuestion): hands the giver's
// knowledge of the chosen systems to the receiver: a record for each system the receiver lacks
// (stamped with the current turn), survey points and the closed mark raised where the boxes say,
// and, with "WP Data", the warp point records, their charted flags and the explored flag of a link
// whose both ends the receiver then knows. Nothing is ever lowered. The giving race's player's;
// refused without both races, for giver = receiver and without systems.
struct TransferSystemKnowledge {
    static constexpr const char* command = "races.transferSystemKnowledge";
    RaceAccess access{};
    RaceId giveRaceID{}, receiveRaceID{};
    std::vector<SystemId> systems{};  // the selected systems
    bool wpData = true;               // "WP Data"
    bool bodyData = true;             // "System Body Survey Data"
    NamedRows rows() const { return NamedRows().subject(giveRaceID).named(receiveRaceID).known(systems); }
    CommandRefusal check() const;
    void apply();
};
std::string transferQuestion(const std::string& giveTitle, const std::string& receiveTitle);

}  // namespace vt

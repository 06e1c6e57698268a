#pragma once
// Survey knowledge handed from race to race: the merge of one race's system and warp point
// records into another's, full knowledge of the current game for one race, and the standing
// transfers that the end of every month repeats.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"

namespace vt {

// Merges what the giving race knows of systems and warp points into the receiving race's
// records: missing records are copied, shared ones keep the greater of each survey value, and a
// system the giver controls shows as controlled by the receiver. No message, no transaction of
// its own; errors go to the caller.
void CopyRaceSysData(int32_t GiveRaceID, int32_t ReceiveRaceID);

// Gives the race fully surveyed records of every system and warp point of the current game it
// has no record of yet; records it has keep their values.
void SetupAllSystemData(RaceId RaceID);

// Repeats every standing transfer of the current game (the month's step); the rows stay.
void ApplySurveyTransfers();

// Whether a standing transfer from the giving to the receiving race exists (the tick of
// "Give Data every Impulse" when a receiving race is chosen). False when either id is 0.
bool HasSurveyTransfer(int32_t SendRaceID, int32_t ReceiveRaceID);

// Where the window puts the focus after a refused action.
enum class SurveyFocus { None, ReceiveRace, GiveRace };

struct GiveDataResult {
    bool copied = false;           // the knowledge was copied
    SurveyFocus focus = SurveyFocus::None;
};

// "Give Data": 0 means no race chosen. Asks for confirmation, copies at once and records
// (`standing` ticked) or removes (unticked) the pair's standing transfer. `access` must cover the
// giving race.
GiveDataResult GiveSurveyData(const RaceAccess& access, int32_t GiveRaceID, const std::string& GiveTitle,
                              int32_t ReceiveRaceID, const std::string& ReceiveTitle, bool standing);

// "All Sys Data" for the race (0 = none chosen): the Space Master's access only, asks for
// confirmation, then SetupAllSystemData. True when the knowledge was given.
inline const char* kOnlySpaceMasterGivesAll = "Only the spacemaster may use this function";
bool GiveAllSystemData(const RaceAccess& access, RaceId RaceID);

}  // namespace vt

namespace vt {

// What "Transfer" of the system knowledge window carries over.
struct SystemTransfer {
    int32_t GiveRaceID = 0;
    std::string GiveTitle;
    int32_t ReceiveRaceID = 0;
    std::string ReceiveTitle;
    std::vector<int32_t> systems;  // the selected systems
    bool wpData = true;            // "WP Data"
    bool bodyData = true;          // "System Body Survey Data"
    RaceAccess access;             // must cover the giving race
};

// Hands the giver's knowledge of the chosen systems to the receiver: a record for each system the
// receiver lacks (stamped with the current turn), survey points and the closed mark raised where
// the boxes say, and, with "WP Data", the warp point records, their charted flags and the
// explored flag of a link whose both ends the receiver then knows. Nothing is ever lowered.
// Refuses no systems, giver = receiver and a giver `t.access` does not cover, asks for
// confirmation first. True when it transferred.
bool TransferSystemKnowledge(const SystemTransfer& t);

}  // namespace vt

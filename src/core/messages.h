#pragma once
// Race messages (what happened to a race, read in the messages window) and the test of whether
// one race regards another as friendly.
#include <cstdint>
#include <string>

#include "row/ids.h"

namespace vt {

// Message types, as the messages window filters them.
namespace msgtype {
constexpr int32_t Diplomatic = 1;
constexpr int32_t FleetArrivals = 2;
constexpr int32_t GradeIncrease = 3;
constexpr int32_t ShipyardTasks = 4;
constexpr int32_t CFNTasks = 5;
constexpr int32_t Research = 6;
constexpr int32_t SurveyComplete = 7;
constexpr int32_t Logistics = 8;
}  // namespace msgtype

// Stores a message for the race, delivered from `ArrivalTurn` on, and raises the race's unread
// flag. An empty `MessageText` writes nothing at all. Errors go to the caller.
void AddRaceMessage(RaceId RaceID, int32_t MessageTypeID, const std::string& Author, const std::string& Subject,
                    const std::string& MessageText, const std::string& Time, int16_t ArrivalTurn);

// Whether race one regards race two as friendly (political state above 6). Directional; no
// relationship row means not friendly. Errors go to the caller.
bool CheckRelationshipFriendly(RaceId RaceOneID, RaceId RaceTwoID);

}  // namespace vt

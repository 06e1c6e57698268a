#pragma once
// One value about one record, found by its identifier. A missing row gives the fixed
// not-found value of each function (no message); callers test that value. A database or
// conversion error stops the action with the error box titled after the function.
#include <cstdint>
#include <string>

#include "core/db/variant.h"

namespace vt {

// Ships, classes, designs and grades.
int32_t CheckForBase(int32_t ShipID);                     // 1 for a base hull, else 0; no row: 0
std::string GetClassNameFromDesignID(int32_t DesignID);   // no row: ""
int32_t GetDesignIDFromShipID(int32_t ShipID);            // no row: 0
std::string GetGradeFromGradeID(int32_t CrewGradeID);     // no row: ""
float GetMFModFromGrade(int32_t CrewGradeID);             // no row: 0
int32_t GetGradeFromShipID(int32_t ShipID);               // no row: 0
std::string GetHullAbbrFromShipID(int32_t ShipID);        // no row: ""
std::string GetHullAndNameFromShipID(int32_t ShipID);     // "HullAbbr ShipName"; no row: ""
int32_t GetHullTypeFromShipID(int32_t ShipID);            // no row: 0
int32_t GetHullSpacesFromShipID(int32_t ShipID);          // no row: 0
std::string GetNameFromShipID(int32_t ShipID);            // no row: ""
int32_t GetRaceIDFromShipID(int32_t ShipID);              // no row: 0
std::string GetFullNumOrderName(int32_t Number);          // NumOrder.Extension; no row: ""
int32_t GetRacialGrade(int32_t RaceID);                   // Race.BaseGradeID; no row: 4
// A crew grade held to the grade table's scale, Raw (1) to Legendary (7); 8 is the "N/A" of
// prefabricated parts. A grade worked out from a race's base grade (a shakedown two below it, a
// race with no base grade at all) stops at the lowest row, as a rise stops at the highest.
inline constexpr int32_t kLowestCrewGrade = 1, kHighestCrewGrade = 7;
int32_t crewGradeWithin(int64_t grade);
int32_t GetSysIDFromWPID(int32_t WarpPointID);            // no row: 0

// Classes, commanders, fleets, races and sectors.
int32_t GetClassIDFromShip(int32_t ShipID);               // no row: 0
std::string GetClassNameFromID(int32_t ShipClassID);      // no row: "Unknown Class"
std::string GetClassNameFromShip(int32_t ShipID);         // no row: "Unknown Class"
int32_t GetFleetIDFromShip(int32_t ShipID);               // no row: 0
std::string GetFleetNameFromShip(int32_t ShipID);         // no row: "Unknown Fleet"
std::string GetFleetReadinessFromShip(int32_t ShipID);    // ReadinessID in digits; no row: "0"
Variant GetSysIDFromFleet(int32_t FleetID);               // SystemID as stored; no row: the number 0
int32_t GetCommanderGrade(int32_t FleetID);               // no fleet commander: 0
// "<Full> <RankName> <Name>\r\n", followed by "C.O. <FleetName>" when `FleetLine` is set;
// without a fleet commander "C.O. <FleetName>" on its own; no fleet: "".
std::string GetFullCommanderName(int32_t FleetID, bool FleetLine);
std::string GetRaceTitle(int32_t RaceID);                 // no row: "Unknown Race"
int32_t GetRaceTechLevel(int32_t RaceID);                 // no row: 0
uint8_t GetRaceAtWarStatus(int32_t RaceID);               // 0 peace, 1 war; no row: 0
int32_t GetSectorFromSys(int32_t RaceID, int32_t SystemID);  // no survey row: 0
// Records the battle turn in which the ship was last damaged; a missing ship is left alone.
void ShipDamageTurn(int32_t ShipID, int32_t BattleTurn);

}  // namespace vt

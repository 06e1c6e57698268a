#pragma once
// One value about one record, found by its identifier. A missing row gives the fixed
// not-found value of each function (no message); callers test that value. A database or
// conversion error stops the action with the error box titled after the function.
#include <cstdint>
#include <string>

#include "core/db/variant.h"
#include "row/ids.h"

namespace vt {

// Ships, classes, designs and grades.
int32_t CheckForBase(ShipId ShipID);                     // 1 for a base hull, else 0; no row: 0
std::string GetClassNameFromDesignID(ShipDesignId DesignID);   // no row: ""
ShipDesignId GetDesignIDFromShipID(ShipId ShipID);            // no row: 0
std::string GetGradeFromGradeID(CrewGradeId CrewGradeID);     // no row: ""
float GetMFModFromGrade(CrewGradeId CrewGradeID);             // no row: 0
int32_t GetGradeFromShipID(ShipId ShipID);               // no row: 0
std::string GetHullAbbrFromShipID(ShipId ShipID);        // no row: ""
std::string GetHullAndNameFromShipID(ShipId ShipID);     // "HullAbbr ShipName"; no row: ""
int32_t GetHullTypeFromShipID(ShipId ShipID);            // no row: 0
int32_t GetHullSpacesFromShipID(ShipId ShipID);          // no row: 0
std::string GetNameFromShipID(ShipId ShipID);            // no row: ""
RaceId GetRaceIDFromShipID(ShipId ShipID);              // no row: 0
std::string GetFullNumOrderName(int32_t Number);          // NumOrder.Extension; no row: ""
int32_t GetRacialGrade(RaceId RaceID);                   // Race.BaseGradeID; no row: 4
// A crew grade held to the grade table's scale, Raw (1) to Legendary (7); 8 is the "N/A" of
// prefabricated parts. A grade worked out from a race's base grade (a shakedown two below it, a
// race with no base grade at all) stops at the lowest row, as a rise stops at the highest.
inline constexpr int32_t kLowestCrewGrade = 1, kHighestCrewGrade = 7;
int32_t crewGradeWithin(int64_t grade);
SystemId GetSysIDFromWPID(WarpPointId WarpPointID);            // no row: 0

// Classes, commanders, fleets, races and sectors.
ShipClassId GetClassIDFromShip(ShipId ShipID);               // no row: 0
std::string GetClassNameFromID(ShipClassId ShipClassID);      // no row: "Unknown Class"
std::string GetClassNameFromShip(ShipId ShipID);         // no row: "Unknown Class"
FleetId GetFleetIDFromShip(ShipId ShipID);               // no row: 0
std::string GetFleetNameFromShip(ShipId ShipID);         // no row: "Unknown Fleet"
std::string GetFleetReadinessFromShip(ShipId ShipID);    // ReadinessID in digits; no row: "0"
Variant GetSysIDFromFleet(FleetId FleetID);               // SystemID as stored; no row: the number 0
int32_t GetCommanderGrade(FleetId FleetID);               // no fleet commander: 0
// "<Full> <RankName> <Name>\r\n", followed by "C.O. <FleetName>" when `FleetLine` is set;
// without a fleet commander "C.O. <FleetName>" on its own; no fleet: "".
std::string GetFullCommanderName(FleetId FleetID, bool FleetLine);
std::string GetRaceTitle(RaceId RaceID);                 // no row: "Unknown Race"
int32_t GetRaceTechLevel(RaceId RaceID);                 // no row: 0
uint8_t GetRaceAtWarStatus(RaceId RaceID);               // 0 peace, 1 war; no row: 0
int32_t GetSectorFromSys(RaceId RaceID, SystemId SystemID);  // no survey row: 0
// Records the battle turn in which the ship was last damaged; a missing ship is left alone.
void ShipDamageTurn(ShipId ShipID, int32_t BattleTurn);

}  // namespace vt

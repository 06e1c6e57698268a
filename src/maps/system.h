#pragma once
// One star system as the viewing race knows it, held in memory for the galactic map. A flat
// record: the loaders fill it, the map reads it, a few editors change single values. It checks
// nothing and touches no database.
#include <cstdint>
#include <string>

#include "row/ids.h"

namespace vt {

struct System {
    std::string SystemName;
    int32_t Xcor = 0;  // screen position in twips of the map surface, derived from OriginalXcor/Ycor
    int32_t Ycor = 0;
    double Production = 0;
    double Population = 0;
    SystemId SystemID;
    RaceId ControlRaceID;
    AdminCommandId SectorID;  // the sector (an administrative command); none for none
    int32_t OccHab = 0;
    int32_t RoughPoints = 0;
    int32_t DetailedPoints = 0;
    int32_t HWPoints = 0;
    int32_t NHWPoints = 0;
    int32_t AstPoints = 0;
    int32_t CHWPoints = 0;
    int32_t CNHWPoints = 0;
    int32_t CAstPoints = 0;
    double OccupationIncome = 0;
    int32_t ICNStatus = 0;
    int32_t SystemNumber = 0;
    SystemTypeId SystemTypeID;
    int32_t TPlanets = 0;
    int32_t STPlanets = 0;
    int32_t AsteroidBelts = 0;
    bool Selected = false;
    int32_t OriginalXcor = 0;  // the race's layout: twips of the map at zoom 1, no scrolling
    int32_t OriginalYcor = 0;
    int32_t WPs = 0;
    int32_t UnexWP = 0;
    int32_t Fleet = 0;
    int32_t NoPlanets = 0;
    int32_t PrimaryHab = 0;
    int32_t CompHab = 0;
    int32_t UncolonisedT = 0;
    int32_t UncolonisedST = 0;
    int32_t UnColonisedTComp = 0;
    int32_t UnColonisedSTComp = 0;
    RaceId ForeignFleetRaceID;
    int32_t ClosedWP = 0;
    int32_t Pop400 = 0;
    int32_t UnColAstPrim = 0;
    int32_t UnColAstComp = 0;
    int32_t SensorNet = 0;
    RaceId OldControlID;
    int32_t BH = 0;
    int32_t Shipyard = 0;
    int32_t DSBCom = 0;
    int32_t MaxImp = 9;
    std::string O2Status;
    int32_t DSBXR = 0;
    int32_t DSBXr2 = 0;
    int32_t CombatFleet = 0;
    int32_t OtherFleet = 0;
    int32_t ShipyardFleet = 0;
    int32_t SurveyFleet = 0;
    int32_t SupportFleet = 0;
    int32_t ConstructionFleet = 0;
    int32_t PatrolFleet = 0;
    int32_t DefenceFleet = 0;
    int32_t Probe = 0;
    double SupplyStatus = 0;
    double FleetMaint = 0;
    int32_t SupplyAllowed = 0;
    int32_t SupplyDepot = 0;
    double SupplyUsed = 0;
};

}  // namespace vt

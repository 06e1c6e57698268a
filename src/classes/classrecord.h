#pragma once
// The ShipClass row as the class windows read it: one struct and its one reader. Other domains
// that need only a few class columns read them here too (loadShipClass).
#include <cstdint>
#include <optional>
#include <string>

#include "row/ids.h"

namespace vt {

namespace row {
struct ShipClass;
}  // namespace row

struct ShipClassRow {
    ShipClassId ShipClassID;
    RaceId RaceID;
    ShipDesignId DesignID;
    DesignTypeId DesignTypeID;
    HullTypeId HullTypeID;
    int32_t NameTypeID = 0;
    ShipClassId CommandClassID;
    ShipClassId RefitClassID;
    int32_t PrefabID = 0;
    std::string ClassName;
    std::string NameAndType;
    std::string HullType;
    double TL = 0;
    double HullSpaces = 0;
    double Cost = 0;
    double MaintenanceCost = 0;
    double Speed = 0;
    int32_t AvailableQuarters = 0;
    int32_t AvailableHolds = 0;
    int32_t HangarBays = 0;
    int32_t BoatBayPoints = 0;
    double MagazineCapacity = 0;
    double MagazineCapacitySF = 0;
    double AmmoCost = 0;
    double AmmoCostSF = 0;
    double Resupply = 0;
    int32_t SurveyCapable = 0;
    double PrefabCargoPts = 0;
    int32_t TotalNumber = 0;
    bool Collier = false;
    bool NoReplenishment = false;
    bool Obsolete = false;
    bool SupplyShip = false;
    bool hasNameAndType = false;  // NameAndType holds some text
    std::string Notes;
    std::string DesignCode;
    std::string HullMods, Racks, SpacesTL, Crew, FireMods, CostMaint, WeaponList;
    std::string ControlSheetA, ControlSheetB, Loadout;
};

// The class windows' view of a ShipClass row.
ShipClassRow readShipClassRow(const row::ShipClass& c);
// The class row with that key; nullopt when there is none.
std::optional<ShipClassRow> loadShipClass(ShipClassId shipClassID);

}  // namespace vt

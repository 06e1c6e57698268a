#include "classes/classrecord.h"

#include "core/databases.h"
#include "core/db/rows.h"
#include "row/ShipClass.h"

namespace vt {

ShipClassRow readShipClassRow(const row::ShipClass& c) {
    ShipClassRow r;
    r.ShipClassID = c.ShipClassID;
    r.RaceID = c.RaceID;
    r.DesignID = c.DesignID;
    r.DesignTypeID = c.DesignTypeID;
    r.HullTypeID = c.HullTypeID;
    r.NameTypeID = c.NameTypeID;
    r.CommandClassID = c.CommandClassID;
    r.RefitClassID = c.RefitClassID;
    r.PrefabID = c.PrefabID;
    r.ClassName = c.ClassName;
    // A Null and an empty text give the same renamed class text, so either counts as none.
    r.hasNameAndType = !c.NameAndType.empty();
    r.NameAndType = c.NameAndType;
    r.HullType = c.HullType;
    r.TL = c.TL;
    r.HullSpaces = c.HullSpaces;
    r.Cost = c.Cost;
    r.MaintenanceCost = c.MaintenanceCost;
    r.Speed = c.Speed;
    r.AvailableQuarters = c.AvailableQuarters;
    r.AvailableHolds = c.AvailableHolds;
    r.HangarBays = c.HangarBays;
    r.BoatBayPoints = c.BoatBayPoints;
    r.MagazineCapacity = c.MagazineCapacity;
    r.MagazineCapacitySF = c.MagazineCapacitySF;
    r.AmmoCost = c.AmmoCost;
    r.AmmoCostSF = c.AmmoCostSF;
    r.Resupply = c.Resupply;
    r.SurveyCapable = c.SurveyCapable;
    r.PrefabCargoPts = c.PrefabCargoPts;
    r.TotalNumber = c.TotalNumber;
    // Flags hold 0 or 1; anything else is not set.
    r.Collier = c.Collier == 1;
    r.NoReplenishment = c.NoReplenishment == 1;
    r.Obsolete = c.Obsolete == 1;
    r.SupplyShip = c.SupplyShip == 1;
    r.Notes = c.Notes;
    r.DesignCode = c.DesignCode;
    r.HullMods = c.HullMods;
    r.Racks = c.Racks;
    r.SpacesTL = c.SpacesTL;
    r.Crew = c.Crew;
    r.FireMods = c.FireMods;
    r.CostMaint = c.CostMaint;
    r.WeaponList = c.WeaponList;
    r.ControlSheetA = c.ControlSheetA;
    r.ControlSheetB = c.ControlSheetB;
    r.Loadout = c.Loadout;
    return r;
}

std::optional<ShipClassRow> loadShipClass(ShipClassId shipClassID) {
    const auto c = rows::find<row::ShipClass>(dbVeltrane(), shipClassID);
    if (!c) return std::nullopt;
    return readShipClassRow(*c);
}

}  // namespace vt

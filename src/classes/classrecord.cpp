#include "classes/classrecord.h"

#include "core/context.h"
#include "core/db/recordset.h"

namespace vt {

namespace {
std::string text(const Recordset& rs, const char* c) { return rs[c].toTextOr(""); }
int32_t whole(const Recordset& rs, const char* c) { return rs[c].toLongOr(0); }
double real(const Recordset& rs, const char* c) { return rs[c].toDoubleOr(0); }
// Flags hold 0 or 1; anything else is not set.
bool flag(const Recordset& rs, const char* c) { return rs[c].toLongOr(0) == 1; }
}  // namespace

ShipClassRow readShipClassRow(const Recordset& rs) {
    ShipClassRow r;
    r.ShipClassID = whole(rs, "ShipClassID");
    r.RaceID = whole(rs, "RaceID");
    r.DesignID = whole(rs, "DesignID");
    r.DesignTypeID = whole(rs, "DesignTypeID");
    r.HullTypeID = whole(rs, "HullTypeID");
    r.NameTypeID = whole(rs, "NameTypeID");
    r.CommandClassID = whole(rs, "CommandClassID");
    r.RefitClassID = whole(rs, "RefitClassID");
    r.PrefabID = whole(rs, "PrefabID");
    r.ClassName = text(rs, "ClassName");
    r.hasNameAndType = !rs["NameAndType"].isNull();
    r.NameAndType = text(rs, "NameAndType");
    r.HullType = text(rs, "HullType");
    r.TL = real(rs, "TL");
    r.HullSpaces = real(rs, "HullSpaces");
    r.Cost = real(rs, "Cost");
    r.MaintenanceCost = real(rs, "MaintenanceCost");
    r.Speed = real(rs, "Speed");
    r.AvailableQuarters = whole(rs, "AvailableQuarters");
    r.AvailableHolds = whole(rs, "AvailableHolds");
    r.HangarBays = whole(rs, "HangarBays");
    r.BoatBayPoints = whole(rs, "BoatBayPoints");
    r.MagazineCapacity = real(rs, "MagazineCapacity");
    r.MagazineCapacitySF = real(rs, "MagazineCapacitySF");
    r.AmmoCost = real(rs, "AmmoCost");
    r.AmmoCostSF = real(rs, "AmmoCostSF");
    r.Resupply = real(rs, "Resupply");
    r.SurveyCapable = whole(rs, "SurveyCapable");
    r.PrefabCargoPts = real(rs, "PrefabCargoPts");
    r.TotalNumber = whole(rs, "TotalNumber");
    r.Collier = flag(rs, "Collier");
    r.NoReplenishment = flag(rs, "NoReplenishment");
    r.Obsolete = flag(rs, "Obsolete");
    r.SupplyShip = flag(rs, "SupplyShip");
    r.Notes = text(rs, "Notes");
    r.DesignCode = text(rs, "DesignCode");
    r.HullMods = text(rs, "HullMods");
    r.Racks = text(rs, "Racks");
    r.SpacesTL = text(rs, "SpacesTL");
    r.Crew = text(rs, "Crew");
    r.FireMods = text(rs, "FireMods");
    r.CostMaint = text(rs, "CostMaint");
    r.WeaponList = text(rs, "WeaponList");
    r.ControlSheetA = text(rs, "ControlSheetA");
    r.ControlSheetB = text(rs, "ControlSheetB");
    r.Loadout = text(rs, "Loadout");
    return r;
}

std::optional<ShipClassRow> loadShipClass(int32_t shipClassID) {
    auto rs = dbVeltrane().openRecordset("SELECT * FROM ShipClass WHERE ShipClassID = ?", {shipClassID},
                                         RecordsetType::Snapshot);
    if (rs.eof()) return std::nullopt;
    return readShipClassRow(rs);
}

}  // namespace vt

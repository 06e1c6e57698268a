#include "ordnance/loadouttexts.h"

#include <tuple>

#include "core/shorthand.h"
#include "core/db/rows.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/ShipWeapon.h"
#include "row/ShipXO.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

std::optional<row::ShipDesign> designOf(ShipId shipID) {
    auto found = rows::join<row::ShipDesign, row::Ship>(
        db(), "ShipDesign JOIN ShipClass ON ShipClass.DesignID = ShipDesign.ShipDesignID"
              " JOIN Ship ON Ship.ShipClassID = ShipClass.ShipClassID WHERE Ship.ShipID = ? LIMIT 1",
        {shipID});
    if (found.empty()) return std::nullopt;
    return std::get<0>(found.front());
}

}  // namespace

std::string ShowShipLoadout(ShipId shipID) {
    std::string text;
    for (const row::ShipWeapon& w :
         rows::select<row::ShipWeapon>(db(), "WHERE ShipID = ? ORDER BY CurrentType DESC, ShipWeaponID", {shipID})) {
        const std::string item = std::to_string(w.Number) + "x " + w.OrdnanceName;
        if (!w.CurrentType) text += item + " ";
        else if (w.SprintMode) text += "(" + item + "(S))  ";
        else text += "(" + item + ")  ";
    }
    return text;
}

std::string ShowShipXOLoadout(ShipId shipID) {
    std::string text;
    for (const row::ShipXO& x : rows::select<row::ShipXO>(db(), "WHERE ShipID = ? ORDER BY ShipXOID", {shipID}))
        text += std::to_string(x.Number) + "x " + x.OrdnanceName + " ";
    const auto design = designOf(shipID);
    const int32_t racks = design ? design->XORacks : 0, xogRacks = design ? design->XOGRacks : 0;
    const int32_t intact = racks - damagedRacks(shipID, false), intactG = xogRacks - damagedRacks(shipID, true);
    if (intact < racks) text += " (" + std::to_string(intact) + "/" + std::to_string(racks) + ")";
    if (intactG < xogRacks) text += " (" + std::to_string(intactG) + "/" + std::to_string(xogRacks) + "G)";
    return text;
}

std::optional<int32_t> designRacks(ShipId shipID, bool xog) {
    const auto design = designOf(shipID);
    if (!design) return std::nullopt;
    return xog ? design->XOGRacks : design->XORacks;
}

std::string GetClassXONumber(ShipId shipID, bool xog) {
    const auto racks = designRacks(shipID, xog);
    return racks ? std::to_string(*racks) : std::string();
}

int32_t damagedRacks(ShipId shipID, bool xog) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship) return 0;
    return xog ? ship->DamagedXOG : ship->DamagedXO;
}

int32_t GetXOTypeFromShipID(ShipId shipID) {
    const auto design = designOf(shipID);
    return design && design->Armoured ? 1 : 0;
}

}  // namespace vt::ordnance

#include "damage/repaircost.h"

#include <optional>

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "row/DamagedComponent.h"
#include "row/HullType.h"
#include "row/Ship.h"
#include "row/ShipDesign.h"
#include "row/TechSystem.h"
#include "row/TechSystemModifiers.h"

namespace vt::damage {

namespace {

using vt::shorthand::db;

std::optional<float> hullSpaceCostOf(ShipDesignId designID) {
    const auto design = rows::find<row::ShipDesign>(db(), designID);
    if (!design) return std::nullopt;
    const row::HullType* hull = rules<row::HullType>()->find(design->HullTypeID);
    if (!hull) return std::nullopt;
    return static_cast<float>(hull->HullCost);
}

void storeFigures(ShipId shipID, const RepairFigures& f) {
    db().execute("update Ship set RepairCost = ?, DamagedHull = ? where ShipID = ?", {f.cost, f.hull, shipID});
}

}  // namespace

bool armouredXORacks(ShipId shipID) {
    return db()
               .scalar("select d.Armoured from Ship s join ShipClass c on c.ShipClassID = s.ShipClassID"
                       " join ShipDesign d on d.ShipDesignID = c.DesignID where s.ShipID = ?",
                       {shipID})
               .toLongOr(0) != 0;
}

RepairFigures repairFigures(ShipId shipID, ShipDesignId designID, bool reportHull) {
    // Rack costs are whole numbers (the row type rounds them, a half to the even neighbour).
    const auto mods = rules<row::TechSystemModifiers>();
    const row::TechSystemModifiers none{};
    const row::TechSystemModifiers& m = mods->rows().empty() ? none : mods->rows().front();
    const auto tech = rules<row::TechSystem>();
    // Each product joins its sum in single precision before the next row.
    float hull = 0, cost = 0;
    for (const row::DamagedComponent& d : rows::select<row::DamagedComponent>(db(), "WHERE ShipID = ? ORDER BY ComponentID", {shipID}))
        if (const row::TechSystem* t = tech->find(TechSystemId(d.ComponentID))) {
            hull = hull + static_cast<float>(t->Spaces) * static_cast<float>(d.Number);
            cost = cost + static_cast<float>(t->Cost) * static_cast<float>(d.Number);
        }
    if (const auto ship = rows::find<row::Ship>(db(), shipID)) {
        if (ship->DamagedXO > 0)
            cost = cost + static_cast<float>(ship->DamagedXO) * static_cast<float>(armouredXORacks(shipID) ? m.XOARackCost : m.XORackCost);
        if (ship->DamagedXOG > 0) cost = cost + static_cast<float>(ship->DamagedXOG) * static_cast<float>(m.XOGRackCost);
    }
    const auto hullCost = hullSpaceCostOf(designID);
    cost = cost + hull * hullCost.value_or(0);
    return {Round(cost / 3.0f, 2), hull, !hullCost && reportHull};
}

void UpdateRepairCost(ShipId shipID, Notices* said) {
    if (!rows::find<row::Ship>(db(), shipID)) return;
    const RepairFigures f = repairFigures(shipID, GetDesignIDFromShipID(shipID));
    if (f.hullUnknown && said) said->push_back({kNoHullType, {}});
    storeFigures(shipID, f);
}

void storeRepairCost(ShipId shipID) { storeFigures(shipID, repairFigures(shipID, GetDesignIDFromShipID(shipID), false)); }

}  // namespace vt::damage

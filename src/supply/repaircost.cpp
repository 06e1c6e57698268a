#include "supply/repaircost.h"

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

namespace vt::supply {

namespace {
using vt::shorthand::db;
}  // namespace

bool armouredXORacks(ShipId shipID) {
    return db()
               .scalar("select d.Armoured from Ship s join ShipClass c on c.ShipClassID = s.ShipClassID"
                       " join ShipDesign d on d.ShipDesignID = c.DesignID where s.ShipID = ?",
                       {shipID})
               .toLongOr(0) != 0;
}

RepairPrices::RepairPrices() : tech_(rules<row::TechSystem>()), hulls_(rules<row::HullType>()) {
    // Rack costs are whole numbers (the row type rounds them, a half to the even neighbour).
    const auto mods = rules<row::TechSystemModifiers>();
    if (mods->rows().empty()) return;
    const row::TechSystemModifiers& m = mods->rows().front();
    xoRack_ = m.XORackCost, xoaRack_ = m.XOARackCost, xogRack_ = m.XOGRackCost;
}

std::optional<float> RepairPrices::hullSpaceCost(const row::ShipDesign* design) const {
    if (!design) return std::nullopt;
    const row::HullType* hull = hulls_->find(design->HullTypeID);
    if (!hull) return std::nullopt;
    return static_cast<float>(hull->HullCost);
}

RepairFigures RepairPrices::of(const std::vector<std::pair<int32_t, int32_t>>& damaged, int32_t xo, int32_t xog, bool armoured,
                               std::optional<float> spaceCost) const {
    // Each product joins its sum in single precision before the next system.
    float hull = 0, cost = 0;
    for (const auto& [techID, number] : damaged)
        if (const row::TechSystem* t = tech_->find(TechSystemId(techID))) {
            hull = hull + static_cast<float>(t->Spaces) * static_cast<float>(number);
            cost = cost + static_cast<float>(t->Cost) * static_cast<float>(number);
        }
    if (xo > 0) cost = cost + static_cast<float>(xo) * static_cast<float>(armoured ? xoaRack_ : xoRack_);
    if (xog > 0) cost = cost + static_cast<float>(xog) * static_cast<float>(xogRack_);
    cost = cost + hull * spaceCost.value_or(0);
    return {Round(cost / 3.0f, 2), hull, !spaceCost};
}

RepairFigures repairFigures(ShipId shipID, ShipDesignId designID, bool reportHull) {
    std::map<int32_t, int32_t> byKind;
    for (const row::DamagedComponent& d : rows::select<row::DamagedComponent>(db(), "WHERE ShipID = ? ORDER BY ComponentID", {shipID}))
        byKind[d.ComponentID] += d.Number;
    const std::vector<std::pair<int32_t, int32_t>> damaged(byKind.begin(), byKind.end());
    int32_t xo = 0, xog = 0;
    if (const auto ship = rows::find<row::Ship>(db(), shipID)) xo = ship->DamagedXO, xog = ship->DamagedXOG;
    const auto design = rows::find<row::ShipDesign>(db(), designID);
    const RepairPrices prices;
    RepairFigures f = prices.of(damaged, xo, xog, xo > 0 && armouredXORacks(shipID), prices.hullSpaceCost(design ? &*design : nullptr));
    f.hullUnknown = f.hullUnknown && reportHull;
    return f;
}

RepairFigures storeRepairCost(ShipId shipID, bool reportHull) {
    const RepairFigures f = repairFigures(shipID, GetDesignIDFromShipID(shipID), reportHull);
    db().execute("update Ship set RepairCost = ?, DamagedHull = ? where ShipID = ?", {f.cost, f.hull, shipID});
    return f;
}

}  // namespace vt::supply

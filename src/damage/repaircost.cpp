#include "damage/repaircost.h"

#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/shorthand.h"
#include "row/Ship.h"

namespace vt::damage {

void UpdateRepairCost(ShipId shipID, Notices* said) {
    if (!rows::find<row::Ship>(shorthand::db(), shipID)) return;
    if (storeRepairCost(shipID, true).hullUnknown && said) said->push_back({kNoHullType, {}});
}

}  // namespace vt::damage

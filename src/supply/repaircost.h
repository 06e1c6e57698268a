#pragma once
// What repairing a ship costs and how many hull spaces its damaged systems take, from its damage
// per tech system and its damaged racks: Ship.RepairCost and Ship.DamagedHull. One rule for every
// writer of the damage, so the lists, the damaged ships window and scrapping read figures that
// match the damage: a shot, the referee's damage and repair, and the month's maintenance failures,
// which rebuild many ships at once (UpdateDamageAndSheets costs them in the same write).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "row/ids.h"

namespace vt {
template <class R>
class RulesTable;
}

namespace vt::row {
struct HullType;
struct ShipDesign;
struct TechSystem;
}  // namespace vt::row

namespace vt::supply {

struct RepairFigures {
    double cost = 0;  // MCr, two decimals, an exact half going down
    float hull = 0;
    bool hullUnknown = false;  // the design has no hull type, when asked to report it
};
// The rules a repair is priced by (the tech systems, the hull types, the XO rack costs), read once
// for any number of ships.
class RepairPrices {
public:
    RepairPrices();
    // The figures of damage: `damaged` systems per tech system (in tech system order, each once), `xo` and
    // `xog` damaged racks (the XO racks `armoured` or not), hull spaces priced at `spaceCost`
    // (none: at 0, and hullUnknown is set).
    RepairFigures of(const std::vector<std::pair<int32_t, int32_t>>& damaged, int32_t xo, int32_t xog, bool armoured,
                     std::optional<float> spaceCost) const;
    // A design's hull space cost: its hull type's HullCost; none without the design or its type.
    std::optional<float> hullSpaceCost(const row::ShipDesign* design) const;

private:
    std::shared_ptr<const RulesTable<row::TechSystem>> tech_;
    std::shared_ptr<const RulesTable<row::HullType>> hulls_;
    int32_t xoRack_ = 0, xoaRack_ = 0, xogRack_ = 0;
};

// The figures of the ship's damage records with the hull space cost of `designID`. A design
// without a hull type prices its hull spaces at 0, marked when `reportHull`.
RepairFigures repairFigures(ShipId shipID, ShipDesignId designID, bool reportHull = true);
// Stores the ship's figures with its own design, after a change to its damage records, and
// returns them; nothing is stored for a missing ship.
RepairFigures storeRepairCost(ShipId shipID, bool reportHull = false);
// Whether the design of the ship's class has armoured XO racks.
bool armouredXORacks(ShipId shipID);

}  // namespace vt::supply

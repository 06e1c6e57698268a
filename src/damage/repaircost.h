#pragma once
// What repairing a ship costs and how many hull spaces its damaged systems take, from its damage
// per tech system and its damaged racks. Every change to the damage records stores them again,
// so the lists, the damaged ships window and scrapping read figures that match the damage.
#include <cstdint>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::damage {

// What damage code has to tell the user: the window shows it once the action is done.
struct Notice {
    std::string text, title;
};
using Notices = std::vector<Notice>;

inline const char* kNoHullType = "ERROR: Unable to find hull type";

struct RepairFigures {
    double cost = 0;  // MCr, two decimals, an exact half going down
    float hull = 0;
    bool hullUnknown = false;  // the design has no hull type (kNoHullType), when `reportHull`
};
// The figures of the ship's damage with the hull space cost of `designID`. A design without a hull
// type prices its hull spaces at 0, marked when `reportHull`.
RepairFigures repairFigures(ShipId shipID, ShipDesignId designID, bool reportHull = true);
// Recomputes and stores Ship.RepairCost and Ship.DamagedHull with the ship's own design; nothing
// for a missing ship. A missing hull type is added to `said`.
void UpdateRepairCost(ShipId shipID, Notices* said = nullptr);
// The same without a word, after every change to the damage records.
void storeRepairCost(ShipId shipID);
// Whether the design of the ship's class has armoured XO racks.
bool armouredXORacks(ShipId shipID);

}  // namespace vt::damage

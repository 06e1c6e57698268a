#pragma once
// What repairing a ship costs and how many hull spaces its damaged systems take: the supply
// domain's rule (supply/repaircost.h), whose maintenance failures damage ships too. Every change
// to the damage records stores them again, so the lists, the damaged ships window and scrapping
// read figures that match the damage.
#include <cstdint>
#include <string>
#include <vector>

#include "row/ids.h"
#include "supply/repaircost.h"

namespace vt::damage {

// What damage code has to tell the user: the window shows it once the action is done.
struct Notice {
    std::string text, title;
};
using Notices = std::vector<Notice>;

inline const char* kNoHullType = "ERROR: Unable to find hull type";

using supply::RepairFigures;
using supply::repairFigures;
// The same without a word, after every change to the damage records.
using supply::storeRepairCost;
using supply::armouredXORacks;
// Recomputes and stores Ship.RepairCost and Ship.DamagedHull with the ship's own design; nothing
// for a missing ship. A missing hull type is added to `said`.
void UpdateRepairCost(ShipId shipID, Notices* said = nullptr);

}  // namespace vt::damage

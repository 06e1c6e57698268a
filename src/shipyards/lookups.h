#pragma once
// Look-ups about complexes, tasks and hull costs, and the texts the shipyard boxes hold.
#include <cstdint>
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::shipyards {

// Task kinds (ShipyardTask.TaskTypeID).
enum Kind : int32_t {
    kBuild = 1, kBuildStation = 2, kPrefab = 3, kRepair = 4, kAssemble = 5, kFastAssemble = 6, kRefit = 7,
    kReactivate = 8, kSmallCraft = 9, kPrepFighters = 10, kMiscBuild = 11, kBuildPDC = 12, kOrdnance = 13
};

// Box texts: "0.0" and "0.00" (halves away from zero), the plain text of a number (at most 15
// significant digits, no trailing zeros) and the leading-number reading of a box.
std::string fmt1(double v);
std::string fmt2(double v);
std::string plain(double v);
// A task's spaces and rate are single precision: shown, like a single, to 7 significant digits.
std::string singleText(double v);
double boxValue(const std::string& text);

// The complex's name; "" when there is none.
std::string GetShipyardName(ShipyardId shipyardID);
// "<Full> <RankName> <Name>\r\nC.O. <ShipyardName>" for the complex fleet's own commander, else
// "C.O. <ShipyardName>"; "" when the complex does not exist.
std::string GetShipyardCmdrName(ShipyardId shipyardID);
// " - under repair", " - assembly underway", " - refitting", " - reactivating" by the ship's first
// task; "" for none or another kind.
std::string GetShipyardStatus(ShipId shipID);
// The system of the complex's complex fleet; 0 when either is missing.
int32_t GetShipyardLocation(ShipyardId shipyardID);
// True when any shipyard task works on the ship.
bool CheckForShipyardTask(ShipId shipID);

// The hull cost of a class (its design's hull type's HullCost × the class's HullSpaces, in single
// precision); 0 and "ERROR: Unable to find hull type" into `told` when the chain breaks.
inline const char* kNoHullType = "ERROR: Unable to find hull type";
double GetHullCost(ShipClassId shipClassID, std::vector<std::string>* told = nullptr);

}  // namespace vt::shipyards

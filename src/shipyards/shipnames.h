#pragma once
// The ship name pools: the next unused name of a pool for a race, and marking a stored name used.
#include <string>
#include <vector>

#include "row/ids.h"

namespace vt::shipyards {

inline const char* kNoNameType = "No name type set up for this class";
inline const char* kNoMoreNames = "No more names in category";

// The first name of the pool that the race has not used; kNoMoreNames when none is left. A name
// type of 0 gives "" and kNoNameType into `told`. Only reads: two calls give the same name.
std::string GetNextShipName(long nameTypeID, RaceId raceID, std::vector<std::string>* told = nullptr);

// Marks a pool name as used by the race, when it is one it has not used yet.
void CheckShipName(const std::string& name, RaceId raceID);

// Every name of the pool whose flag column is `column` that the race has not used, in key order;
// none when the column is no pool column.
std::vector<std::string> freeNames(const std::string& column, RaceId raceID);

// The flag columns of ShipNames a name type may name; any other column name is no pool.
bool isNamePoolColumn(const std::string& column);

}  // namespace vt::shipyards

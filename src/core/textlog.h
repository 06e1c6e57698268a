#pragma once
// Texts that only grow: the interaction reports of a game, a fleet's move history, a race's
// history, a month's survey lines of a race and a ship's details. Each shows as the text stored
// in its own column followed by the entries appended since, one row each, so that an append
// costs the same on the 300th impulse as on the first.
#include <cstdint>
#include <string>

#include "core/db/variant.h"

namespace vt {

class Database;

// The details of a ship that has none yet.
inline const char* kNewShipDetails = "Additional Details";

enum class TextLog : int { CompareFleets = 1, FleetHistory = 2, RaceHistory = 3, ReportSurvey = 4, ShipDetails = 5 };

// Appends `entry` to the text of `ownerID` (for ReportSurvey the race, with the month in `turn`).
void appendText(Database& db, TextLog log, int64_t ownerID, const std::string& entry, int64_t turn = 0);
// The whole text: `stored`, the owner's column, followed by its entries in the order appended.
std::string loggedText(Database& db, TextLog log, int64_t ownerID, const std::string& stored, int64_t turn = 0);
// The whole text read from the owner's row.
std::string shownText(Database& db, TextLog log, int64_t ownerID, int64_t turn = 0);
// Appends `entry`, or makes it the whole text while the text is still `placeholder` (a new ship's
// "Additional Details").
void appendReplacingPlaceholder(Database& db, TextLog log, int64_t ownerID, const std::string& placeholder,
                                const std::string& entry);
// Forgets the owner's entries: for a text saved whole into its column.
void clearEntries(Database& db, TextLog log, int64_t ownerID, int64_t turn = 0);

}  // namespace vt

#include "shipyards/shipnames.h"

#include <array>
#include <cctype>
#include <string_view>

#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "row/ShipNames.h"
#include "core/dialogs.h"
#include "core/shorthand.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;

constexpr std::array<std::string_view, 32> kPoolColumns = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Capital", "Escort", "Carrier", "Explorer", "Auxiliary", "Station"};

// The pool column as the code spells it, or empty (column names never come from data).
std::string_view poolColumn(const std::string& stored) {
    for (std::string_view c : kPoolColumns) {
        if (c.size() != stored.size()) continue;
        bool same = true;
        for (size_t i = 0; i < c.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(c[i])) == std::tolower(static_cast<unsigned char>(stored[i]));
        if (same) return c;
    }
    return {};
}

}  // namespace

bool isNamePoolColumn(const std::string& column) { return !poolColumn(column).empty(); }

std::string GetNextShipName(long nameTypeID, long raceID) {
    if (nameTypeID == 0) {
        dialogs().message(kNoNameType);
        return {};
    }
    const Variant stored = db().scalar("SELECT ColumnName FROM ShipNameType WHERE ShipNameTypeID = ?", {nameTypeID});
    const std::string_view column = poolColumn(stored.isNull() || stored.isEmpty() ? std::string() : stored.toText());
    if (column.empty()) return kNoMoreNames;
    const Variant name = db().scalar("SELECT ShipName FROM ShipNames WHERE \"" + std::string(column) +
                                         "\" <> 0 AND ShipNameID NOT IN (SELECT ShipNameID FROM ShipNamesUsed WHERE RaceID = ?)"
                                         " ORDER BY ShipNameID LIMIT 1",
                                     {raceID});
    return name.isNull() || name.isEmpty() ? kNoMoreNames : name.toText();
}

std::vector<std::string> freeNames(const std::string& stored, long raceID) {
    std::vector<std::string> out;
    const std::string_view column = poolColumn(stored);
    if (column.empty()) return out;
    for (const auto& n : rows::select<row::ShipNames>(db(), "WHERE \"" + std::string(column) +
                                                              "\" <> 0 AND ShipNameID NOT IN (SELECT ShipNameID FROM ShipNamesUsed"
                                                              " WHERE RaceID = ?) ORDER BY ShipNameID",
                                                      {raceID}))
        out.push_back(n.ShipName);
    return out;
}

void CheckShipName(const std::string& name, long raceID) {
    db().execute(
        "INSERT INTO ShipNamesUsed (RaceID, ShipNameID) SELECT ?, ShipNameID FROM ShipNames WHERE ShipName = ?"
        " AND ShipNameID NOT IN (SELECT ShipNameID FROM ShipNamesUsed WHERE RaceID = ?) ORDER BY ShipNameID LIMIT 1",
        {raceID, name, raceID});
}

}  // namespace vt::shipyards

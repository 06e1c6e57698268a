#pragma once
// Every ship's race, class and fleet, whether it is kept from replenishment and whether it is
// still afloat, one record a row of Ship: read in one pass by the month's battle fleet cost and
// taken by the magazines' reload while no row of the table has been written since.
#include <memory>
#include <vector>

#include "core/db/rows.h"
#include "row/ids.h"

namespace vt {
class Database;
}

namespace vt::economy {

struct ShipRoster {
    struct Row {
        ShipId ShipID;
        RaceId RaceID;
        ShipClassId ShipClassID;
        FleetId FleetID;
        bool kept{};  // NoRep: kept from replenishment
        bool live{};  // Destroyed = 0
        VT_COLUMNS(Row, ShipID, RaceID, ShipClassID, FleetID, kept, live)
    };
    std::vector<Row> rows;  // in the table's order

    static std::shared_ptr<const ShipRoster> read(Database& db);
    // Whether the reading is still the table as it stands on `db`: no row of it written through
    // `db` since.
    bool standsFor(const Database& db) const;

private:
    const Database* db_ = nullptr;
    long long writes_ = 0;
};

}  // namespace vt::economy

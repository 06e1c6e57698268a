#include "economy/shiproster.h"

#include "core/db/database.h"

namespace vt::economy {

namespace {

constexpr const char* kShipTable = "Ship";

}  // namespace

std::shared_ptr<const ShipRoster> ShipRoster::read(Database& db) {
    auto out = std::make_shared<ShipRoster>();
    out->db_ = &db;
    out->writes_ = db.rowWrites(kShipTable);
    out->rows = rows::scan<Row>(db, "SELECT ShipID, RaceID, ShipClassID, FleetID, NoRep IS NOT 0 AS kept, Destroyed = 0 AS live FROM Ship", {},
                                rows::rowsAtMost(db, kShipTable));
    return out;
}

bool ShipRoster::standsFor(const Database& db) const { return db_ == &db && db.rowWrites(kShipTable) == writes_; }

}  // namespace vt::economy

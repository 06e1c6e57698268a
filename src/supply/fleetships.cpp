#include "supply/fleetships.h"

#include <algorithm>
#include <tuple>

#include "core/db/inparts.h"
#include "core/db/rows.h"
#include "core/shorthand.h"

namespace vt::supply {

namespace {
using vt::shorthand::db;
using vt::shorthand::L;

struct ShipReadingRow {
    RaceId RaceID;
    int64_t DatagroupID{};
    ShipId ShipID;
    FleetId FleetID;
    int32_t CrewGradeID{};
    std::string ShipName;
    double t{};
    bool unpaid{}, live{};
    double maintenance{};
    int32_t DesignID{};
    ShipClassId ShipClassID;
    SystemId SystemID;
    double onBoard{};
    VT_COLUMNS(ShipReadingRow, RaceID, DatagroupID, ShipID, FleetID, CrewGradeID, ShipName, t, unpaid, live, maintenance, DesignID, ShipClassID,
               SystemID, onBoard)
};

const char* const kShipColumns =
    "SELECT f.RaceID, s.DatagroupID, s.ShipID, s.FleetID, s.CrewGradeID, s.ShipName, s.NoMaintTurns * 1.0 AS t, s.NoMaintTurns IS NOT 0 AS unpaid,"
    " s.Destroyed = 0 AND c.ShipClassID IS NOT NULL AS live, COALESCE(c.MaintenanceCost, 0) AS maintenance,"
    " COALESCE(c.DesignID, 0) AS DesignID, s.ShipClassID, f.SystemID, s.OBSupplies AS onBoard";

FleetShip shipOf(ShipReadingRow& r) {
    return {r.ShipID, r.FleetID, r.CrewGradeID, std::move(r.ShipName), r.t, r.unpaid, r.live, r.maintenance, r.DesignID, r.ShipClassID,
            r.SystemID, r.onBoard};
}
}  // namespace

std::vector<FleetShip> readFleetShips(RaceId raceID) {
    std::vector<FleetShip> out;
    for (ShipReadingRow& r : rows::query<ShipReadingRow>(
             db(),
             std::string(kShipColumns) +
                 " FROM Fleet f JOIN Ship s ON s.FleetID = f.FleetID LEFT JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
                 " WHERE f.RaceID = ? ORDER BY f.FleetID, s.DatagroupID, s.ShipID",
             {L(raceID.value())}))
        out.push_back(shipOf(r));
    return out;
}

std::map<RaceId, std::vector<FleetShip>> readFleetShips(const std::vector<RaceId>& races) {
    std::map<RaceId, std::vector<FleetShip>> out;
    if (races.empty()) return out;
    for (RaceId race : races) out[race];
    std::string list;
    for (RaceId race : races) list += (list.empty() ? "" : ", ") + std::to_string(race.value());
    // The ship table walked once in its own order (CROSS JOIN keeps it outside): a lookup through
    // the fleet index for every ship of every race cost more than the walk and the sort.
    std::vector<ShipReadingRow> all = rows::query<ShipReadingRow>(
        db(), std::string(kShipColumns) +
                  " FROM Ship s CROSS JOIN Fleet f ON f.FleetID = s.FleetID LEFT JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
                  " WHERE f.RaceID IN (" + list + ")");
    std::sort(all.begin(), all.end(), [](const ShipReadingRow& a, const ShipReadingRow& b) {
        return std::tie(a.RaceID, a.FleetID, a.DatagroupID, a.ShipID) < std::tie(b.RaceID, b.FleetID, b.DatagroupID, b.ShipID);
    });
    auto at = out.end();
    for (ShipReadingRow& r : all) {
        if (at == out.end() || at->first != r.RaceID) at = out.find(r.RaceID);
        at->second.push_back(shipOf(r));
    }
    return out;
}

FleetRun shipsOfFleet(const std::vector<FleetShip>& ships, size_t& at, FleetId fleetID) {
    while (at < ships.size() && ships[at].FleetID < fleetID) ++at;
    FleetRun run{at, at};
    while (at < ships.size() && ships[at].FleetID == fleetID) ++at;
    run.last = at;
    return run;
}

void setSupplied(const std::vector<ShipId>& ships) {
    forEachPart(ships, [](const std::string& marks, const Params& ps) {
        db().execute("UPDATE Ship SET NoMaintTurns = 0 WHERE ShipID IN (" + marks + ")", ps);
    });
}

}  // namespace vt::supply

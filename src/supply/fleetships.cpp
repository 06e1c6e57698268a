#include "supply/fleetships.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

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
    int32_t DamagedXO{}, DamagedXOG{};
    VT_COLUMNS(ShipReadingRow, RaceID, DatagroupID, ShipID, FleetID, CrewGradeID, ShipName, t, unpaid, live, maintenance, DesignID, ShipClassID,
               SystemID, onBoard, DamagedXO, DamagedXOG)
};

const char* const kShipColumns =
    "SELECT f.RaceID, s.DatagroupID, s.ShipID, s.FleetID, s.CrewGradeID, s.ShipName, s.NoMaintTurns * 1.0 AS t, s.NoMaintTurns IS NOT 0 AS unpaid,"
    " s.Destroyed = 0 AND c.ShipClassID IS NOT NULL AS live, COALESCE(c.MaintenanceCost, 0) AS maintenance,"
    " COALESCE(c.DesignID, 0) AS DesignID, s.ShipClassID, f.SystemID, s.OBSupplies AS onBoard, s.DamagedXO, s.DamagedXOG";

FleetShip shipOf(ShipReadingRow& r) {
    return {r.ShipID, r.FleetID, r.CrewGradeID, std::move(r.ShipName), r.t, r.unpaid, r.live, r.maintenance, r.DesignID, r.ShipClassID,
            r.SystemID, r.onBoard, r.DamagedXO, r.DamagedXOG};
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

namespace {
// What the walk of the ship table takes from each ship; its fleet and class come from the
// readings beside it.
struct WalkedShip {
    int64_t DatagroupID{};
    ShipId ShipID;
    FleetId FleetID;
    int32_t CrewGradeID{};
    std::string ShipName;
    double t{};
    bool unpaid{}, notDestroyed{};
    ShipClassId ShipClassID;
    double onBoard{};
    int32_t DamagedXO{}, DamagedXOG{};
    VT_COLUMNS(WalkedShip, DatagroupID, ShipID, FleetID, CrewGradeID, ShipName, t, unpaid, notDestroyed, ShipClassID, onBoard, DamagedXO,
               DamagedXOG)
};
struct FleetOfRace {
    FleetId FleetID;
    RaceId RaceID;
    SystemId SystemID;
    VT_COLUMNS(FleetOfRace, FleetID, RaceID, SystemID)
};
struct ClassCost {
    ShipClassId ShipClassID;
    double maintenance{};
    int32_t DesignID{};
    VT_COLUMNS(ClassCost, ShipClassID, maintenance, DesignID)
};
}  // namespace

std::map<RaceId, std::vector<FleetShip>> readFleetShips(const std::vector<RaceId>& races) {
    std::map<RaceId, std::vector<FleetShip>> out;
    if (races.empty()) return out;
    for (RaceId race : races) out[race];
    std::string list;
    for (RaceId race : races) list += (list.empty() ? "" : ", ") + std::to_string(race.value());
    // The ship table walked once on its own, its fleets and classes found in memory: a lookup
    // through the fleet index for every ship of every race, or a join for every ship, cost more
    // than the walk and the sort.
    std::unordered_map<int32_t, FleetOfRace> fleets;
    for (const FleetOfRace& f : rows::query<FleetOfRace>(db(), "SELECT FleetID, RaceID, SystemID FROM Fleet WHERE RaceID IN (" + list + ")"))
        fleets.emplace(f.FleetID.value(), f);
    std::unordered_map<int32_t, ClassCost> classes;
    for (const ClassCost& c : rows::query<ClassCost>(
             db(), "SELECT ShipClassID, COALESCE(MaintenanceCost, 0) AS maintenance, COALESCE(DesignID, 0) AS DesignID FROM ShipClass"))
        classes.emplace(c.ShipClassID.value(), c);
    struct Sorted {
        RaceId race;
        FleetId fleet;
        int64_t datagroup;
        ShipId ship;
        size_t at;
        SystemId system;  // its fleet's
    };
    std::vector<WalkedShip> walked;
    std::vector<Sorted> order;
    for (WalkedShip& w : rows::query<WalkedShip>(
             db(), "SELECT DatagroupID, ShipID, FleetID, CrewGradeID, ShipName, NoMaintTurns * 1.0 AS t, NoMaintTurns IS NOT 0 AS unpaid,"
                   " Destroyed = 0 AS notDestroyed, ShipClassID, OBSupplies AS onBoard, DamagedXO, DamagedXOG FROM Ship")) {
        const auto f = fleets.find(w.FleetID.value());
        if (f == fleets.end()) continue;
        order.push_back({f->second.RaceID, w.FleetID, w.DatagroupID, w.ShipID, walked.size(), f->second.SystemID});
        walked.push_back(std::move(w));
    }
    std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) {
        return std::tie(a.race, a.fleet, a.datagroup, a.ship) < std::tie(b.race, b.fleet, b.datagroup, b.ship);
    });
    // Each race's reading made at its size at once (a race's ships are together in the order).
    for (size_t i = 0, j = 0; i < order.size(); i = j) {
        while (j < order.size() && order[j].race == order[i].race) ++j;
        out[order[i].race].reserve(j - i);
    }
    auto into = out.end();
    for (const Sorted& o : order) {
        WalkedShip& w = walked[o.at];
        const auto c = classes.find(w.ShipClassID.value());
        const bool hasClass = c != classes.end();
        if (into == out.end() || into->first != o.race) into = out.find(o.race);
        into->second.push_back({w.ShipID, w.FleetID, w.CrewGradeID, std::move(w.ShipName), w.t, w.unpaid, w.notDestroyed && hasClass,
                                hasClass ? c->second.maintenance : 0.0, hasClass ? c->second.DesignID : 0, w.ShipClassID,
                                o.system, w.onBoard, w.DamagedXO, w.DamagedXOG});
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


}  // namespace vt::supply

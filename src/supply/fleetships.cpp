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
    // The races' fleets in reading order (race, then fleet), each found by its id through `fleetAt`.
    std::vector<FleetOfRace> fleets = rows::scan<FleetOfRace>(db(), "SELECT FleetID, RaceID, SystemID FROM Fleet WHERE RaceID IN (" + list + ")");
    std::sort(fleets.begin(), fleets.end(), [](const FleetOfRace& a, const FleetOfRace& b) {
        return std::tie(a.RaceID, a.FleetID) < std::tie(b.RaceID, b.FleetID);
    });
    std::unordered_map<int32_t, size_t> fleetAt;
    fleetAt.reserve(fleets.size());
    for (size_t i = 0; i < fleets.size(); ++i) fleetAt.emplace(fleets[i].FleetID.value(), i);
    std::unordered_map<int32_t, ClassCost> classes;
    for (const ClassCost& c : rows::query<ClassCost>(
             db(), "SELECT ShipClassID, COALESCE(MaintenanceCost, 0) AS maintenance, COALESCE(DesignID, 0) AS DesignID FROM ShipClass"))
        classes.emplace(c.ShipClassID.value(), c);
    struct Sorted {
        int64_t datagroup;
        ShipId ship;
        size_t at;
    };
    std::vector<WalkedShip> walked = rows::scan<WalkedShip>(
        db(), "SELECT DatagroupID, ShipID, FleetID, CrewGradeID, ShipName, NoMaintTurns * 1.0 AS t, NoMaintTurns IS NOT 0 AS unpaid,"
              " Destroyed = 0 AS notDestroyed, ShipClassID, OBSupplies AS onBoard, DamagedXO, DamagedXOG FROM Ship",
        {}, rows::rowsAtMost(db(), "Ship"));
    // The ships of the races' fleets kept in place, in the order walked.
    std::vector<size_t> fleetOf;  // per kept ship, its fleet's place in `fleets`
    fleetOf.reserve(walked.size());
    size_t kept = 0;
    for (size_t i = 0; i < walked.size(); ++i) {
        const auto f = fleetAt.find(walked[i].FleetID.value());
        if (f == fleetAt.end()) continue;
        fleetOf.push_back(f->second);
        if (kept != i) walked[kept] = std::move(walked[i]);
        ++kept;
    }
    walked.resize(kept);
    // Into (race, fleet, datagroup, ship) order: the ships dealt to their fleets in the order
    // walked, then each fleet's sorted by datagroup and ship (most already are); a sort of them
    // all by the four keys cost more than the walk.
    std::vector<size_t> start(fleets.size() + 1, 0);
    for (size_t f : fleetOf) ++start[f + 1];
    for (size_t i = 0; i < fleets.size(); ++i) start[i + 1] += start[i];
    std::vector<Sorted> order(walked.size());
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < walked.size(); ++i) order[next[fleetOf[i]]++] = {walked[i].DatagroupID, walked[i].ShipID, i};
    }
    const auto byKey = [](const Sorted& a, const Sorted& b) { return std::tie(a.datagroup, a.ship) < std::tie(b.datagroup, b.ship); };
    for (size_t i = 0; i < fleets.size(); ++i) {
        const auto from = order.begin() + static_cast<std::ptrdiff_t>(start[i]), to = order.begin() + static_cast<std::ptrdiff_t>(start[i + 1]);
        if (!std::is_sorted(from, to, byKey)) std::sort(from, to, byKey);
    }
    // Each race's reading made at its size at once (a race's fleets are together in `fleets`).
    for (size_t i = 0, j = 0; i < fleets.size(); i = j) {
        while (j < fleets.size() && fleets[j].RaceID == fleets[i].RaceID) ++j;
        out[fleets[i].RaceID].reserve(start[j] - start[i]);
    }
    auto into = out.end();
    for (size_t i = 0; i < fleets.size(); ++i) {
        const FleetOfRace& fleet = fleets[i];
        if (start[i] == start[i + 1]) continue;
        if (into == out.end() || into->first != fleet.RaceID) into = out.find(fleet.RaceID);
        for (size_t k = start[i]; k < start[i + 1]; ++k) {
            WalkedShip& w = walked[order[k].at];
            const auto c = classes.find(w.ShipClassID.value());
            const bool hasClass = c != classes.end();
            into->second.push_back({w.ShipID, w.FleetID, w.CrewGradeID, std::move(w.ShipName), w.t, w.unpaid, w.notDestroyed && hasClass,
                                    hasClass ? c->second.maintenance : 0.0, hasClass ? c->second.DesignID : 0, w.ShipClassID,
                                    fleet.SystemID, w.onBoard, w.DamagedXO, w.DamagedXOG});
        }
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

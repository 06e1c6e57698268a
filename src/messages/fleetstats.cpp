#include "messages/fleetstats.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/listedraces.h"
#include "messages/analysis.h"
#include "row/Race.h"
#include "row/ShipClass.h"
#include "row/ShipComponent.h"
#include "row/ShipDesign.h"
#include "row/rules.h"

namespace vt::fleetstats {

bool Inclusions::counts(int32_t designType) const {
    switch (static_cast<DesignTypeKind>(designType)) {
        case DesignTypeKind::Warship:
        case DesignTypeKind::Carrier: return warships;
        case DesignTypeKind::Freighter: return freighters;
        case DesignTypeKind::Base: return bases;
        case DesignTypeKind::SpaceStation: return stations;
        case DesignTypeKind::PdcBenignHarsh:
        case DesignTypeKind::PdcHostile: return pdcs;
        case DesignTypeKind::AsteroidFort: return forts;
    }
    return true;
}

std::vector<RaceEntry> statsRaces() {
    std::vector<RaceEntry> out;
    for (const auto& r : listedRaces(RaceOrder::ById))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

namespace {

struct Record {
    const row::ShipClass* cls = nullptr;
    int32_t designID = 0;
    const row::HullType* hull = nullptr;
};

struct ShipOfClass {
    int32_t ShipID{}, ShipClassID{};
    VT_COLUMNS(ShipOfClass, ShipID, ShipClassID)
};
struct ShipsOfClass {
    int32_t ShipClassID{}, N{};
    VT_COLUMNS(ShipsOfClass, ShipClassID, N)
};

// The classes of which the race has a ship, found by a search of the race's ships per class: the
// race's ships are many more than all the classes.
constexpr const char* kRaceHasShips = "EXISTS (SELECT 1 FROM Ship WHERE Ship.RaceID = ? AND Ship.ShipClassID = ShipClass.ShipClassID)";

// The designs with at least one offensive military component, among those of the race's classes.
std::set<int32_t> armedDesigns(RaceId raceID) {
    const auto tech = rules<row::TechSystem>();
    std::set<int32_t> out;
    for (const auto& c : rows::select<row::ShipComponent>(
             dbVeltrane(),
             "WHERE ShipDesignID IN (SELECT DesignID FROM ShipClass WHERE " + std::string(kRaceHasShips) + ")",
             {Variant(raceID)})) {
        const row::TechSystem* t = tech->find(c.TechSystemID);
        if (t && t->OffensiveMilitary) out.insert(c.ShipDesignID.value());
    }
    return out;
}

std::optional<double> share(double part, double total) {
    if (total == 0) return std::nullopt;
    return part / total * 100;
}

}  // namespace

FleetStats fleetStats(const RaceAccess& access, RaceId raceID, const Options& o) {
    access.require(raceID);
    FleetStats out;
    const bool byHull = o.breakdown == Breakdown::HullType;
    // The race's ships in a fleet of the chosen readiness; a ship whose class or design is missing
    // is left out below, as its class is then not among those read.
    std::string readiness;
    if (o.supply == Supply::Mothballed) readiness = " AND Fleet.ReadinessID = 1";
    if (o.supply == Supply::Active) readiness = " AND Fleet.ReadinessID > 1";

    // The race's classes read once; the ships only by their class, from the race's index alone.
    std::map<int32_t, std::pair<row::ShipClass, row::ShipDesign>> classes;
    for (auto& [cls, design] : rows::join<row::ShipClass, row::ShipDesign>(
             dbVeltrane(),
             "ShipClass JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID WHERE " + std::string(kRaceHasShips),
             {Variant(raceID)})) {
        const int32_t id = cls.ShipClassID.value();
        classes.emplace(id, std::make_pair(std::move(cls), std::move(design)));
    }
    const auto hulls = rules<row::HullType>();
    std::vector<Record> records;
    auto add = [&](int32_t classID, int32_t n) {
        const auto found = classes.find(classID);
        if (found == classes.end()) return;
        const auto& [cls, design] = found->second;
        const row::HullType* hull = hulls->find(design.HullTypeID);
        if (!hull || !o.include.counts(hull->DesignTypeID.value())) return;
        records.insert(records.end(), static_cast<size_t>(n), Record{&cls, design.ShipDesignID.value(), hull});
    };
    if (byHull) {
        // Ship by ship: the figures of a hull type's classes add up in the order of the ships. The
        // ships come from the race's class index, which holds their ids, and are put in order
        // here: ordered by the statement, every ship's row was read from the table.
        auto list = rows::query<ShipOfClass>(dbVeltrane(),
                                             "SELECT Ship.ShipID AS ShipID, Ship.ShipClassID AS ShipClassID FROM Ship"
                                             " JOIN Fleet ON Fleet.FleetID = Ship.FleetID WHERE Ship.RaceID = ?" + readiness,
                                             {Variant(raceID)});
        std::sort(list.begin(), list.end(), [](const ShipOfClass& a, const ShipOfClass& b) { return a.ShipID < b.ShipID; });
        for (const ShipOfClass& s : list) add(s.ShipClassID, 1);
    } else {
        // Class by class in the order shown: every ship of a class adds the same figures. The ships
        // are counted by class and fleet from the race's class index alone, so that each fleet is
        // looked up once for a class rather than once for every ship.
        for (const ShipsOfClass& c : rows::query<ShipsOfClass>(
                 dbVeltrane(),
                 "SELECT g.ShipClassID AS ShipClassID, g.N AS N FROM (SELECT f.ShipClassID AS ShipClassID, SUM(f.N) AS N FROM"
                 " (SELECT ShipClassID, FleetID, COUNT(*) AS N FROM Ship WHERE RaceID = ? GROUP BY ShipClassID, FleetID) f"
                 " JOIN Fleet ON Fleet.FleetID = f.FleetID WHERE 1" + readiness + " GROUP BY f.ShipClassID) g"
                     " JOIN ShipClass ON ShipClass.ShipClassID = g.ShipClassID"
                     " ORDER BY ShipClass.HullSpaces DESC, ShipClass.ClassName COLLATE NATURALSORT, ShipClass.ShipClassID",
                 {Variant(raceID)}))
            add(c.ShipClassID, c.N);
    }
    if (byHull)
        std::stable_sort(records.begin(), records.end(),
                         [](const Record& a, const Record& b) { return a.hull->DisplayOrder < b.hull->DisplayOrder; });

    const bool countUnarmed = byHull && o.unarmed;
    std::set<int32_t> armed;
    if (countUnarmed) armed = armedDesigns(raceID);

    int32_t lastOrder = 0;
    for (const Record& r : records) {
        const bool begins = out.rows.empty() || (byHull ? r.hull->DisplayOrder != lastOrder
                                                        : r.cls->ShipClassID != out.rows.back().ShipClassID);
        if (begins) {
            StatsRow row;
            if (byHull) {
                row.name = r.hull->HullTypeDesc;
                lastOrder = r.hull->DisplayOrder;
            } else {
                row.name = r.cls->ClassName;
                row.ShipClassID = r.cls->ShipClassID;
            }
            row.maxHullSpaces = r.hull->HullSpaces;
            out.rows.push_back(std::move(row));
        }
        StatsRow& row = out.rows.back();
        ++row.ships;
        row.hullSpaces = analysis::addRounded(row.hullSpaces, r.cls->HullSpaces);
        row.maintenance += r.cls->MaintenanceCost;
        if (countUnarmed && !armed.count(r.designID)) ++row.unarmedShips;
        ++out.ships;
        out.hullSpaces = analysis::addRounded(out.hullSpaces, r.cls->HullSpaces);
        out.maintenance += r.cls->MaintenanceCost;
    }

    // Shares of the totals as the totals box shows them.
    const double maintShown = analysis::shownOneDecimal(out.maintenance);
    for (StatsRow& row : out.rows) {
        row.unitShare = share(row.ships, out.ships);
        row.spaceShare = share(row.hullSpaces, out.hullSpaces);
        row.maintShare = share(row.maintenance, maintShown);
        if (byHull) row.unarmedShare = countUnarmed ? share(row.unarmedShips, row.ships) : std::optional<double>(0);
    }
    return out;
}

}  // namespace vt::fleetstats

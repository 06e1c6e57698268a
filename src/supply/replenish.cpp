#include "supply/replenish.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/db/inparts.h"
#include "core/db/rows.h"
#include "core/gamesettings.h"
#include "core/monthrun.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/kinds.h"
#include "economy/shiproster.h"
#include "supply/colliers.h"
#include "supply/minister.h"
#include "supply/runsort.h"
#include "core/shorthand.h"
#include "row/ConHistory.h"
#include "row/Race.h"
#include "row/ShipyardTask.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// The first shipyard of the race in the system with capacity left; -1 when none.
const char* const kYardWithCapacity =
    "SELECT MIN(ShipyardID) FROM Shipyards WHERE RaceID = ? AND SystemID = ? AND TempSYCap > 0";

// The two stowages a ship is refilled in, alike but for their tables, copied columns and words.
struct Stowage {
    const char* shipTable;
    const char* shipKey;
    const char* loadoutTable;
    const char* loadoutKey;
    const char* copied;  // columns a new ship row takes from the loadout row, besides WeaponID
    const char* removed;
    const char* added;
    const char* fromCollierNew;
    const char* fromCollierTopUp;
    double newRowSpaces;  // build spaces per magazine space of a new row
};
const Stowage kMagazine{"ShipWeapon", "ShipWeaponID", "ClassOrdnance", "ClassOrdnanceID", "MgSpace, Cost, OrdnanceName, LauncherType",
                        " removed from ", " added to ", ") from a collier", ") from collier", 2.5};
const Stowage kRacks{"ShipXO", "ShipXOID", "ClassXO", "rowid", "XOSize, Cost, OrdnanceName, Defensive",
                     " removed from XO racks of ", " added to XO racks of ", ") by a collier", ") by a collier", 2.5};

// A loadout row of the class, keyed by its table's key (K).
struct LoadoutRow {
    int32_t K{};
    WeaponId WeaponID;
    int32_t Number{};
    double Cost{}, MgSpace{};
    std::string OrdnanceName;
    VT_COLUMNS(LoadoutRow, K, WeaponID, Number, Cost, MgSpace, OrdnanceName)
};

// What a ship holds of one weapon, keyed by its table's key (K).
struct HeldRow {
    ShipId ShipID;
    int32_t K{};
    WeaponId WeaponID;
    int32_t Number{};
    std::string OrdnanceName;
    bool named = true;  // false: OrdnanceName not read yet (see nameOf)
    VT_COLUMNS(HeldRow, ShipID, K, WeaponID, Number, OrdnanceName)
};

// A held row without its name, for the pass over a whole table.
struct HeldFigures {
    ShipId ShipID;
    int32_t K{};
    WeaponId WeaponID;
    int32_t Number{};
    VT_COLUMNS(HeldFigures, ShipID, K, WeaponID, Number)
};

struct ShipPlace {
    ShipId ShipID;
    ShipClassId ShipClassID;
    SystemId SystemID;
    VT_COLUMNS(ShipPlace, ShipID, ShipClassID, SystemID)
};

struct ShipInFleet {
    ShipId ShipID;
    ShipClassId ShipClassID;
    FleetId FleetID;
    bool kept{};  // NoRep: kept from replenishment
    VT_COLUMNS(ShipInFleet, ShipID, ShipClassID, FleetID, kept)
};

struct FleetPlace {
    FleetId FleetID;
    SystemId SystemID;
    VT_COLUMNS(FleetPlace, FleetID, SystemID)
};

// A class whose ships are refilled, with what the refill needs of it.
struct ClassRow {
    ShipClassId ShipClassID;
    RaceId RaceID;
    std::string ClassName;
    int32_t Collier{};
    VT_COLUMNS(ClassRow, ShipClassID, RaceID, ClassName, Collier)
};

// A loadout row with its class, for the read of every class's loadout at once.
struct ClassLoadoutRow {
    ShipClassId ShipClassID;
    int32_t K{};
    WeaponId WeaponID;
    int32_t Number{};
    double Cost{}, MgSpace{};
    std::string OrdnanceName;
    VT_COLUMNS(ClassLoadoutRow, ShipClassID, K, WeaponID, Number, Cost, MgSpace, OrdnanceName)
};

struct SystemRow {
    SystemId SystemID;
    VT_COLUMNS(SystemRow, SystemID)
};

struct YardRow {
    SystemId SystemID;
    int32_t Y{};
    VT_COLUMNS(YardRow, SystemID, Y)
};

struct ShipRun {
    ShipId shipID;
    SystemId systemID;
    std::optional<std::string> shipName;    // read for the first report line that names the ship
    const std::string* className = nullptr;  // the run's own copy, which outlives it
    int32_t source = -1;
    bool colliers = false;
    float cost = 0, spaces = 0;
    bool shortOf = false;
    // Few ships get a line in the report: their names are read then rather than with every ship.
    std::string who() {
        if (!shipName) shipName = db().scalar("SELECT ShipName FROM Ship WHERE ShipID = ?", {shipID}).toTextOr("");
        return *shipName + " (" + *className;
    }
};

// The loadouts of every class in one stowage, by class in key order.
std::unordered_map<int32_t, std::vector<LoadoutRow>> readLoadouts(const Stowage& s) {
    std::unordered_map<int32_t, std::vector<LoadoutRow>> out;
    for (const ClassLoadoutRow& r : rows::query<ClassLoadoutRow>(
             db(), std::string("SELECT ShipClassID, ") + s.loadoutKey + " AS K, WeaponID, Number, Cost, MgSpace, OrdnanceName FROM " +
                       s.loadoutTable + " ORDER BY ShipClassID, " + s.loadoutKey,
             {})) {
        LoadoutRow l;
        l.K = r.K;
        l.WeaponID = r.WeaponID;
        l.Number = r.Number;
        l.Cost = r.Cost;
        l.MgSpace = r.MgSpace;
        l.OrdnanceName = r.OrdnanceName;
        out[r.ShipClassID.value()].push_back(std::move(l));
    }
    return out;
}

// What the class's refilled ships hold in one stowage, by ship and key: one read for the class,
// walked beside its ships (each ship's refill writes only its own rows).
std::vector<HeldRow> readHeld(const Stowage& s, ShipClassId classID) {
    return rows::query<HeldRow>(db(),
                                std::string("SELECT ShipID, ") + s.shipKey + " AS K, WeaponID, Number, OrdnanceName FROM " + s.shipTable +
                                    " WHERE ShipID IN (SELECT s.ShipID FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
                                    " WHERE s.ShipClassID = ? AND s.NoRep = 0) ORDER BY ShipID, " + s.shipKey,
                                {classID});
}

// The ship's rows of a list read by readHeld into `out`, starting at `at`, which moves past them.
void heldBy(const std::vector<HeldRow>& all, size_t& at, ShipId ship, std::vector<HeldRow>& out) {
    while (at < all.size() && all[at].ShipID < ship) ++at;
    const size_t from = at;
    while (at < all.size() && all[at].ShipID == ship) ++at;
    out.assign(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(at));
}

bool byShipAndKey(const HeldFigures& a, const HeldFigures& b) { return a.ShipID < b.ShipID || (a.ShipID == b.ShipID && a.K < b.K); }

// Everything every ship holds in one stowage, by ship and key, read in one pass over the table
// (cheaper than looking up each class's ships); the names, needed only for the report's lines,
// are read when a line is written.
std::vector<HeldFigures> readAllHeld(const Stowage& s) {
    std::vector<HeldFigures> all =
        rows::scan<HeldFigures>(db(), std::string("SELECT ShipID, ") + s.shipKey + " AS K, WeaponID, Number FROM " + s.shipTable, {},
                                rows::rowsAtMost(db(), s.shipTable));
    sortRuns(all, byShipAndKey);  // the table's order is a few runs of it
    return all;
}

// The ship's rows of a list read by readAllHeld into `out`, looked for from `at` on: a class's
// ships come in the order of the list, so each search starts where the last one ended; `at` moves
// past them.
void heldOf(const std::vector<HeldFigures>& all, size_t& at, ShipId ship, std::vector<HeldRow>& out) {
    size_t lo = at, hi = at, step = 1;
    while (hi < all.size() && all[hi].ShipID < ship) {
        lo = hi + 1;
        hi = lo + step;
        step *= 2;
    }
    hi = std::min(hi, all.size());
    size_t from = static_cast<size_t>(
        std::lower_bound(all.begin() + static_cast<std::ptrdiff_t>(lo), all.begin() + static_cast<std::ptrdiff_t>(hi), ship,
                         [](const HeldFigures& a, ShipId id) { return a.ShipID < id; }) -
        all.begin());
    out.clear();
    for (at = from; at < all.size() && all[at].ShipID == ship; ++at) {
        HeldRow& r = out.emplace_back();
        r.ShipID = ship;
        r.K = all[at].K;
        r.WeaponID = all[at].WeaponID;
        r.Number = all[at].Number;
        r.named = false;
    }
}

const std::string& nameOf(const Stowage& s, HeldRow& row) {
    if (!row.named) {
        row.OrdnanceName =
            db().scalar(std::string("SELECT OrdnanceName FROM ") + s.shipTable + " WHERE " + s.shipKey + " = ?", {row.K}).toTextOr("");
        row.named = true;
    }
    return row.OrdnanceName;
}

// Refills one stowage of the ship from `held`, its rows there, which it changes as it goes.
void refill(const Stowage& s, const std::vector<LoadoutRow>& loadout, std::vector<HeldRow>& held, ShipRun& ship, CollierList& colliers,
            std::string& report) {
    auto line = [&](long count, const std::string& name, const char* words, const std::string& ending) {
        report += std::to_string(count) + "x " + name + words + ship.who() + ending + kCRLF;
    };
    auto setNumber = [&](int32_t key, int32_t n) {
        db().execute(std::string("UPDATE ") + s.shipTable + " SET Number = ? WHERE " + s.shipKey + " = ?", {n, key});
    };
    auto addRow = [&](const LoadoutRow& l, int32_t n) {
        db().execute(std::string("INSERT INTO ") + s.shipTable + " (ShipID, WeaponID, Number, " + s.copied + ") SELECT ?, WeaponID, ?, " +
                         s.copied + " FROM " + s.loadoutTable + " WHERE " + s.loadoutKey + " = ?",
                     {ship.shipID, n, l.K});
    };
    const bool hasSource = ship.source > -1 || ship.colliers;

    if (hasSource) {
        // A loadout lists a few weapons: looked through rather than put in a set for every ship.
        auto listed = [&](WeaponId w) {
            return std::any_of(loadout.begin(), loadout.end(), [&](const LoadoutRow& l) { return l.WeaponID == w; });
        };
        for (auto it = held.begin(); it != held.end();) {
            if (listed(it->WeaponID)) {
                ++it;
                continue;
            }
            line(it->Number, nameOf(s, *it), s.removed, ") ");
            db().execute(std::string("DELETE FROM ") + s.shipTable + " WHERE " + s.shipKey + " = ?", {it->K});
            it = held.erase(it);
        }
    }
    for (const LoadoutRow& l : loadout) {
        auto row = std::find_if(held.begin(), held.end(), [&](const HeldRow& h) { return h.WeaponID == l.WeaponID; });
        if (row == held.end()) {
            if (ship.source > -1) {
                addRow(l, l.Number);
                ship.cost = static_cast<float>(ship.cost + l.Cost * l.Number);
                ship.spaces = static_cast<float>(ship.spaces + l.MgSpace * l.Number * s.newRowSpaces);
                line(l.Number, l.OrdnanceName, s.added, ") ");
            } else if (ship.colliers) {
                const int32_t taken = GetMissilesFromColliers(colliers, l.WeaponID, l.Number, ship.systemID);
                if (taken > 0) {
                    addRow(l, taken);
                    line(taken, l.OrdnanceName, s.added, s.fromCollierNew);
                }
                if (taken < l.Number) ship.shortOf = true;
            } else {
                ship.shortOf = true;
            }
            continue;
        }
        if (row->Number > l.Number) {
            line(row->Number - l.Number, nameOf(s, *row), s.removed, ") ");
            row->Number = l.Number;
            setNumber(row->K, row->Number);
        }
        if (row->Number >= l.Number) continue;
        const int32_t needed = l.Number - row->Number;
        if (ship.source > -1) {
            ship.cost = static_cast<float>(ship.cost + l.Cost * needed);
            ship.spaces = static_cast<float>(ship.spaces + l.MgSpace * needed * 2);
            line(needed, nameOf(s, *row), s.added, ") ");
            row->Number = l.Number;
            setNumber(row->K, row->Number);
        } else if (ship.colliers) {
            const int32_t taken = GetMissilesFromColliers(colliers, l.WeaponID, needed, ship.systemID);
            if (taken > 0) {
                line(taken, nameOf(s, *row), s.added, s.fromCollierTopUp);
                row->Number += taken;
                setNumber(row->K, row->Number);
            }
            if (taken < needed) ship.shortOf = true;
        } else {
            ship.shortOf = true;
        }
    }
}

}  // namespace

SourceList CheckAllSysForPop(RaceId raceID, long minPopulation, const std::vector<int32_t>* only) {
    std::set<SystemId> populated;
    for (const SystemRow& r : rows::scan<SystemRow>(db(),
                                                     "SELECT DISTINCT st.SystemID FROM Planet p JOIN Star st ON st.StarID = p.StarID"
                                                     " WHERE (p.RaceID = ? AND p.Population >= ?) OR (p.RaceID2 = ? AND p.Population2 >= ?)",
                                                     {L(raceID.value()), minPopulation, L(raceID.value()), minPopulation}))
        populated.insert(r.SystemID);
    std::map<SystemId, int32_t> yards;
    for (const YardRow& y : rows::query<YardRow>(
             db(), "SELECT SystemID, MIN(ShipyardID) AS Y FROM Shipyards WHERE RaceID = ? AND TempSYCap > 0 GROUP BY SystemID", {L(raceID.value())}))
        yards[y.SystemID] = y.Y;
    SourceList out;
    auto add = [&](const SystemRow& r) {
        const auto yard = yards.find(r.SystemID);
        out.emplace_back(r.SystemID.value(), populated.count(r.SystemID) ? 0 : yard != yards.end() ? yard->second : -1);
    };
    if (!only) {
        for (const SystemRow& r :
             rows::query<SystemRow>(db(), "SELECT SystemID FROM RaceSysSurvey WHERE RaceID = ? ORDER BY SystemID", {L(raceID.value())}))
            add(r);
        return out;
    }
    std::vector<int32_t> systems = *only;
    std::sort(systems.begin(), systems.end());
    systems.erase(std::unique(systems.begin(), systems.end()), systems.end());
    forEachPart(systems, [&](const std::string& marks, const Params& keys) {
        Params p{L(raceID.value())};
        p.insert(p.end(), keys.begin(), keys.end());
        for (const SystemRow& r : rows::scan<SystemRow>(
                 db(), "SELECT SystemID FROM RaceSysSurvey WHERE RaceID = ? AND SystemID IN (" + marks + ") ORDER BY SystemID", p))
            add(r);
    });
    return out;
}

int32_t CheckPop(SystemId systemID, const SourceList& sources) {
    for (const auto& [sys, source] : sources)
        if (sys == systemID.value()) return source;
    return -1;  // a system the race does not know offers it nothing
}

void CreateOrdnanceShipyardTask(RaceId raceID, int32_t& shipyardID, const std::string& unitName, float cost, float buildSpaces) {
    if (shipyardID == 0)
        shipyardID = db().scalar("SELECT MIN(ShipyardID) FROM Shipyards WHERE RaceID = ?", {L(raceID.value())}).toLongOr(0);
    if (shipyardID > 0) {
        row::ShipyardTask task;
        task.GameID = game().nGameID;
        task.RaceID = RaceId(raceID);
        task.ShipyardID = ShipyardId(shipyardID);
        task.TaskTypeID = taskTypeId(TaskKind::MagazineLoadout);
        task.TotalSpaces = task.BuildRate = buildSpaces;
        task.UnitName = unitName;
        task.TaskDescription = "Magazine Replenishment";
        task.Cost = cost;
        rows::insert(db(), task);
        row::ConHistory history;
        history.RaceID = RaceId(raceID);
        history.Turn = game().nGameTurn + 1;
        history.Description = "Magazine Replenishment";
        history.Cost = cost;
        history.TaskID = task.TaskID;
        rows::insert(db(), history);
        db().execute("UPDATE Shipyards SET TempSYCap = TempSYCap - ? WHERE ShipyardID = ?", {static_cast<double>(buildSpaces), L(shipyardID)});
    }
    db().execute("UPDATE EconomicTurns SET MissileConstruction = MissileConstruction + ? WHERE RaceID = ?",
                 {static_cast<double>(cost), L(raceID.value())});
}

namespace {

// What a run reads once for all the races it refills: the classes, their loadouts and ships,
// and, for a run over all races, what every ship holds. A ship's rows change only through its
// own refill and, for a collier, through the colliers' draws: the rows of ships of a collier
// class are read again when their class comes (see replenish).
struct RunData {
    std::vector<ClassRow> classes;  // by race, then in the order the race's classes are refilled
    std::unordered_map<int32_t, std::vector<LoadoutRow>> magazine, racks;  // by class
    std::unordered_map<int32_t, std::vector<ShipPlace>> ships;             // by class, by ship
    bool allHeld = false;
    std::vector<HeldFigures> heldMagazine, heldRacks;
    CollierShips colliers;
};

// The run's data for the races the class condition names (bound with `params`).
RunData readRun(const std::string& racesOfClass, const Params& params, bool allHeld, const economy::ShipRoster* roster = nullptr) {
    RunData run;
    run.classes = rows::query<ClassRow>(db(),
                                        "SELECT ShipClassID, RaceID, ClassName, Collier FROM ShipClass WHERE " + racesOfClass +
                                            " AND NoReplenishment = 0 ORDER BY RaceID, Resupply DESC, ShipClassID",
                                        params);
    run.magazine = readLoadouts(kMagazine);
    run.racks = readLoadouts(kRacks);
    std::unordered_set<int32_t> refilled;
    for (const ClassRow& c : run.classes)
        if (run.magazine.count(c.ShipClassID.value()) || run.racks.count(c.ShipClassID.value())) refilled.insert(c.ShipClassID.value());
    if (refilled.empty()) return run;
    // Kept by class in the order they were built. For all races the ships come from one pass over
    // the ship table, which says beside each whether it is kept from replenishment (a pass over
    // the index of race, class and fleet and another over the rows for the few kept cost more),
    // their fleets' systems read once beside them, and their classes sorted out here (a look-up in
    // the statement's list for each row costs more), the month's pass of the battle fleet cost
    // taken for it while it stands; for one race its classes' ships through the class index.
    if (allHeld) {
        std::unordered_map<int32_t, SystemId> systemOf;
        for (const FleetPlace& f : rows::scan<FleetPlace>(db(), "SELECT FleetID, SystemID FROM Fleet", {})) systemOf[f.FleetID.value()] = f.SystemID;
        std::vector<ShipInFleet> all;
        if (roster) {
            all.reserve(roster->rows.size());
            for (const economy::ShipRoster::Row& r : roster->rows) all.push_back({r.ShipID, r.ShipClassID, r.FleetID, r.kept});
        } else {
            all = rows::scan<ShipInFleet>(db(), "SELECT ShipID, ShipClassID, FleetID, NoRep IS NOT 0 AS kept FROM Ship", {},
                                         rows::rowsAtMost(db(), "Ship"));
        }
        for (const ShipInFleet& r : all) {
            if (r.kept || !refilled.count(r.ShipClassID.value())) continue;
            const auto fleet = systemOf.find(r.FleetID.value());
            if (fleet == systemOf.end()) continue;
            ShipPlace p;
            p.ShipID = r.ShipID;
            p.ShipClassID = r.ShipClassID;
            p.SystemID = fleet->second;
            run.ships[r.ShipClassID.value()].push_back(p);
        }
        // The pass gives the rows in key order as a rule: then there is nothing to sort.
        auto byShip = [](const ShipPlace& x, const ShipPlace& y) { return x.ShipID < y.ShipID; };
        for (auto& [cls, ships] : run.ships)
            if (!std::is_sorted(ships.begin(), ships.end(), byShip)) std::sort(ships.begin(), ships.end(), byShip);
    } else {
        for (ShipPlace& p : rows::query<ShipPlace>(db(),
                                                   "SELECT s.ShipID, s.ShipClassID, f.SystemID FROM ShipClass c CROSS JOIN Ship s"
                                                   " ON s.ShipClassID = c.ShipClassID CROSS JOIN Fleet f ON f.FleetID = s.FleetID WHERE c." +
                                                       racesOfClass + " AND c.NoReplenishment = 0 AND s.NoRep = 0 ORDER BY s.ShipID",
                                                   params))
            if (refilled.count(p.ShipClassID.value())) run.ships[p.ShipClassID.value()].push_back(std::move(p));
    }
    run.allHeld = allHeld;
    if (allHeld) {
        run.heldMagazine = readAllHeld(kMagazine);
        run.heldRacks = readAllHeld(kRacks);
        run.colliers = readCollierShips();
    }
    return run;
}

// Refills the race's classes, those of `run.classes` from `at` on with the race's id; `at` moves
// past them.
void replenish(RaceId raceID, const RunData& run, size_t& at) {
    std::string report;
    float planetary = 0;
    CollierList colliers;
    GetCollierContents(raceID, run.colliers, colliers);
    // The source per system as CheckPop finds it, looked up instead of searched for each ship, for
    // the systems the race's refilled ships are in: its other systems are never asked for.
    std::vector<int32_t> shipSystems;
    for (size_t c = at; c < run.classes.size() && run.classes[c].RaceID == raceID; ++c)
        if (const auto ships = run.ships.find(run.classes[c].ShipClassID.value()); ships != run.ships.end())
            for (const ShipPlace& p : ships->second)
                // A fleet's ships mostly follow one another: their system is listed once for them.
                if (shipSystems.empty() || shipSystems.back() != p.SystemID.value()) shipSystems.push_back(p.SystemID.value());
    std::map<int32_t, int32_t> sourceOf;
    for (const auto& [sys, source] : CheckAllSysForPop(raceID, game().nReplenishPopSize, &shipSystems)) sourceOf.emplace(sys, source);
    // Whether colliers can serve a system, until a draw there changes it.
    std::map<int32_t, bool> collierIn;
    auto colliersServe = [&](SystemId systemID) {
        const auto known = collierIn.find(systemID.value());
        if (known != collierIn.end()) return known->second;
        return collierIn[systemID.value()] = CheckSystemForColliers(systemID, colliers);
    };
    static const std::vector<LoadoutRow> kNone;
    static const std::vector<ShipPlace> kNoShips;
    auto of = [](const auto& byClass, ShipClassId cls, const auto& none) -> const auto& {
        const auto it = byClass.find(cls.value());
        return it == byClass.end() ? none : it->second;
    };
    std::vector<HeldRow> magazineRows, rackRows;  // a ship's rows, the buffers kept from ship to ship

    for (; at < run.classes.size() && run.classes[at].RaceID == raceID; ++at) {
        const ClassRow& cls = run.classes[at];
        const auto &magazine = of(run.magazine, cls.ShipClassID, kNone), &racks = of(run.racks, cls.ShipClassID, kNone);
        if (magazine.empty() && racks.empty()) continue;
        const auto& places = of(run.ships, cls.ShipClassID, kNoShips);
        if (places.empty()) continue;
        std::vector<ShipRun> ships;
        ships.reserve(places.size());
        for (const ShipPlace& p : places) {
            ShipRun r;
            r.shipID = p.ShipID;
            r.systemID = p.SystemID;
            r.className = &cls.ClassName;
            ships.push_back(r);
        }
        const bool readNow = !run.allHeld || cls.Collier == 1;
        const std::vector<HeldRow> heldMagazine = readNow ? readHeld(kMagazine, cls.ShipClassID) : std::vector<HeldRow>(),
                                   heldRacks = readNow ? readHeld(kRacks, cls.ShipClassID) : std::vector<HeldRow>();
        size_t magazineAt = 0, racksAt = 0;  // where the class's next ship's rows start
        for (ShipRun& ship : ships) {
            if (readNow) {
                heldBy(heldMagazine, magazineAt, ship.shipID, magazineRows);
                heldBy(heldRacks, racksAt, ship.shipID, rackRows);
            } else {
                heldOf(run.heldMagazine, magazineAt, ship.shipID, magazineRows);
                heldOf(run.heldRacks, racksAt, ship.shipID, rackRows);
            }
            const auto known = sourceOf.find(ship.systemID.value());
            ship.source = known == sourceOf.end() ? -1 : known->second;
            ship.colliers = ship.source <= -1 && cls.Collier != 1 && colliersServe(ship.systemID);
            refill(kMagazine, magazine, magazineRows, ship, colliers, report);
            refill(kRacks, racks, rackRows, ship, colliers, report);
            if (ship.colliers) collierIn.erase(ship.systemID.value());
            if (ship.shortOf) report += ship.who() + ") requires magazine or XO rack replenishment." + kCRLF;
            if (ship.cost <= 0) continue;
            if (ship.source > 0) {
                int32_t yard = ship.source;
                CreateOrdnanceShipyardTask(raceID, yard, ship.who() + ") ", ship.cost,
                                           static_cast<float>(Round(ship.spaces / 500, 1)));
                // A shipyard whose spare capacity this run used up is no source for later ships.
                if (db().scalar("SELECT TempSYCap FROM Shipyards WHERE ShipyardID = ?", {L(yard)}).toDoubleOr(0) <= 0) {
                    const int32_t next = db().scalar(kYardWithCapacity, {L(raceID.value()), ship.systemID}).toLongOr(0);
                    if (sourceOf.count(ship.systemID.value())) sourceOf[ship.systemID.value()] = next > 0 ? next : -1;
                }
            } else {
                planetary = static_cast<float>(planetary + ship.cost);
            }
        }
    }
    if (planetary > 0) {
        int32_t yard = 0;
        CreateOrdnanceShipyardTask(raceID, yard, "Planetary Construction", planetary, 0);
    }

    std::string body;
    if (!report.empty()) {
        body = std::string("The ordnance replenishment report for this month is as follows. Ships listed as requiring ordnance did not"
                           " have access to a planetary population, a shipyard or a collier.") +
               kCRLF + kCRLF + report + kCRLF + kCRLF;
        if (planetary > 0) body += "Total Cost: " + GeneralText(planetary, 7) + " MC" + kCRLF + kCRLF;
    } else {
        body = std::string("No ordnance was built by planetary industry this month.") + kCRLF + kCRLF;
    }
    sendMinisterReport(raceID, "Armaments Minister", "Ordnance Replenishment", body);
}

}  // namespace

void ReplenishMagazines(RaceId raceID) {
    const RunData run = readRun("RaceID = ?", {L(raceID.value())}, false);
    size_t at = 0;
    replenish(raceID, run, at);
}

void ReplenishAllMagazines(const std::function<void(const std::string&)>& progress, const month::Readings* readings) {
    const auto races = rows::select<row::Race>(db(), "WHERE GameID = ? AND TechLevel > -1 ORDER BY RaceID", {game().nGameID});
    if (races.empty()) return;
    const auto roster = readings ? readings->find<economy::ShipRoster>() : nullptr;
    const RunData run = readRun("RaceID IN (SELECT RaceID FROM Race WHERE GameID = ? AND TechLevel > -1)", {game().nGameID}, true,
                                roster && roster->standsFor(db()) ? roster.get() : nullptr);
    size_t at = 0;
    for (const row::Race& race : races) {
        if (progress) progress("\r\n    " + race.RaceTitle);
        // The classes are read by race in the same order as the races.
        while (at < run.classes.size() && run.classes[at].RaceID < race.RaceID) ++at;
        replenish(race.RaceID, run, at);
    }
}

}  // namespace vt::supply

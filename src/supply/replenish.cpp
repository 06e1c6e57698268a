#include "supply/replenish.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/state.h"
#include "supply/colliers.h"
#include "supply/minister.h"
#include "core/shorthand.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;
Recordset snap(const std::string& sql, const Params& p) { return db().openRecordset(sql, p, RecordsetType::Snapshot); }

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

struct LoadoutRow {
    long key = 0, weaponID = 0, number = 0;
    double cost = 0, mgSpace = 0;
    std::string name;
};

struct ShipRun {
    long shipID = 0, systemID = 0;
    std::string shipName, className;
    int32_t source = -1;
    bool colliers = false;
    float cost = 0, spaces = 0;
    bool shortOf = false;
    std::string who() const { return shipName + " (" + className; }
};

std::vector<LoadoutRow> readLoadout(const Stowage& s, long classID) {
    std::vector<LoadoutRow> out;
    for (Recordset rs = snap(std::string("SELECT ") + s.loadoutKey + " AS K, WeaponID, Number, Cost, MgSpace, OrdnanceName FROM " +
                                 s.loadoutTable + " WHERE ShipClassID = ? ORDER BY " + s.loadoutKey,
                             {L(classID)});
         !rs.eof(); rs.moveNext())
        out.push_back({rs["K"].toLongOr(0), rs["WeaponID"].toLongOr(0), rs["Number"].toLongOr(0), rs["Cost"].toDoubleOr(0),
                       rs["MgSpace"].toDoubleOr(0), rs["OrdnanceName"].toTextOr("")});
    return out;
}

void refill(const Stowage& s, const std::vector<LoadoutRow>& loadout, ShipRun& ship, CollierList& colliers, std::string& report) {
    struct Held {
        long id, weaponID, number;
        std::string name;
    };
    std::vector<Held> held;
    for (Recordset rs = snap(std::string("SELECT ") + s.shipKey + " AS K, WeaponID, Number, OrdnanceName FROM " + s.shipTable +
                                 " WHERE ShipID = ? ORDER BY " + s.shipKey,
                             {L(ship.shipID)});
         !rs.eof(); rs.moveNext())
        held.push_back({rs["K"].toLongOr(0), rs["WeaponID"].toLongOr(0), rs["Number"].toLongOr(0), rs["OrdnanceName"].toTextOr("")});
    auto line = [&](long count, const std::string& name, const char* words, const std::string& ending) {
        report += std::to_string(count) + "x " + name + words + ship.who() + ending + kCRLF;
    };
    auto setNumber = [&](long id, long n) {
        db().execute(std::string("UPDATE ") + s.shipTable + " SET Number = ? WHERE " + s.shipKey + " = ?", {n, id});
    };
    auto addRow = [&](const LoadoutRow& l, long n) {
        db().execute(std::string("INSERT INTO ") + s.shipTable + " (ShipID, WeaponID, Number, " + s.copied + ") SELECT ?, WeaponID, ?, " +
                         s.copied + " FROM " + s.loadoutTable + " WHERE " + s.loadoutKey + " = ?",
                     {L(ship.shipID), n, l.key});
    };
    const bool hasSource = ship.source > -1 || ship.colliers;

    if (hasSource) {
        std::set<long> listed;
        for (const LoadoutRow& l : loadout) listed.insert(l.weaponID);
        for (auto it = held.begin(); it != held.end();) {
            if (listed.count(it->weaponID)) {
                ++it;
                continue;
            }
            line(it->number, it->name, s.removed, ") ");
            db().execute(std::string("DELETE FROM ") + s.shipTable + " WHERE " + s.shipKey + " = ?", {it->id});
            it = held.erase(it);
        }
    }
    for (const LoadoutRow& l : loadout) {
        auto row = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.weaponID == l.weaponID; });
        if (row == held.end()) {
            if (ship.source > -1) {
                addRow(l, l.number);
                ship.cost = static_cast<float>(ship.cost + l.cost * l.number);
                ship.spaces = static_cast<float>(ship.spaces + l.mgSpace * l.number * s.newRowSpaces);
                line(l.number, l.name, s.added, ") ");
            } else if (ship.colliers) {
                const long taken = GetMissilesFromColliers(colliers, l.weaponID, l.number, ship.systemID);
                if (taken > 0) {
                    addRow(l, taken);
                    line(taken, l.name, s.added, s.fromCollierNew);
                }
                if (taken < l.number) ship.shortOf = true;
            } else {
                ship.shortOf = true;
            }
            continue;
        }
        if (row->number > l.number) {
            line(row->number - l.number, row->name, s.removed, ") ");
            row->number = l.number;
            setNumber(row->id, row->number);
        }
        if (row->number >= l.number) continue;
        const long needed = l.number - row->number;
        if (ship.source > -1) {
            ship.cost = static_cast<float>(ship.cost + l.cost * needed);
            ship.spaces = static_cast<float>(ship.spaces + l.mgSpace * needed * 2);
            line(needed, row->name, s.added, ") ");
            row->number = l.number;
            setNumber(row->id, row->number);
        } else if (ship.colliers) {
            const long taken = GetMissilesFromColliers(colliers, l.weaponID, needed, ship.systemID);
            if (taken > 0) {
                line(taken, row->name, s.added, s.fromCollierTopUp);
                row->number += taken;
                setNumber(row->id, row->number);
            }
            if (taken < needed) ship.shortOf = true;
        } else {
            ship.shortOf = true;
        }
    }
}

}  // namespace

SourceList CheckAllSysForPop(int32_t raceID, long minPopulation) {
    std::set<long> populated;
    for (Recordset rs = snap("SELECT DISTINCT st.SystemID FROM Planet p JOIN Star st ON st.StarID = p.StarID"
                             " WHERE (p.RaceID = ? AND p.Population >= ?) OR (p.RaceID2 = ? AND p.Population2 >= ?)",
                             {L(raceID), minPopulation, L(raceID), minPopulation});
         !rs.eof(); rs.moveNext())
        populated.insert(rs["SystemID"].toLongOr(0));
    std::map<long, long> yards;
    for (Recordset rs = snap("SELECT SystemID, MIN(ShipyardID) AS Y FROM Shipyards WHERE RaceID = ? AND TempSYCap > 0 GROUP BY SystemID",
                             {L(raceID)});
         !rs.eof(); rs.moveNext())
        yards[rs["SystemID"].toLongOr(0)] = rs["Y"].toLongOr(0);
    SourceList out;
    for (Recordset rs = snap("SELECT SystemID FROM RaceSysSurvey WHERE RaceID = ? ORDER BY SystemID", {L(raceID)}); !rs.eof();
         rs.moveNext()) {
        const long sys = rs["SystemID"].toLongOr(0);
        const auto yard = yards.find(sys);
        out.emplace_back(sys, populated.count(sys) ? 0 : yard != yards.end() ? yard->second : -1);
    }
    return out;
}

int32_t CheckPop(int32_t systemID, const SourceList& sources) {
    for (const auto& [sys, source] : sources)
        if (sys == systemID) return source;
    return -1;  // a system the race does not know offers it nothing
}

void CreateOrdnanceShipyardTask(int32_t raceID, int32_t& shipyardID, const std::string& unitName, float cost, float buildSpaces) {
    if (shipyardID == 0)
        shipyardID = db().scalar("SELECT MIN(ShipyardID) FROM Shipyards WHERE RaceID = ?", {L(raceID)}).toLongOr(0);
    if (shipyardID > 0) {
        db().execute("INSERT INTO ShipyardTask (GameID, RaceID, ShipyardID, TaskTypeID, SystemID, FleetID, ClassID, TotalSpaces, BuildRate,"
                     " UnitName, TaskDescription, ParentTaskID, Cost) VALUES (?, ?, ?, 13, 0, 0, 0, ?, ?, ?, 'Magazine Replenishment', 0, ?)",
                     {L(game().nGameID), L(raceID), L(shipyardID), static_cast<double>(buildSpaces), static_cast<double>(buildSpaces),
                      unitName, static_cast<double>(cost)});
        const long long task = db().lastInsertId();
        db().execute("INSERT INTO ConHistory (RaceID, Turn, Description, Cost, TaskID) VALUES (?, ?, 'Magazine Replenishment', ?, ?)",
                     {L(raceID), L(game().nGameTurn + 1), static_cast<double>(cost), Variant(task)});
        db().execute("UPDATE Shipyards SET TempSYCap = TempSYCap - ? WHERE ShipyardID = ?", {static_cast<double>(buildSpaces), L(shipyardID)});
    }
    db().execute("UPDATE EconomicTurns SET MissileConstruction = MissileConstruction + ? WHERE RaceID = ?",
                 {static_cast<double>(cost), L(raceID)});
}

void ReplenishMagazines(int32_t raceID) {
    std::string report;
    float planetary = 0;
    CollierList colliers;
    GetCollierContents(raceID, colliers);
    SourceList sources = CheckAllSysForPop(raceID, game().nReplenishPopSize);

    struct ClassRow {
        long id;
        std::string name;
        bool collier;
    };
    std::vector<ClassRow> classes;
    for (Recordset rs = snap("SELECT ShipClassID, ClassName, Collier FROM ShipClass WHERE RaceID = ? AND NoReplenishment = 0"
                             " ORDER BY Resupply DESC, ShipClassID",
                             {L(raceID)});
         !rs.eof(); rs.moveNext())
        classes.push_back({rs["ShipClassID"].toLongOr(0), rs["ClassName"].toTextOr(""), rs["Collier"].toLongOr(0) == 1});

    for (const ClassRow& cls : classes) {
        const auto magazine = readLoadout(kMagazine, cls.id), racks = readLoadout(kRacks, cls.id);
        if (magazine.empty() && racks.empty()) continue;
        std::vector<ShipRun> ships;
        for (Recordset rs = snap("SELECT s.ShipID, s.ShipName, f.SystemID FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
                                 " WHERE s.ShipClassID = ? AND s.NoRep = 0 ORDER BY s.ShipID",
                                 {L(cls.id)});
             !rs.eof(); rs.moveNext()) {
            ShipRun r;
            r.shipID = rs["ShipID"].toLongOr(0);
            r.systemID = rs["SystemID"].toLongOr(0);
            r.shipName = rs["ShipName"].toTextOr("");
            r.className = cls.name;
            ships.push_back(r);
        }
        for (ShipRun& ship : ships) {
            ship.source = CheckPop(static_cast<int32_t>(ship.systemID), sources);
            ship.colliers = ship.source <= -1 && !cls.collier && CheckSystemForColliers(static_cast<int32_t>(ship.systemID), colliers);
            refill(kMagazine, magazine, ship, colliers, report);
            refill(kRacks, racks, ship, colliers, report);
            if (ship.shortOf) report += ship.who() + ") requires magazine or XO rack replenishment." + kCRLF;
            if (ship.cost <= 0) continue;
            if (ship.source > 0) {
                int32_t yard = ship.source;
                CreateOrdnanceShipyardTask(raceID, yard, ship.who() + ") ", ship.cost,
                                           static_cast<float>(Round(ship.spaces / 500, 1)));
                // A shipyard whose spare capacity this run used up is no source for later ships.
                if (db().scalar("SELECT TempSYCap FROM Shipyards WHERE ShipyardID = ?", {L(yard)}).toDoubleOr(0) <= 0) {
                    const int32_t next = db().scalar(kYardWithCapacity, {L(raceID), L(ship.systemID)}).toLongOr(0);
                    for (auto& [sys, source] : sources)
                        if (sys == ship.systemID) source = next > 0 ? next : -1;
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

void ReplenishAllMagazines(const std::function<void(const std::string&)>& progress) {
    std::vector<std::pair<int32_t, std::string>> races;
    for (Recordset rs = snap("SELECT RaceID, RaceTitle FROM Race WHERE GameID = ? AND TechLevel > -1 ORDER BY RaceID", {L(game().nGameID)});
         !rs.eof(); rs.moveNext())
        races.emplace_back(rs["RaceID"].toLongOr(0), rs["RaceTitle"].toTextOr(""));
    for (const auto& [race, title] : races) {
        if (progress) progress("\r\n    " + title);
        ReplenishMagazines(race);
    }
}

}  // namespace vt::supply

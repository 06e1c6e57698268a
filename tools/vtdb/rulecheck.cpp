#include "rulecheck.h"

#include <algorithm>
#include <cmath>

#include "core/bodies.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/db/sqltext.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "designs/catalogue.h"
#include "designs/design.h"
#include "designs/records.h"
#include "research/techmodifiers.h"
#include "row/ShipClass.h"
#include "supply/controlsheet.h"

namespace vt::tools {

namespace {

struct Line {
    std::string text;
    VT_COLUMNS(Line, text)
};

void addLines(std::vector<std::string>& out, const std::string& sql) {
    for (const Line& l : rows::query<Line>(dbVeltrane(), sql, {})) out.push_back(l.text);
}

void populations(std::vector<std::string>& out) {
    const std::string forbidden = kNoPopulationPlanetTypes;
    addLines(out,
             "SELECT 'population on planet ' || PlanetID || ' of type ' || Type || ', which cannot hold one' AS text FROM Planet"
             " WHERE Type IN " + forbidden + " AND ((RaceID <> 0 AND Population > 0) OR (RaceID2 <> 0 AND Population2 > 0))"
             " ORDER BY PlanetID");
    // IU above half a population's PU are not a fault: Modify Planet and IU bought stop there, but
    // a population that shrinks (a growth rate below 0, a lower maximum) keeps its IU, and the
    // month counts them only up to half its PU.
}

// A complex's spare capacity falls below 0 when its tasks overcommit it (the referee may raise a
// rate past it, and the month then tells the race of the problem): that is the game's, not a fault.
void shipyards(std::vector<std::string>& out) {
    addLines(out,
             "SELECT 'shipyard complex ' || y.ShipyardID || ' is in no system' AS text FROM Shipyards y WHERE y.SystemID = 0"
             " OR NOT EXISTS (SELECT 1 FROM Fleet f WHERE f.FleetID = y.ComplexFleetID AND f.SystemID = y.SystemID)"
             " ORDER BY y.ShipyardID");
}

// A freight task counts down to 1 and completes; one below 0 has outlived a month that should
// have delivered it.
void freightDurations(std::vector<std::string>& out) {
    addLines(out,
             "SELECT 'freight task ' || CFNTaskID || ' (' || coalesce(Description, '') || ') stands at Duration ' || printf('%g', Duration) ||"
             " ', below 0' AS text FROM CFNTasks WHERE Duration < 0 ORDER BY CFNTaskID");
}

bool differs(double stored, double computed) { return std::fabs(stored - computed) > 0.005 * std::max(1.0, std::fabs(computed)); }

// A figure outside what its design gives, anywhere from `low` to `high`.
void judgeFigure(std::vector<std::string>& out, const std::string& what, double stored, double low, double high) {
    if (low > high) std::swap(low, high);
    if ((stored >= low || !differs(stored, low)) && (stored <= high || !differs(stored, high))) return;
    out.push_back(what + " " + GeneralText(stored, 7) + " where its design gives " + GeneralText(low, 7) +
                  (differs(high, low) ? " to " + GeneralText(high, 7) : std::string()));
}

void classFigures(std::vector<std::string>& out) {
    const TechCatalogue cat = TechCatalogue::load();
    // A class keeps the figures of the prices it was made by: the referee may have changed the
    // tech modifiers since, which reaches designs saved from then on. So the figures the prices
    // move are judged against every price the tech modifiers window may store. At the dearest, up
    // to what the columns hold, a design's sums stay at the largest single (designs/stats.cpp):
    // such a figure is in effect judged from below only, and what no price moves stays exact.
    const ModifierPrices cheapest = research::modifierPricesAtEnd(modifierPrices(), false);
    const ModifierPrices dearest = research::modifierPricesAtEnd(modifierPrices(), true);
    // A prefabricated part class stands for another class's parts: Add Prefab gives it the hull,
    // cost and level of that class and no ship's figures, so its design gives it none.
    for (const row::ShipClass& k : rows::select<row::ShipClass>(dbVeltrane(), "WHERE PrefabID = 0 ORDER BY ShipClassID", {})) {
        std::optional<WorkingDesign> d = loadDesign(k.DesignID, cat);
        if (!d) continue;  // a class without its design is an orphan row, reported as such
        std::optional<DesignContext> c = designContext(cat, *d);
        if (!c) continue;
        // The maintenance is the design's at the rate its type had when the class was made: the
        // referee may have changed the rate since, and that reaches new designs only. So the
        // stored figure is judged against every rate the maintenance settings allow.
        DesignContext lowest = *c, highest = *c;
        lowest.prices = cheapest;
        lowest.type.Maintenance = 0.01;
        highest.prices = dearest;
        highest.type.Maintenance = 1.0;
        const row::ShipClass f = designClassFigures(*d, *c), lo = designClassFigures(*d, lowest), hi = designClassFigures(*d, highest);
        const std::string name = "class " + std::to_string(k.ShipClassID.value()) + " (" + k.ClassName + ")";
        // What the design fixes, whichever way the class was made (wizard, Create Class,
        // automatic design, campaign).
        auto figure = [&](const char* column, auto member) {
            auto at = [&](const row::ShipClass& r) { return static_cast<double>(r.*member); };
            const double now = at(f);
            judgeFigure(out, name + " has " + column, at(k), std::min({now, at(lo), at(hi)}), std::max({now, at(lo), at(hi)}));
        };
        using C = row::ShipClass;
        figure("HullSpaces", &C::HullSpaces);
        figure("TL", &C::TL);
        figure("Speed", &C::Speed);
        figure("Cost", &C::Cost);
        figure("AvailableQuarters", &C::AvailableQuarters);
        figure("AvailableHolds", &C::AvailableHolds);
        figure("TurnMode", &C::TurnMode);
        judgeFigure(out, name + " has magazines", k.MagazineCapacity + k.MagazineCapacitySF, f.MagazineCapacity, f.MagazineCapacity);
        judgeFigure(out, name + " has MaintenanceCost", k.MaintenanceCost, lo.MaintenanceCost, hi.MaintenanceCost);
        if (k.Cost <= 0) out.push_back(name + " has no cost");
    }
}

// A group's ships sail with their fleet: a group elsewhere is drawn where no ship of it is.
void mapGroupPlaces(std::vector<std::string>& out) {
    addLines(out,
             "SELECT 'map group ' || g.MapGroupID || ' (' || coalesce(g.MapGroupName, '') || ') is in system ' || g.SystemID ||"
             " ' while its fleet ' || f.FleetID || ' is in system ' || f.SystemID AS text FROM MapGroup g JOIN Fleet f"
             " ON f.FleetID = g.FleetID WHERE g.SystemID <> f.SystemID ORDER BY g.MapGroupID");
}

struct ShipSheet {
    ShipId ShipID;
    std::string ShipName, CurrentControl, DesignCode;
    bool damaged{};
    int64_t foreignDamage{};
    VT_COLUMNS(ShipSheet, ShipID, ShipName, CurrentControl, DesignCode, damaged, foreignDamage)
};

// A ship's control sheet is its class's design's: its class's DesignCode, which a ship is given when
// it is made or repaired whole and which damage outside the component order leaves as it was, or
// what its damage records make of that design's systems once a rebuild has written it. A rebuild
// with no damage need not give the DesignCode: a hull that cannot move turns at mode 0. A ship
// without a sheet is sound: the referee's Save Ship stores the Current box as he left it, empty
// too, and New Ship gives none when its class row is missing.
void shipSheets(std::vector<std::string>& out) {
    for (const ShipSheet& s : rows::query<ShipSheet>(
             dbVeltrane(),
             "SELECT s.ShipID, COALESCE(s.ShipName, '') AS ShipName, COALESCE(s.CurrentControl, '') AS CurrentControl,"
             " COALESCE(c.DesignCode, '') AS DesignCode,"
             " EXISTS (SELECT 1 FROM DamagedDesignComp d WHERE d.ShipID = s.ShipID)"
             "   OR EXISTS (SELECT 1 FROM DamagedComponent d WHERE d.ShipID = s.ShipID) AS damaged,"
             " (SELECT COUNT(*) FROM DamagedDesignComp d JOIN DesignCompOrder o ON o.DesignCompOrderID = d.DesignCompOrderID"
             "   WHERE d.ShipID = s.ShipID AND o.ShipDesignID <> c.DesignID) AS foreignDamage"
             " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
             " WHERE s.Destroyed = 0 AND EXISTS (SELECT 1 FROM ShipDesign g WHERE g.ShipDesignID = c.DesignID)"
             " ORDER BY s.ShipID",
             {})) {
        const std::string name = "ship " + std::to_string(s.ShipID.value()) + " (" + s.ShipName + ")";
        if (s.foreignDamage > 0) out.push_back(name + " has damage records of systems its class's design does not hold");
        if (s.DesignCode.empty()) continue;  // a class without a sheet gives its ships none to compare
        if (s.CurrentControl == s.DesignCode) continue;
        const std::string rebuilt = supply::controlSheetFromDamage(s.ShipID);
        const std::string& expected = s.damaged ? rebuilt : s.DesignCode;
        if (s.CurrentControl.empty()) continue;
        if (s.CurrentControl != rebuilt)
            out.push_back(name + " has control sheet \"" + s.CurrentControl + "\" where its class's design gives \"" + expected +
                          "\"");
    }
}

// The month's turn report states the trade the month's end booked, as the month's chart figures
// keep it (the ledger while they have none). The ledger itself may move on since: an
// amalgamation carries the giving race's month on in the receiving race's ledger, and the
// reports keep what each race earned.
void reportTrade(std::vector<std::string>& out) {
    addLines(out,
             "SELECT 'turn report of race ' || t.RaceID || ' for turn ' || t.GameTurn || ' gives trade '"
             " || printf('%.2f', COALESCE(t.Trade, 0)) || ' where the month booked ' || printf('%.2f', COALESCE(h.Trade, e.Trade)) AS text"
             " FROM ReportTurn t JOIN EconomicTurns e ON e.RaceID = t.RaceID JOIN Race r ON r.RaceID = t.RaceID"
             " JOIN Game g ON g.GameID = r.GameID"
             " LEFT JOIN HistoricalData h ON h.RaceID = t.RaceID AND h.GameTurn = t.GameTurn"
             " WHERE t.GameTurn = g.GameTurn AND r.\"Default\" = 0"
             " AND ABS(COALESCE(t.Trade, 0) - COALESCE(h.Trade, e.Trade)) >= 0.005 ORDER BY t.RaceID");
}

// A link is stored at both ends; each end keeps the type it was rolled with (the link is rated
// at its weaker end), so only a one-sided link is wrong.
void warpLinks(std::vector<std::string>& out) {
    addLines(out,
             "SELECT 'warp point ' || a.WarpPointID || ' of system ' || a.SystemID || ' links to warp point ' || a.WPLink"
             " || ', which links ' || CASE WHEN b.WarpPointID IS NULL THEN 'nowhere, being gone' ELSE 'to ' || b.WPLink END AS text"
             " FROM WarpPoint a LEFT JOIN WarpPoint b ON b.WarpPointID = a.WPLink"
             " WHERE a.WPLink > 0 AND (b.WarpPointID IS NULL OR b.WPLink <> a.WarpPointID) ORDER BY a.WarpPointID");
}

// The row a line names: its key columns and values, else its place in the table.
std::string rowNaming(const TableInfo& t) {
    std::string key;
    for (const ColumnInfo& c : t.columns)
        if (c.primaryKey) key += std::string(key.empty() ? "" : " || ', ' || ") + "'" + c.name + " ' || " + quoteIdent(c.name);
    return key.empty() ? std::string("'row ' || rowid") : key;
}

// No column holds an infinity (SQLite keeps a result that is no number as NULL, which a NOT NULL
// column refuses): one pass over each table with figures, naming each such figure and its row.
void unheldFigures(std::vector<std::string>& out) {
    Database& db = dbVeltrane();
    db.loadTableInfos();
    for (const std::string& name : db.tableNames()) {
        if (name.rfind("sqlite_", 0) == 0) continue;
        const TableInfo& t = db.tableInfo(name);
        std::vector<std::string> reals;
        for (const ColumnInfo& c : t.columns)
            if (c.kind == ColumnKind::Real) reals.push_back(c.name);
        if (reals.empty()) continue;
        std::string cols, any;
        for (const std::string& c : reals) {
            cols += ", " + quoteIdent(c);
            any += std::string(any.empty() ? "" : " OR ") + "abs(" + quoteIdent(c) + ") > 1.7976931348623157e308";
        }
        Recordset r = db.openRecordset("SELECT " + rowNaming(t) + " AS vt_row" + cols + " FROM " + quoteIdent(name) + " WHERE " + any,
                                       {}, RecordsetType::Snapshot);
        for (; !r.eof(); r.moveNext())
            for (size_t i = 0; i < reals.size(); ++i) {
                const double v = r.field(static_cast<int>(i) + 1).toDoubleOr(0);
                if (std::isfinite(v)) continue;
                out.push_back("figure " + name + "." + reals[i] + " of " + r.field(0).toText() + " is " +
                              (v < 0 ? "minus infinity" : "infinity") + ", not a finite number");
            }
    }
}

// Costs and prices the rules charge: one below 0 would pay its race instead.
struct Charged {
    const char* table;
    const char* column;
    const char* harm;
};
constexpr Charged kCharged[] = {
    {"ShipClass", "Cost", "building a ship of the class would pay its race"},
    {"ShipClass", "MaintenanceCost", "each ship of the class would pay its race maintenance"},
    {"Fleet", "OBMaint", "the fleet's onboard maintenance would pay its race"},
    {"ShipyardTask", "Cost", "the task would pay its race and its system's supply"},
    {"PCF", "Cost", "each garrison of the type would pay its race upkeep"},
    {"HullType", "HullCost", "a design of the hull would cost less than nothing"},
    {"TechSystem", "Cost", "a design with the system would cost less than nothing"},
    {"Ordnance", "Cost", "building the ordnance would pay its race"},
    {"TechSystemModifiers", "AMCost", "a design with the system would cost less than nothing"},
    {"TechSystemModifiers", "AM2Cost", "a design with the system would cost less than nothing"},
    {"TechSystemModifiers", "AM3Cost", "a design with the system would cost less than nothing"},
    {"TechSystemModifiers", "ACCost", "a design with the system would cost less than nothing"},
};

void negativeCosts(std::vector<std::string>& out) {
    Database& db = dbVeltrane();
    for (const Charged& c : kCharged) {
        if (!db.hasTable(c.table) || !db.tableInfo(c.table).find(c.column)) continue;
        const std::string col = quoteIdent(c.column);
        std::string harm = c.harm;
        for (size_t at = harm.find('\''); at != std::string::npos; at = harm.find('\'', at + 2)) harm.insert(at, 1, '\'');
        addLines(out, "SELECT 'cost " + std::string(c.table) + "." + c.column + " of ' || " + rowNaming(db.tableInfo(c.table)) +
                          " || ' is ' || printf('%g', " + col + ") || ', below 0: " + harm + "' AS text FROM " + quoteIdent(c.table) +
                          " WHERE " + col + " < 0 ORDER BY rowid");
    }
}

}  // namespace

std::vector<std::string> ruleProblems() {
    std::vector<std::string> out;
    populations(out);
    shipyards(out);
    freightDurations(out);
    classFigures(out);
    mapGroupPlaces(out);
    shipSheets(out);
    reportTrade(out);
    warpLinks(out);
    unheldFigures(out);
    negativeCosts(out);
    return out;
}

}  // namespace vt::tools

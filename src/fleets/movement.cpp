#include "fleets/movement.h"

#include <algorithm>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/owners.h"
#include "core/textlog.h"
#include "row/Fleet.h"
#include "row/FleetMove.h"
#include "row/MoveImpulses.h"
#include "row/RaceSysSurvey.h"
#include "core/shorthand.h"
#include "fleets/fleetchoices.h"

namespace vt::fleets {

namespace {

using vt::shorthand::kCrLf;

// A list line selected AS text and AS id.
struct MoveListLine {
    std::string text;
    int32_t id{};
    VT_COLUMNS(MoveListLine, text, id)
};

std::vector<ListEntry> listOf(const std::string& sql, const Params& p) {
    std::vector<ListEntry> out;
    for (const MoveListLine& l : rows::query<MoveListLine>(dbVeltrane(), sql, p)) out.push_back({l.text, l.id});
    return out;
}

FleetOrders readOrders(const row::Fleet& f) {
    FleetOrders o;
    o.FleetID = f.FleetID;
    o.RaceID = f.RaceID;
    o.SystemID = f.SystemID;
    o.HigherFleetID = f.HigherFleetID;
    o.FleetName = f.FleetName;
    o.Speed = f.Speed;
    o.ShowFleet = f.ShowFleet;
    o.Patrol = f.Patrol;
    o.ArrivalMessage = f.ArrivalMessage;
    o.AutoSurveyWP = f.AutoSurveyWP;
    o.AutoSurveyHab = f.AutoSurveyHab;
    o.AutoSurveyNonHab = f.AutoSurveyNonHab;
    o.AutoSurveyAst = f.AutoSurveyAst;
    return o;
}

// Deletes the fleet's path and writes `path` as rows 1..n.
void replacePath(Database& db, FleetId fleetID, const std::vector<SystemId>& path) {
    db.execute("DELETE FROM FleetMove WHERE FleetID = ?", {fleetID});
    int order = 0;
    for (SystemId systemID : path) {
        row::FleetMove m;
        m.FleetID = fleetID;
        m.MoveOrder = ++order;
        m.SystemID = systemID;
        rows::insert(db, m);
    }
}

}  // namespace

std::optional<FleetOrders> readFleetOrders(FleetId fleetID) {
    return trap("readFleetOrders", [&]() -> std::optional<FleetOrders> {
        const auto f = rows::find<row::Fleet>(dbVeltrane(), fleetID);
        if (!f) return std::nullopt;
        return readOrders(*f);
    });
}

std::string moveLinePrefix() {
    return "Turn " + NumberText(currentGameTurn()) + "  Impulse " + NumberText(currentGameImpulse()) + ":  ";
}

void UpdateFleetMove(FleetId fleet, RaceId race, SystemId system, bool plotted) {
    trap("UpdateFleetMove", [&] {
        dbVeltrane().execute(
            "INSERT INTO TextLogEntry (Kind, OwnerID, Entry) SELECT ?6, ?5, ?1 || coalesce(Name, '') || ?2 FROM RaceSysSurvey "
            "WHERE RaceID = ?3 AND SystemID = ?4 AND EXISTS (SELECT 1 FROM Fleet WHERE FleetID = ?5)",
            {moveLinePrefix(), std::string(plotted ? "  (Plotted)" : "  (Manual Change)") + kCrLf, race, system, fleet,
             static_cast<int>(TextLog::FleetHistory)});
    });
}

bool CheckForSubordinates(FleetId upper, FleetId sought) {
    if (upper == sought) return true;
    return trap("CheckForSubordinates", [&] {
        // UNION drops a fleet met a second time, so a loop in the chain ends the search.
        return dbVeltrane()
                   .scalar("WITH RECURSIVE below(id) AS (SELECT ?1 UNION SELECT f.FleetID FROM Fleet f JOIN below ON f.HigherFleetID = below.id) "
                           "SELECT count(*) FROM below WHERE id = ?2",
                           {upper, sought})
                   .toLongOr(0) > 0;
    });
}

std::vector<ListEntry> movableFleetEntries(const RaceAccess& access, RaceId raceID) {
    return trap("PopulateFleetList", [&] {
        access.require(raceID);
        return listOf("SELECT FleetName AS text, FleetID AS id FROM Fleet WHERE RaceID = ? AND ShowFleet NOT IN (0, 4, 6) ORDER BY FleetName COLLATE NATURALSORT, FleetID",
                      {raceID});
    });
}

std::vector<PathLine> plottedPath(FleetId fleetID, RaceId raceID, SystemId* lastMoveSystem) {
    return trap("PopulateMoves", [&] {
        std::vector<PathLine> out;
        SystemId last;
        for (const auto& [m, r] : rows::join<row::FleetMove, row::RaceSysSurvey>(
                 dbVeltrane(),
                 "FleetMove LEFT JOIN RaceSysSurvey ON RaceSysSurvey.RaceID = ? AND RaceSysSurvey.SystemID = FleetMove.SystemID"
                 " WHERE FleetMove.FleetID = ? ORDER BY FleetMove.MoveOrder",
                 {raceID, fleetID})) {
            const SystemId sys = m.SystemID;
            if (sys.value() <= 0) {
                out.push_back({kPauseLine, SystemId()});
                continue;
            }
            // A step the race has no record of stays in the path, so a later save keeps it.
            out.push_back({r.SystemID ? r.Name : std::string(kUnknownSystemLine), sys});
            last = sys;
        }
        if (lastMoveSystem) *lastMoveSystem = last;
        return out;
    });
}

RaceId fleetRace(FleetId fleetID) { return raceOf(fleetID); }

std::optional<FleetMoveView> loadFleetMove(const RaceAccess& access, FleetId fleetID, RaceId raceID) {
    return trap("cboFleets", [&]() -> std::optional<FleetMoveView> {
        access.require(raceID, kNotAuthorisedFleets);
        const auto found = rows::join<row::Fleet, row::RaceSysSurvey>(
            dbVeltrane(),
            "Fleet JOIN System ON System.SystemID = Fleet.SystemID"
            " JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = Fleet.SystemID AND RaceSysSurvey.RaceID = ?2 WHERE Fleet.FleetID = ?1"
            " LIMIT 1",
            {fleetID, raceID});
        if (found.empty()) return std::nullopt;
        FleetMoveView v;
        v.orders = readOrders(std::get<0>(found.front()));
        v.location = std::get<1>(found.front()).Name;
        v.path = plottedPath(fleetID, raceID, &v.lastMoveSystem);
        return v;
    });
}

std::vector<ListEntry> adjacentSystems(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    return trap("PopulateAdjacentSystems", [&] {
        access.require(raceID);
        return listOf(
            "SELECT r.Name AS text, w.SystemID AS id FROM WarpPoint here JOIN WarpPoint w ON w.WPLink = here.WarpPointID "
            "JOIN RaceWPSurvey k ON k.WarpPointID = w.WarpPointID AND k.RaceID = ?1 AND k.Explored = 1 "
            "JOIN RaceSysSurvey r ON r.RaceID = ?1 AND r.SystemID = w.SystemID "
            "WHERE here.SystemID = ?2 AND here.WarpPointID > 0 ORDER BY r.Name COLLATE NATURALSORT, w.SystemID, w.WarpPointID",
            {raceID, systemID});
    });
}

SystemId pathEnd(const std::vector<PathLine>& path, SystemId startSystemID) {
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (it->systemID.value() > 0) return it->systemID;
    return startSystemID;
}

NumberField speedField() {
    // In key order: the first row is the slowest.
    const auto moves = rules<row::MoveImpulses>();
    NumberField f{"Speed", 0, 0, true};
    if (moves->size()) f.low = moves->rows().front().Speed, f.high = moves->rows().back().Speed;
    return f;
}

MoveRefusal moveRefusal(const MoveOrders& o) {
    if (o.fleetID.value() <= 0) return {MoveSave::NoFleet, kSelectFleet};
    if (o.patrol && !o.path.empty() && o.path.back() != o.startSystemID) return {MoveSave::BadPatrol, kPatrolMustReturn};
    std::string why;
    const auto typed = readNumberBox(o.speedText, speedField(), &why);
    if (!typed) return {MoveSave::BadSpeed, why};
    const double speed = *typed;
    // A speed the movement table has no row for would never move the fleet.
    const auto moves = rules<row::MoveImpulses>();
    if (std::none_of(moves->begin(), moves->end(), [&](const row::MoveImpulses& m) { return m.Speed == speed; }))
        return {MoveSave::BadSpeed, "The movement table has no row for a speed of " + NumberText(speed) + ". " + rangeMessage(speedField())};
    if (!readFleetOrders(o.fleetID)) return {MoveSave::NoFleet, kSelectFleet};
    return {};
}

NamedRows SaveFleetMoves::rows() const {
    NamedRows r = NamedRows().subject(orders.fleetID);
    fleetPlace(r, orders.fleetID, orders.startSystemID);
    for (SystemId stop : orders.path) fleetPlace(r, orders.fleetID, stop);
    return r;
}

CommandRefusal SaveFleetMoves::check() const {
    MoveRefusal r = moveRefusal(orders);
    if (r.kind == MoveSave::Saved) return std::nullopt;
    return r.text;
}

void SaveFleetMoves::apply() {
    const MoveOrders& o = orders;
    Database& db = dbVeltrane();
    const double speed = readNumberBox(o.speedText, speedField()).value_or(0);
    const auto fleet = readFleetOrders(o.fleetID);
    row::Fleet moved = rows::get<row::Fleet>(db, o.fleetID);
    moved.Patrol = o.patrol;
    moved.ArrivalMessage = o.arrival;
    moved.Speed = speed;
    moved.AutoSurveyWP = o.wp;
    moved.AutoSurveyHab = o.hab;
    moved.AutoSurveyNonHab = o.nonHab;
    moved.AutoSurveyAst = o.ast;
    rows::update(db, moved, &row::Fleet::Patrol, &row::Fleet::ArrivalMessage, &row::Fleet::Speed, &row::Fleet::AutoSurveyWP,
                 &row::Fleet::AutoSurveyHab, &row::Fleet::AutoSurveyNonHab, &row::Fleet::AutoSurveyAst);
    if (o.subFleets) {
        const SystemId sys = fleet->SystemID;
        const auto first = rows::select<row::Fleet>(db, "WHERE HigherFleetID = ? AND SystemID = ? AND FleetID <> ? ORDER BY FleetID",
                                                    {o.fleetID, sys, o.fleetID});
        for (const row::Fleet& subFleet : first) {
            const FleetId sub = subFleet.FleetID;
            db.execute("UPDATE Fleet SET Patrol = ?, ArrivalMessage = ?, Speed = CASE WHEN ? THEN ? ELSE Speed END WHERE FleetID = ?",
                       {o.patrol ? 1 : 0, o.arrival ? 1 : 0, o.setSubSpeed, speed, sub});
            replacePath(db, sub, o.path);
            for (const row::Fleet& lower : rows::select<row::Fleet>(
                     db, "WHERE HigherFleetID = ? AND SystemID = ? AND FleetID <> ? AND FleetID <> ? ORDER BY FleetID",
                     {sub, sys, o.fleetID, sub})) {
                const FleetId low = lower.FleetID;
                db.execute("UPDATE Fleet SET Patrol = ?, Speed = CASE WHEN ? THEN ? ELSE Speed END WHERE FleetID = ?",
                           {o.patrol ? 1 : 0, o.setSubSpeed, speed, low});
                replacePath(db, low, o.path);
            }
        }
    }
    replacePath(db, o.fleetID, o.path);
    // Stored all the same (the ship may leave the fleet before the impulse), but said now.
    if (!o.path.empty()) {
        const std::string ship = stalledShipName(o.fleetID);
        if (!ship.empty()) note = stalledFleetText(fleet->FleetName, ship);
    }
}

std::string stalledShipName(FleetId fleetID) {
    return dbVeltrane()
        .scalar(std::string("SELECT (") + kStalledShipSql + " ORDER BY s.ShipID LIMIT 1) FROM Fleet f WHERE f.FleetID = ?", {fleetID})
        .toTextOr("");
}

std::string stalledFleetText(const std::string& fleetName, const std::string& shipName) {
    return fleetName + " cannot move: the " + shipName + " has speed 0 and holds the fleet. Move it to another fleet, or the fleet stays where it is.";
}

bool hasPlottedMoves(FleetId fleetID) {
    return dbVeltrane().scalar("SELECT count(*) FROM FleetMove WHERE FleetID = ?", {fleetID}).toLongOr(0) > 0;
}

CommandRefusal SetSystemDefence::check() const {
    if (dbVeltrane().scalar("SELECT count(*) FROM Fleet WHERE FleetID = ?", {fleetID}).toLongOr(0) == 0)
        return std::string(kNoFleetForSysDefence);
    return std::nullopt;
}

void SetSystemDefence::apply() {
    Database& db = dbVeltrane();
    db.execute("DELETE FROM FleetMove WHERE FleetID = ?", {fleetID});
    db.execute("UPDATE Fleet SET ShowFleet = ? WHERE FleetID = ?", {kShowSystemDefence, fleetID});
}

}  // namespace vt::fleets

#include "fleets/movement.h"

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/textlog.h"
#include "row/Fleet.h"
#include "row/FleetMove.h"
#include "row/RaceSysSurvey.h"
#include "core/shorthand.h"

namespace vt::fleets {

namespace {

using vt::shorthand::kCrLf;

std::vector<ListEntry> listOf(const std::string& sql, const Params& p) {
    std::vector<ListEntry> out;
    auto rs = dbVeltrane().openRecordset(sql, p, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) out.push_back({rs.field(0).toTextOr(""), static_cast<long>(rs.field(1).toLongLong())});
    return out;
}

FleetOrders readOrders(const row::Fleet& f) {
    FleetOrders o;
    o.FleetID = f.FleetID.value();
    o.RaceID = f.RaceID.value();
    o.SystemID = f.SystemID.value();
    o.HigherFleetID = f.HigherFleetID.value();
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
void replacePath(Database& db, long fleetID, const std::vector<long>& path) {
    db.execute("DELETE FROM FleetMove WHERE FleetID = ?", {fleetID});
    int order = 0;
    for (long systemID : path) db.execute("INSERT INTO FleetMove (FleetID, MoveOrder, SystemID) VALUES (?, ?, ?)", {fleetID, ++order, systemID});
}

}  // namespace

std::optional<FleetOrders> readFleetOrders(long fleetID) {
    return trap("readFleetOrders", [&]() -> std::optional<FleetOrders> {
        const auto f = rows::find<row::Fleet>(dbVeltrane(), FleetId(fleetID));
        if (!f) return std::nullopt;
        return readOrders(*f);
    });
}

std::string moveLinePrefix() {
    return "Turn " + NumberText(game().nGameTurn) + "  Impulse " + NumberText(game().nGameImpulse) + ":  ";
}

void UpdateFleetMove(int32_t FleetID, int32_t RaceID, int32_t SystemID, bool plotted) {
    trap("UpdateFleetMove", [&] {
        dbVeltrane().execute(
            "INSERT INTO TextLogEntry (Kind, OwnerID, Entry) SELECT ?6, ?5, ?1 || coalesce(Name, '') || ?2 FROM RaceSysSurvey "
            "WHERE RaceID = ?3 AND SystemID = ?4 AND EXISTS (SELECT 1 FROM Fleet WHERE FleetID = ?5)",
            {moveLinePrefix(), std::string(plotted ? "  (Plotted)" : "  (Manual Change)") + kCrLf, static_cast<long>(RaceID),
             static_cast<long>(SystemID), static_cast<long>(FleetID), static_cast<long>(TextLog::FleetHistory)});
    });
}

bool CheckForSubordinates(int32_t upper, int32_t sought) {
    if (upper == sought) return true;
    return trap("CheckForSubordinates", [&] {
        // UNION drops a fleet met a second time, so a loop in the chain ends the search.
        return dbVeltrane()
                   .scalar("WITH RECURSIVE below(id) AS (SELECT ?1 UNION SELECT f.FleetID FROM Fleet f JOIN below ON f.HigherFleetID = below.id) "
                           "SELECT count(*) FROM below WHERE id = ?2",
                           {static_cast<long>(upper), static_cast<long>(sought)})
                   .toLongOr(0) > 0;
    });
}

std::vector<ListEntry> movableFleetEntries(long raceID) {
    return trap("PopulateFleetList", [&] {
        return listOf("SELECT FleetName, FleetID FROM Fleet WHERE RaceID = ? AND ShowFleet NOT IN (0, 4, 6) ORDER BY FleetName COLLATE NATURALSORT, FleetID",
                      {raceID});
    });
}

std::vector<PathLine> plottedPath(long fleetID, long raceID, long* lastMoveSystem) {
    return trap("PopulateMoves", [&] {
        std::vector<PathLine> out;
        long last = 0;
        for (const auto& [m, r] : rows::join<row::FleetMove, row::RaceSysSurvey>(
                 dbVeltrane(),
                 "FleetMove LEFT JOIN RaceSysSurvey ON RaceSysSurvey.RaceID = ? AND RaceSysSurvey.SystemID = FleetMove.SystemID"
                 " WHERE FleetMove.FleetID = ? ORDER BY FleetMove.MoveOrder",
                 {raceID, fleetID})) {
            const long sys = m.SystemID.value();
            if (sys <= 0) {
                out.push_back({kPauseLine, 0});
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

std::optional<FleetMoveView> loadFleetMove(long fleetID, long raceID) {
    return trap("cboFleets", [&]() -> std::optional<FleetMoveView> {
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

std::vector<ListEntry> adjacentSystems(long raceID, long systemID) {
    return trap("PopulateAdjacentSystems", [&] {
        return listOf(
            "SELECT r.Name, w.SystemID FROM WarpPoint here JOIN WarpPoint w ON w.WPLink = here.WarpPointID "
            "JOIN RaceWPSurvey k ON k.WarpPointID = w.WarpPointID AND k.RaceID = ?1 AND k.Explored = 1 "
            "JOIN RaceSysSurvey r ON r.RaceID = ?1 AND r.SystemID = w.SystemID "
            "WHERE here.SystemID = ?2 AND here.WarpPointID > 0 ORDER BY r.Name COLLATE NATURALSORT, w.SystemID, w.WarpPointID",
            {raceID, systemID});
    });
}

long pathEnd(const std::vector<PathLine>& path, long startSystemID) {
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (it->systemID > 0) return it->systemID;
    return startSystemID;
}

MoveSave saveFleetMoves(const MoveOrders& o) {
    return trap("cmdSave", [&] {
        if (o.fleetID <= 0) {
            dialogs().message(kSelectFleet);
            return MoveSave::NoFleet;
        }
        if (o.patrol && !o.path.empty() && o.path.back() != o.startSystemID) {
            dialogs().message(kPatrolMustReturn);
            return MoveSave::BadPatrol;
        }
        Database& db = dbVeltrane();
        double speed = 0;
        if (!ReadLeadingNumber(o.speedText, speed)) {
            dialogs().message(kSpeedNotNumber);
            return MoveSave::BadSpeed;
        }
        // A speed the movement table has no row for would never move the fleet.
        if (db.scalar("SELECT count(*) FROM MoveImpulses WHERE Speed = ?", {speed}).toLongOr(0) == 0) {
            const std::string lo = db.scalar("SELECT min(Speed) FROM MoveImpulses").toTextOr("0");
            const std::string hi = db.scalar("SELECT max(Speed) FROM MoveImpulses").toTextOr("0");
            dialogs().message("The movement table has no row for a speed of " + NumberText(speed) + ". Please enter a whole speed from " + lo +
                              " to " + hi);
            return MoveSave::BadSpeed;
        }
        const auto fleet = readFleetOrders(o.fleetID);
        if (!fleet) {
            dialogs().message(kSelectFleet);
            return MoveSave::NoFleet;
        }
        db.execute("UPDATE Fleet SET Patrol = ?, ArrivalMessage = ?, Speed = ?, AutoSurveyWP = ?, AutoSurveyHab = ?, AutoSurveyNonHab = ?, "
                   "AutoSurveyAst = ? WHERE FleetID = ?",
                   {o.patrol ? 1 : 0, o.arrival ? 1 : 0, speed, o.wp ? 1 : 0, o.hab ? 1 : 0, o.nonHab ? 1 : 0, o.ast ? 1 : 0, o.fleetID});
        if (o.subFleets) {
            const long sys = fleet->SystemID;
            auto firstLevel = db.openRecordset("SELECT FleetID FROM Fleet WHERE HigherFleetID = ? AND SystemID = ? AND FleetID <> ? ORDER BY FleetID",
                                               {o.fleetID, sys, o.fleetID}, RecordsetType::Snapshot);
            std::vector<long> first;
            for (; !firstLevel.eof(); firstLevel.moveNext()) first.push_back(firstLevel.field(0).toLongOr(0));
            for (long sub : first) {
                db.execute("UPDATE Fleet SET Patrol = ?, ArrivalMessage = ?, Speed = CASE WHEN ? THEN ? ELSE Speed END WHERE FleetID = ?",
                           {o.patrol ? 1 : 0, o.arrival ? 1 : 0, o.setSubSpeed, speed, sub});
                replacePath(db, sub, o.path);
                auto second = db.openRecordset("SELECT FleetID FROM Fleet WHERE HigherFleetID = ? AND SystemID = ? AND FleetID <> ? AND FleetID <> ? ORDER BY FleetID",
                                               {sub, sys, o.fleetID, sub}, RecordsetType::Snapshot);
                for (; !second.eof(); second.moveNext()) {
                    const long low = second.field(0).toLongOr(0);
                    db.execute("UPDATE Fleet SET Patrol = ?, Speed = CASE WHEN ? THEN ? ELSE Speed END WHERE FleetID = ?",
                               {o.patrol ? 1 : 0, o.setSubSpeed, speed, low});
                    replacePath(db, low, o.path);
                }
            }
        }
        replacePath(db, o.fleetID, o.path);
        return MoveSave::Saved;
    });
}

bool setSystemDefence(long fleetID) {
    return trap("cmdSysDefence_Click", [&] {
        Database& db = dbVeltrane();
        if (db.scalar("SELECT count(*) FROM Fleet WHERE FleetID = ?", {fleetID}).toLongOr(0) == 0) {
            dialogs().message(kNoFleetForSysDefence);
            return false;
        }
        if (db.scalar("SELECT count(*) FROM FleetMove WHERE FleetID = ?", {fleetID}).toLongOr(0) > 0) {
            if (!dialogs().yesNo(kClearMovesForSysDefence)) return false;
            db.execute("DELETE FROM FleetMove WHERE FleetID = ?", {fleetID});
        }
        db.execute("UPDATE Fleet SET ShowFleet = ? WHERE FleetID = ?", {kShowSystemDefence, fleetID});
        return true;
    });
}

}  // namespace vt::fleets

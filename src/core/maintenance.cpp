#include "core/maintenance.h"

#include "core/action.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/errors.h"
#include "row/Depot.h"

namespace vt {

namespace {
struct DepotRace {
    RaceId RaceID;
    SystemId SystemID;
    double PurchasedDepots{}, Income{};
    VT_COLUMNS(DepotRace, RaceID, SystemID, PurchasedDepots, Income)
};
}  // namespace

MapGroupRepair createInitialMapGroups() {
    return trap("mnuCMG", [&] {
        MapGroupRepair r;
        Database& db = dbVeltrane();
        // Every fleet without a main group gets one, named and placed as the fleet.
        const long before = db.scalar("SELECT count(*) FROM MapGroup").toLong();
        db.execute("INSERT INTO MapGroup (FleetID, SystemID, MapGroupName, MainGroup) "
                   "SELECT f.FleetID, f.SystemID, f.FleetName, 1 FROM Fleet f WHERE NOT EXISTS "
                   "(SELECT 1 FROM MapGroup g WHERE g.FleetID = f.FleetID AND g.MainGroup <> 0) ORDER BY f.FleetID");
        r.added = static_cast<int>(db.scalar("SELECT count(*) FROM MapGroup").toLong() - before);
        // A group left behind by a move its fleet made goes to where its ships are.
        db.execute("UPDATE MapGroup SET SystemID = (SELECT f.SystemID FROM Fleet f WHERE f.FleetID = MapGroup.FleetID) "
                   "WHERE EXISTS (SELECT 1 FROM Fleet f WHERE f.FleetID = MapGroup.FleetID AND f.SystemID <> MapGroup.SystemID)");
        r.moved = static_cast<int>(db.changes());
        // Ships already placed in one of their fleet's groups stay where they are; the others go to
        // their fleet's first main group.
        db.execute("UPDATE Ship SET MapGroupID = (SELECT g.MapGroupID FROM MapGroup g WHERE g.FleetID = Ship.FleetID "
                   "AND g.MainGroup <> 0 ORDER BY g.MapGroupID LIMIT 1) "
                   "WHERE FleetID IN (SELECT FleetID FROM Fleet) AND MapGroupID NOT IN "
                   "(SELECT g.MapGroupID FROM MapGroup g WHERE g.FleetID = Ship.FleetID)");
        return r;
    });
}

std::string MapGroupRepair::text() const {
    const auto groups = [](int n) { return std::to_string(n) + (n == 1 ? " map group" : " map groups"); };
    std::string out = added > 0 ? "Created " + groups(added) + " for fleets that had none" : "No fleet was missing its map group";
    if (moved > 0) out += "; moved " + groups(moved) + " to their fleet's system";
    return out + ".";
}

void updateToKzrIcn() {
    trap("mnUDB_Click", [&] {
        Database& db = dbVeltrane();
        db.execute("UPDATE RaceSysSurvey SET ICNStatus = ? WHERE ICNStatus > 0", {kIcnKzr});
        db.execute("DELETE FROM SystemItem WHERE ExpendID = ? OR ExpendID = ?", {kExpendDsbCom, kExpendIcnBuoy});
        // A buoy for each warp point of the system the race has charted.
        db.execute("INSERT INTO SystemItem (SystemID, RaceID, ExpendID, NumExpend) "
                   "SELECT SystemID, RaceID, ?, charted FROM (SELECT s.SystemID, s.RaceID, "
                   "(SELECT count(*) FROM RaceWPSurvey INNER JOIN WarpPoint "
                   "ON RaceWPSurvey.WarpPointID = WarpPoint.WarpPointID "
                   "WHERE WarpPoint.SystemID = s.SystemID AND RaceWPSurvey.RaceID = s.RaceID "
                   "AND RaceWPSurvey.Charted = 1) AS charted FROM RaceSysSurvey s WHERE s.ICNStatus = ?) "
                   "WHERE charted > 0",
                   {kExpendDsbCom, kIcnKzr});
    });
}

bool updateToKzrIcnCommand() {
    if (!dialogs().yesNo(kAskKzrIcn)) return false;
    updateToKzrIcn();
    return true;
}

int CheckRaceDepotNumbers(GameId gameID, long placementTurn) {
    return trap("CheckRaceDepotNumbers", [&] {
        Database& db = dbVeltrane();
        const double mcPerDepot = db.scalar("SELECT McPerDepot FROM App").toDouble();
        if (mcPerDepot <= 0)
            throw VtError(err::InvalidArgument, kProgramSource,
                          "The supply constant McPerDepot of table App must be above 0");
        int added = 0;
        for (const DepotRace& r : rows::query<DepotRace>(
                 db,
                 "SELECT Race.RaceID, Race.SystemID, Race.PurchasedDepots, EconomicTurns.Income "
                 "FROM Race INNER JOIN EconomicTurns ON EconomicTurns.RaceID = Race.RaceID "
                 "WHERE Race.GameID = ? AND Race.TechLevel > 0 ORDER BY Race.RaceID",
                 {gameID})) {
            const long allowed = static_cast<long>(roundHalfEven(r.PurchasedDepots + r.Income / mcPerDepot + 1));
            const long have = db.scalar("SELECT count(*) FROM Depot WHERE RaceID = ?", {r.RaceID}).toLong();
            for (long n = have; n < allowed; ++n, ++added) {
                row::Depot depot;
                depot.RaceID = r.RaceID;
                depot.SystemID = r.SystemID;
                depot.PlacementTurn = static_cast<int32_t>(placementTurn);
                rows::insertAll(db, depot);
            }
        }
        return added;
    });
}

bool updateDepotNumbersCommand(GameId gameID, long gameTurn) {
    if (!dialogs().yesNo(kAskDepotUpdate, kAskDepotUpdateTitle)) return false;
    const long setupTurn = dialogs().yesNo(kAskDepotSetupTurn, kAskDepotSetupTurnTitle) ? gameTurn : 1;
    CheckRaceDepotNumbers(gameID, setupTurn);
    return true;
}

void updateSysControl(RaceId raceID) {
    dbVeltrane().execute("UPDATE RaceSysSurvey SET ControlRaceID = ? WHERE RaceID = ? AND ControlRaceID = 0",
                         {raceID, raceID});
}

void resetWindowPositions(GameId gameID) {
    dbVeltrane().execute("UPDATE WindowPosition SET \"Left\" = 0, \"Top\" = 0 WHERE GameID = ?", {gameID});
}

bool resetWindowPositionsCommand(GameId gameID) {
    if (!dialogs().yesNo(kAskResetWindows)) return false;
    resetWindowPositions(gameID);
    return true;
}

void setFleetsVisibleToAllies(RaceId raceID, bool visible) {
    Database& db = dbVeltrane();
    db.execute("UPDATE Fleet SET Visible = ? WHERE RaceID = ?", {visible ? 1 : 0, raceID});
    db.execute("UPDATE Race SET FleetsVisible = ? WHERE RaceID = ?", {visible, raceID});
}

}  // namespace vt

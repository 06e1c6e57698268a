#include "core/maintenance.h"

#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/db/variant.h"
#include "core/errors.h"

namespace vt {

int createInitialMapGroups() {
    return trap("mnuCMG", [&] {
        Database& db = dbVeltrane();
        int added = 0;
        Recordset fleets(db, "SELECT FleetID, SystemID, FleetName FROM Fleet ORDER BY FleetID", {},
                         RecordsetType::Snapshot);
        for (; !fleets.eof(); fleets.moveNext()) {
            const long fleetID = fleets["FleetID"].toLong();
            Variant main = db.scalar(
                "SELECT MapGroupID FROM MapGroup WHERE FleetID = ? AND MainGroup <> 0 ORDER BY MapGroupID LIMIT 1",
                {fleetID});
            long mainID;
            if (main.isEmpty() || main.isNull()) {
                Recordset group(db, "SELECT * FROM MapGroup WHERE MapGroupID = 0", {}, RecordsetType::Dynaset);
                group.addNew();
                mainID = group["MapGroupID"].toLong();
                group.set("FleetID", fleetID);
                group.set("SystemID", fleets["SystemID"]);
                group.set("MapGroupName", fleets["FleetName"]);
                group.set("MainGroup", true);
                group.update();
                ++added;
            } else {
                mainID = main.toLong();
            }
            // Ships already placed in one of their fleet's groups stay where they are.
            db.execute("UPDATE Ship SET MapGroupID = ? WHERE FleetID = ? AND MapGroupID NOT IN "
                       "(SELECT MapGroupID FROM MapGroup WHERE FleetID = ?)",
                       {mainID, fleetID, fleetID});
        }
        return added;
    });
}

void updateToKzrIcn() {
    trap("mnUDB_Click", [&] {
        Database& db = dbVeltrane();
        db.execute("UPDATE RaceSysSurvey SET ICNStatus = ? WHERE ICNStatus > 0", {kIcnKzr});
        db.execute("DELETE FROM SystemItem WHERE ExpendID = ? OR ExpendID = ?", {kExpendDsbCom, kExpendIcnBuoy});
        Recordset surveys(db, "SELECT RaceID, SystemID FROM RaceSysSurvey WHERE ICNStatus = ?", {kIcnKzr},
                          RecordsetType::Snapshot);
        for (; !surveys.eof(); surveys.moveNext()) {
            const Variant raceID = surveys["RaceID"];
            const Variant systemID = surveys["SystemID"];
            const long charted = db.scalar("SELECT count(*) FROM RaceWPSurvey INNER JOIN WarpPoint "
                                           "ON RaceWPSurvey.WarpPointID = WarpPoint.WarpPointID "
                                           "WHERE WarpPoint.SystemID = ? AND RaceWPSurvey.RaceID = ? "
                                           "AND RaceWPSurvey.Charted = 1",
                                           {systemID, raceID})
                                     .toLong();
            if (charted > 0)
                db.execute("INSERT INTO SystemItem (SystemID, RaceID, ExpendID, NumExpend) VALUES (?, ?, ?, ?)",
                           {systemID, raceID, kExpendDsbCom, charted});
        }
    });
}

bool updateToKzrIcnCommand() {
    if (!dialogs().yesNo(kAskKzrIcn)) return false;
    updateToKzrIcn();
    return true;
}

int CheckRaceDepotNumbers(long gameID, long placementTurn) {
    return trap("CheckRaceDepotNumbers", [&] {
        Database& db = dbVeltrane();
        const double mcPerDepot = db.scalar("SELECT McPerDepot FROM App").toDouble();
        if (mcPerDepot <= 0)
            throw VtError(err::InvalidArgument, kProgramSource,
                          "The supply constant McPerDepot of table App must be above 0");
        int added = 0;
        Recordset races(db,
                        "SELECT Race.RaceID, Race.SystemID, Race.PurchasedDepots, EconomicTurns.Income "
                        "FROM Race INNER JOIN EconomicTurns ON EconomicTurns.RaceID = Race.RaceID "
                        "WHERE Race.GameID = ? AND Race.TechLevel > 0 ORDER BY Race.RaceID",
                        {gameID}, RecordsetType::Snapshot);
        for (; !races.eof(); races.moveNext()) {
            const long raceID = races["RaceID"].toLong();
            const long allowed = static_cast<long>(
                roundHalfEven(races["PurchasedDepots"].toDouble() + races["Income"].toDouble() / mcPerDepot + 1));
            const long have = db.scalar("SELECT count(*) FROM Depot WHERE RaceID = ?", {raceID}).toLong();
            for (long n = have; n < allowed; ++n, ++added)
                db.execute("INSERT INTO Depot (RaceID, SystemID, PlacementTurn) VALUES (?, ?, ?)",
                           {raceID, races["SystemID"], placementTurn});
        }
        return added;
    });
}

bool updateDepotNumbersCommand(long gameID, long gameTurn) {
    if (!dialogs().yesNo(kAskDepotUpdate, kAskDepotUpdateTitle)) return false;
    const long setupTurn = dialogs().yesNo(kAskDepotSetupTurn, kAskDepotSetupTurnTitle) ? gameTurn : 1;
    CheckRaceDepotNumbers(gameID, setupTurn);
    return true;
}

void updateSysControl(long raceID) {
    dbVeltrane().execute("UPDATE RaceSysSurvey SET ControlRaceID = ? WHERE RaceID = ? AND ControlRaceID = 0",
                         {raceID, raceID});
}

bool updateSysControlCommand(long defaultRaceID) {
    if (defaultRaceID == 0) {
        dialogs().message(kSelectRaceForOption);
        return false;
    }
    if (!dialogs().yesNo(kAskSysControl)) return false;
    updateSysControl(defaultRaceID);
    return true;
}

void resetWindowPositions(long gameID) {
    dbVeltrane().execute("UPDATE WindowPosition SET \"Left\" = 0, \"Top\" = 0 WHERE GameID = ?", {gameID});
}

bool resetWindowPositionsCommand(long gameID) {
    if (!dialogs().yesNo(kAskResetWindows)) return false;
    resetWindowPositions(gameID);
    return true;
}

void setFleetsVisibleToAllies(long raceID, bool visible) {
    Database& db = dbVeltrane();
    db.execute("UPDATE Fleet SET Visible = ? WHERE RaceID = ?", {visible ? 1 : 0, raceID});
    db.execute("UPDATE Race SET FleetsVisible = ? WHERE RaceID = ?", {visible, raceID});
}

bool makeFleetsVisibleCommand(long defaultRaceID) {
    if (defaultRaceID == 0) {
        dialogs().message(kSelectRaceForOption);
        return false;
    }
    switch (dialogs().yesNoCancel(kAskFleetVisibility, kAskFleetVisibilityTitle)) {
        case Answer::Yes: setFleetsVisibleToAllies(defaultRaceID, true); return true;
        case Answer::No: setFleetsVisibleToAllies(defaultRaceID, false); return true;
        case Answer::Cancel: return false;
    }
    return false;
}

}  // namespace vt

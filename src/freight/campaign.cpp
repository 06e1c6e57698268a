#include "freight/campaign.h"

#include "core/context.h"
#include "core/db/database.h"
#include "core/state.h"

namespace vt::freight {

void makeCampaignFreight(int32_t raceID) {
    Database& db = dbVeltrane();
    const Variant race(raceID);
    db.execute("UPDATE Race SET TaskDurationSMP = 4 WHERE RaceID = ?", {race});
    db.execute("INSERT INTO GovtPool (RaceID, ShipClassID, NumShips) SELECT RaceID, MIN(ShipClassID), 3 FROM ShipClass WHERE RaceID = ?"
               " GROUP BY RaceID",
               {race});
    db.execute("UPDATE EconomicTurns SET BaseCFN = 200 + RaceID % 7 * 25, ExtraCFNH = 40, ExtraCFNQ = 20,"
               " GovtCFNH = (SELECT COALESCE(SUM(g.NumShips * c.AvailableHolds), 0) FROM GovtPool g JOIN ShipClass c USING (ShipClassID) WHERE g.RaceID = ?),"
               " GovtCFNQ = (SELECT COALESCE(SUM(g.NumShips * c.AvailableQuarters), 0) FROM GovtPool g JOIN ShipClass c USING (ShipClassID) WHERE g.RaceID = ?)"
               " WHERE RaceID = ?",
               {race, race, race});
    // From the home system to the first other system the race knows.
    const char* tasks =
        "INSERT INTO CFNTasks (GameID, RaceID, TaskType, ItemAmount, StartTurn, Duration, EndTurn, MultiTurn, StartSystemID, DestSystemID,"
        " StartSysName, DestSysName, BodyType, DestBodyType, O2Bodies, NumAst, Holds, Quarters, Distance, ColCost, CFNCost, Description)"
        " SELECT r.GameID, r.RaceID, t.Kind, t.Amount, ?, t.Turns, ? + t.Turns, t.Carried, r.SystemID, d.SystemID, h.Name, d.Name,"
        " 1, 1, t.Kind = 0, 10, t.Holds, t.Quarters, 2, t.ColCost, t.Cost,"
        " 'Transport ' || t.Amount || CASE t.Kind WHEN 3 THEN 'MC Cash' ELSE ' PTU to ' || d.Name END"
        " FROM Race r JOIN RaceSysSurvey h ON h.RaceID = r.RaceID AND h.SystemID = r.SystemID"
        " JOIN RaceSysSurvey d ON d.RaceID = r.RaceID AND d.SystemID = (SELECT MIN(SystemID) FROM RaceSysSurvey"
        "   WHERE RaceID = r.RaceID AND SystemID <> r.SystemID)"
        " JOIN (SELECT 3 AS Kind, 500 AS Amount, 1 AS Turns, 0 AS Carried, 10 AS Holds, 0 AS Quarters, 0 AS ColCost, 10 AS Cost"
        "   UNION ALL SELECT 0, 20, 2, 0, 30, 10, 32, 25 UNION ALL SELECT 3, 250, 2, 1, 5, 0, 0, 10) t"
        " WHERE r.RaceID = ?";
    db.execute(tasks, {Variant(game().nGameTurn), Variant(game().nGameTurn), race});
}

}  // namespace vt::freight

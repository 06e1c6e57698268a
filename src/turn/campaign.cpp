#include "turn/campaign.h"

#include <string>
#include <utility>

#include "core/db/database.h"
#include "core/lookups.h"
#include "core/shorthand.h"

namespace vt::turn {

using vt::shorthand::db;
using vt::shorthand::L;

void makeCampaignTurn(const std::vector<int32_t>& raceIDs) {
    for (size_t i = 0; i < raceIDs.size(); ++i) {
        const Variant race = L(raceIDs[i]);
        const long yard = db().scalar("SELECT MIN(ShipyardID) FROM Shipyards WHERE RaceID = ?", {race}).toLongOr(0);
        const long cls = db().scalar("SELECT MIN(ShipClassID) FROM ShipClass WHERE RaceID = ? AND DesignTypeID = 1 AND Collier = 0"
                                     " AND SupplyShip = 0",
                                     {race})
                             .toLongOr(0);
        // Crews in peace or war service at the race's base grade, every tenth one on its shakedown.
        db().execute("UPDATE Ship SET CrewGradeAdvanceID = (SELECT AtWar + 1 FROM Race WHERE RaceID = Ship.RaceID)"
                     " WHERE RaceID = ? AND CrewGradeAdvanceID = 0",
                     {race});
        // Grades stay on the grade table (a race made without a base grade crews at the lowest).
        db().execute("UPDATE Ship SET CrewGradeID = MAX(?, MIN(?, (SELECT BaseGradeID FROM Race WHERE RaceID = Ship.RaceID)))"
                     " WHERE RaceID = ? AND CrewGradeID = 0",
                     {L(kLowestCrewGrade), L(kHighestCrewGrade), race});
        db().execute("UPDATE Ship SET Shakedown = 1, NewShakedown = 1, GradeMod = MAX(?1, CrewGradeID - 1) - MAX(?1, CrewGradeID - 2),"
                     " CrewGradeID = MAX(?1, CrewGradeID - 2)"
                     " WHERE RaceID = ?2 AND ShipID % 10 = 0",
                     {L(kLowestCrewGrade), race});
        // A repair, a refit and a reactivation are work on the ship at the yard: the three ships
        // that get them below wait in the complex's own fleet, which stays in the yard's system.
        if (yard > 0 && cls > 0)
            db().execute("UPDATE Ship SET FleetID = (SELECT ComplexFleetID FROM Shipyards WHERE ShipyardID = ?1),"
                         " MapGroupID = COALESCE((SELECT MIN(g.MapGroupID) FROM MapGroup g JOIN Shipyards y ON g.FleetID = y.ComplexFleetID"
                         " WHERE y.ShipyardID = ?1 AND g.MainGroup <> 0), 0), DatagroupID = 0"
                         " WHERE ShipID IN (SELECT ShipID FROM Ship WHERE RaceID = ?2 AND ShipClassID = ?3 ORDER BY ShipID LIMIT 3)"
                         " AND EXISTS (SELECT 1 FROM Shipyards WHERE ShipyardID = ?1 AND ComplexFleetID > 0)",
                         {L(yard), race, L(cls)});
        // Each fleet commander flies in the first ship of the fleet.
        db().execute("UPDATE Commander SET FlagshipID = COALESCE((SELECT MIN(ShipID) FROM Ship WHERE Ship.FleetID = Commander.FleetID), 0)"
                     " WHERE RaceID = ? AND FleetID > 0 AND DatagroupID = 0",
                     {race});
        if (yard > 0 && cls > 0) {
            const Params at{race, L(yard), L(cls)};
            // Builds at every stage: this month's, next month's with craft and loadout, later ones.
            db().execute("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 12)"
                         " INSERT INTO ShipyardTask (GameID, RaceID, ShipyardID, SystemID, TaskTypeID, FleetID, ClassID, UnitName, TaskDescription,"
                         " Cost, TotalSpaces, CompletedSpaces, BuildRate, BuildSC, BuildMissiles)"
                         " SELECT r.GameID, r.RaceID, y.ShipyardID, y.SystemID, 1, y.FleetID, c.ShipClassID, c.ClassName || ' Y' || k,"
                         " 'Build ' || c.ClassName, c.Cost, 30, CASE k % 3 WHEN 0 THEN 20 WHEN 1 THEN 10 ELSE 0 END, 10, k % 2, k % 2"
                         " FROM n, Race r, Shipyards y, ShipClass c WHERE r.RaceID = ? AND y.ShipyardID = ? AND c.ShipClassID = ?",
                         at);
            // A repair, a refit and a reactivation of the race's first ships of that class, done this month;
            // a ship that is not at the yard (the complex's fleet elsewhere) gets no task.
            int offset = 0;
            for (const char* kind : {"4", "7", "8"})
                db().execute(std::string("INSERT INTO ShipyardTask (GameID, RaceID, ShipyardID, SystemID, TaskTypeID, FleetID, ShipID, ClassID,"
                                         " RefitID, UnitName, TaskDescription, TotalSpaces, BuildRate)"
                                         " SELECT r.GameID, r.RaceID, y.ShipyardID, y.SystemID, ") +
                                 kind + ", s.FleetID, s.ShipID, s.ShipClassID, s.ShipClassID, s.ShipName, 'Work on ' || s.ShipName, 10, 10"
                                        " FROM Ship s, Race r, Shipyards y WHERE s.ShipID = (SELECT ShipID FROM Ship WHERE RaceID = ? AND ShipClassID = ?"
                                        " ORDER BY ShipID LIMIT 1 OFFSET ?) AND r.RaceID = ? AND y.ShipyardID = ?"
                                        " AND (SELECT SystemID FROM Fleet WHERE FleetID = s.FleetID) ="
                                        " (SELECT SystemID FROM Fleet WHERE FleetID = y.ComplexFleetID)",
                             {race, L(cls), L(offset++), race, L(yard)});
        }
    }
    // Each race trades with the next, and every third one pays the next a standing sum. Trade needs
    // a treaty: the pair has met, talks freely and holds a trade agreement, as the relations window
    // then shows beside the trade the ledgers book.
    for (size_t i = 0; i + 1 < raceIDs.size(); ++i) {
        db().execute("INSERT INTO Trade (Race1ID, Race2ID) VALUES (?, ?)", {L(raceIDs[i]), L(raceIDs[i + 1])});
        for (const auto& [one, two] : {std::pair{raceIDs[i], raceIDs[i + 1]}, std::pair{raceIDs[i + 1], raceIDs[i]}})
            db().execute("INSERT OR IGNORE INTO Relationship (RaceOneID, RaceTwoID, GameID, CommunicationStateID, PoliticalStateID)"
                         " SELECT ?, ?, GameID, 6, 6 FROM Race WHERE RaceID = ?",
                         {L(one), L(two), L(one)});
        if (i % 3 == 0)
            db().execute("INSERT INTO FundTransfer (SendingRaceID, ReceivingRaceID, Amount) VALUES (?, ?, 12.5)", {L(raceIDs[i]), L(raceIDs[i + 1])});
    }
}

}  // namespace vt::turn

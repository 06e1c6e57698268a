#include "messages/campaign.h"

#include <string>

#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/messages.h"

namespace vt::mail {

void makeCampaignRecords(RaceId raceID) {
    Database& db = dbVeltrane();
    const Variant race(raceID);
    const int turn = currentGameTurn();
    db.execute("UPDATE Race SET ChartShow = 1, SystemSummary = 1 WHERE RaceID = ?", {race});
    // Every known system but one in seven lies in a sector, the three sectors taking turns.
    int k = 0;
    for (const char* name : {"Core", "Frontier", "Rim"}) {
        db.execute("INSERT INTO AdminCommand (RaceID, ACDescription, Sector) VALUES (?, ?, 1)", {race, Variant(std::string(name))});
        const Variant sector(static_cast<int64_t>(db.lastInsertId()));
        db.execute("UPDATE RaceSysSurvey SET SectorID = ? WHERE RaceID = ? AND SystemID % 7 <> 0 AND SystemID % 3 = ?",
                   {sector, race, Variant(k++)});
        // Its headquarters stand in its first system, or at home while it has none.
        db.execute("UPDATE AdminCommand SET SystemID = COALESCE((SELECT MIN(SystemID) FROM RaceSysSurvey"
                   " WHERE RaceID = ? AND SectorID = ?), (SELECT SystemID FROM Race WHERE RaceID = ?), 0)"
                   " WHERE AdminCommandID = ?",
                   {race, sector, race, sector});
    }
    db.execute(
        "WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < ?)"
        " INSERT INTO HistoricalData (RaceID, GameTurn, Production, Occupation, Trade)"
        " SELECT ?, n, 1500 + 40 * n + (? % 7) * 90, (? % 3) * 15, 10 * n FROM t WHERE n <= ?",
        {Variant(turn), race, race, race, Variant(turn)});
    db.execute(
        "WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < ?)"
        " INSERT INTO ReportTurn (GameID, RaceID, GameTurn, RaceName, Income, Trade, Notes, TechAdvance, Construction)"
        " SELECT GameID, RaceID, n, RaceTitle, 1500 + 40 * n, 10 * n, 'None', '', 'Shipyard tasks of turn ' || n"
        " FROM Race, t WHERE RaceID = ? AND n <= ?",
        {Variant(turn), race, Variant(turn)});
    const std::string now = "Turn " + std::to_string(turn);
    AddRaceMessage(raceID, 6, "Chief Scientist", "New Tech System developed", "Our scientists have completed their work.",
                   now + ", Imp 0", static_cast<int16_t>(turn));
}

void makeCampaignFleetLetters(RaceId raceID) {
    Database& db = dbVeltrane();
    const Variant race(raceID);
    const int turn = currentGameTurn();
    const std::string now = "Turn " + std::to_string(turn);
    // The fleet letters name a fleet the race has (a generated race has no "Home Fleet"); a race
    // without one gets none.
    const std::string fleet = db.scalar("SELECT FleetName FROM Fleet WHERE RaceID = ? AND FleetID NOT IN"
                                        " (SELECT ComplexFleetID FROM Shipyards) ORDER BY FleetID LIMIT 1",
                                        {race})
                                  .toTextOr("");
    if (fleet.empty()) return;
    AddRaceMessage(raceID, 2, "Commodore of " + fleet, "Fleet Arrival", fleet + " has arrived at its destination.", now + ", Imp 1",
                   static_cast<int16_t>(turn));
    AddRaceMessage(raceID, 8, "Logistics Minister", fleet + " Maintenance Report", "All ships were maintained.", now + ", Imp 0",
                   static_cast<int16_t>(turn));
}

}  // namespace vt::mail

#include "turn/campaignwork.h"
#include "core/gamesettings.h"

#include "core/db/database.h"
#include "core/shorthand.h"
#include "fleets/interactions.h"
#include "universe/growth.h"

namespace vt::turn {

using vt::shorthand::db;
using vt::shorthand::L;

void makeCampaignMonthWork(const std::vector<int32_t>& raceIDs) {
    if (raceIDs.empty()) return;
    const Variant gameID = db().scalar("SELECT GameID FROM Race WHERE RaceID = ?", {L(raceIDs.front())});
    // Populations grow every second month; the months between pay the bonus PTU.
    db().execute("UPDATE Game SET GrowthFreq = 2 WHERE GameID = ?", {gameID});
    game().nGrowthFreq = 2;
    // The races that trade met this month; the offer made to each other and a blunder wear off.
    db().execute("UPDATE Relationship SET ContactThisMonth = 1, InteractionThisMonth = 1, TemporaryRCMod = 4, Irritation = 2"
                 " WHERE GameID = ?",
                 {gameID});
    // Each race passes what it surveys on to the next, every month.
    for (size_t i = 0; i + 1 < raceIDs.size(); ++i)
        db().execute("INSERT OR IGNORE INTO SurveyTransfer (SendRaceID, ReceiveRaceID, GameID) VALUES (?, ?, ?)",
                     {L(raceIDs[i]), L(raceIDs[i + 1]), gameID});
    // The first letter each race has read is marked for deletion.
    for (int32_t race : raceIDs)
        db().execute("UPDATE Message SET \"Delete\" = 1 WHERE MessageID = (SELECT MIN(MessageID) FROM Message WHERE RaceID = ?)",
                     {L(race)});
    // The month's turn report is open, as the month before leaves it: the month closes it with
    // the ledger's figures.
    db().execute("INSERT INTO ReportTurn (GameID, RaceID, GameTurn, RaceName, Notes)"
                 " SELECT r.GameID, r.RaceID, g.GameTurn, r.RaceTitle, 'None' FROM Race r JOIN Game g ON g.GameID = r.GameID"
                 " WHERE r.GameID = ? AND NOT EXISTS (SELECT 1 FROM ReportTurn t WHERE t.RaceID = r.RaceID AND t.GameTurn = g.GameTurn)",
                 {gameID});
    // The first race bought a depot this month, one beyond the depots it has and its income
    // gives: the month places it.
    db().execute("UPDATE Race SET PurchasedDepots = MAX(PurchasedDepots + 1, (SELECT COUNT(*) FROM Depot d WHERE d.RaceID = Race.RaceID)"
                 " - CAST(ROUND(COALESCE((SELECT e.Income FROM EconomicTurns e WHERE e.RaceID = Race.RaceID), 0)"
                 " / (SELECT MAX(McPerDepot, 1) FROM App)) AS INTEGER)) WHERE RaceID = ?",
                 {L(raceIDs.front())});
    // The last race (of three or more) is a machine consensus, whose growth the month counts
    // and charges; its count starts afresh each month.
    if (raceIDs.size() >= 3) {
        db().execute("UPDATE Race SET GovTypeID = ? WHERE RaceID = ?", {L(kMachineGovType), L(raceIDs.back())});
        db().execute("INSERT OR IGNORE INTO MachineRaces (MachineRaceID, GameID) VALUES (?, ?)", {L(raceIDs.back()), gameID});
    }
    // Each race's first class that carries small craft is built at its first yard, due next month
    // with its craft, whose task the month adds.
    for (int32_t race : raceIDs)
        db().execute("INSERT INTO ShipyardTask (GameID, RaceID, ShipyardID, SystemID, TaskTypeID, FleetID, ClassID, UnitName, TaskDescription,"
                     " Cost, TotalSpaces, CompletedSpaces, BuildRate, BuildSC)"
                     " SELECT r.GameID, r.RaceID, y.ShipyardID, y.SystemID, 1, y.FleetID, c.ShipClassID, c.ClassName || ' Y0',"
                     " 'Build ' || c.ClassName, c.Cost, 30, 10, 10, 1 FROM Race r"
                     " JOIN Shipyards y ON y.ShipyardID = (SELECT MIN(ShipyardID) FROM Shipyards WHERE RaceID = r.RaceID)"
                     " JOIN ShipClass c ON c.ShipClassID = (SELECT MIN(k.ClassID) FROM ClassSC k JOIN ShipClass s ON s.ShipClassID = k.ClassID"
                     " WHERE s.RaceID = r.RaceID AND k.Number > 0)"
                     " WHERE r.RaceID = ?",
                     {L(race)});
    // The referee compared the fleets' places during the month; the comparison goes at its end.
    fleets::CompareFleetLocations();
}

}  // namespace vt::turn

#include "ships/campaign.h"

#include <utility>
#include <vector>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/state.h"
#include "fleets/organise.h"
#include "ships/loads.h"

namespace vt::ships {

void MakeCampaignShips(int32_t raceID) {
    Database& db = dbVeltrane();
    if (db.scalar("SELECT COUNT(*) FROM Fleet WHERE RaceID = ? AND FleetName = ?", {raceID, kCampaignFleetName}).toLongOr(0) > 0) return;
    const long systemID = db.scalar("SELECT SystemID FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0);
    db.execute("INSERT INTO Fleet (RaceID, FleetName, SystemID, ReadinessID, Orders, History) VALUES (?, ?, ?, 3, '', '')",
               {raceID, kCampaignFleetName, systemID});
    const long fleetID = static_cast<long>(db.lastInsertId());
    fleets::createMainGroup(fleetID, systemID, kCampaignFleetName);
    const long before = db.scalar("SELECT COALESCE(MAX(ShipID), 0) FROM Ship").toLongOr(0);
    db.execute(
        "WITH k(i) AS (SELECT 1 UNION ALL SELECT 2)"
        " INSERT INTO Ship (ShipName, ShipClassID, RaceID, FleetID, MapGroupID, CrewGradeID, CrewGradeAdvanceID, Battles, Magazine,"
        " Details, Constructed, CurrentControl)"
        " SELECT c.ClassName || CASE WHEN c.TotalNumber + i < 10 THEN ' 00' WHEN c.TotalNumber + i < 100 THEN ' 0' ELSE ' ' END"
        " || (c.TotalNumber + i), c.ShipClassID, ?, ?, ?, CASE WHEN r.BaseGradeID > 0 THEN r.BaseGradeID ELSE 4 END, r.AtWar + 1, 0, '', 'Additional Details', ?, c.DesignCode"
        " FROM ShipClass c, k, Race r WHERE c.RaceID = ? AND r.RaceID = c.RaceID ORDER BY c.ShipClassID, i",
        {raceID, fleetID, fleets::mainGroupID(fleetID), game().nGameTurn, raceID});
    db.execute("UPDATE ShipClass SET TotalNumber = TotalNumber + 2 WHERE RaceID = ?", {raceID});
    db.execute(
        "INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT s.ShipID, c.ExpendID, c.Number FROM Ship s"
        " JOIN ClassSC c ON c.ClassID = s.ShipClassID WHERE s.ShipID > ? AND s.RaceID = ?",
        {before, raceID});
    std::vector<std::pair<long, long>> ships;
    for (Recordset rs = db.openRecordset("SELECT ShipID, ShipClassID FROM Ship WHERE ShipID > ? AND RaceID = ?", {before, raceID},
                                         RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        ships.emplace_back(rs["ShipID"].toLong(), rs["ShipClassID"].toLong());
    for (const auto& [ship, cls] : ships) FillShipMagazine(ship, cls);
}

}  // namespace vt::ships

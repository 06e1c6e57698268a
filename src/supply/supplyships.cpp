#include "supply/supplyships.h"

#include <vector>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/numbers.h"
#include "core/state.h"
#include "supply/minister.h"
#include "core/shorthand.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

}  // namespace

double FindSupplyShips(int32_t raceID, int32_t systemID, double needed) {
    double still = needed;
    std::vector<std::pair<long, double>> ships;
    for (Recordset rs = db().openRecordset("SELECT s.ShipID, s.OBSupplies FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
                                           " WHERE s.OBSupplies > 0 AND f.SystemID = ? AND f.RaceID = ? ORDER BY s.ShipID",
                                           {L(systemID), L(raceID)}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        ships.emplace_back(rs["ShipID"].toLongOr(0), rs["OBSupplies"].toDoubleOr(0));
    for (const auto& [ship, onBoard] : ships) {
        if (still <= 0) break;
        if (onBoard > still) {
            db().execute("UPDATE Ship SET OBSupplies = ? WHERE ShipID = ?", {onBoard - still, ship});
            still = 0;
        } else {
            still -= onBoard;
            db().execute("UPDATE Ship SET OBSupplies = 0 WHERE ShipID = ?", {ship});
        }
    }
    return needed - still;
}

void SetFleetSupplied(int32_t fleetID) { db().execute("UPDATE Ship SET NoMaintTurns = 0 WHERE FleetID = ?", {L(fleetID)}); }

void LoadAllSupplyShips() {
    struct Load {
        long race, system, ship;
    };
    std::vector<Load> loads;
    for (Recordset rs = db().openRecordset(
             "SELECT s.ShipID, s.RaceID, f.SystemID FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
             " JOIN Fleet f ON f.FleetID = s.FleetID JOIN Race r ON r.RaceID = s.RaceID"
             " WHERE c.SupplyShip = 1 AND r.GameID = ? AND s.MaxSupply > s.OBSupplies ORDER BY s.ShipID",
             {L(game().nGameID)}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        loads.push_back({rs["RaceID"].toLongOr(0), rs["SystemID"].toLongOr(0), rs["ShipID"].toLongOr(0)});
    for (const Load& l : loads)
        LoadSupplyShip(static_cast<int32_t>(l.race), static_cast<int32_t>(l.system), static_cast<int32_t>(l.ship));
}

void LoadSupplyShip(int32_t raceID, int32_t systemID, int32_t shipID) {
    Recordset ship = db().openRecordset("SELECT ShipName, MaxSupply, OBSupplies FROM Ship WHERE ShipID = ?", {L(shipID)},
                                        RecordsetType::Snapshot);
    Recordset sys = db().openRecordset("SELECT SupplyStatus, SupplyUsed FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?",
                                       {L(raceID), L(systemID)}, RecordsetType::Snapshot);
    if (ship.eof() || sys.eof()) return;
    const double room = ship["MaxSupply"].toDoubleOr(0) - ship["OBSupplies"].toDoubleOr(0);
    const double left = sys["SupplyStatus"].toDoubleOr(0) - sys["SupplyUsed"].toDoubleOr(0);
    if (room <= 0 || left <= 0) return;
    const double amount = left < room ? left : room;
    db().execute("UPDATE RaceSysSurvey SET SupplyUsed = SupplyUsed + ? WHERE RaceID = ? AND SystemID = ?",
                 {amount, L(raceID), L(systemID)});
    db().execute("UPDATE Ship SET OBSupplies = OBSupplies + ? WHERE ShipID = ?", {amount, L(shipID)});
    sendMinisterReport(raceID, "Logistics Minister", "Maintenance Supplies Loaded",
                       "Supply Ship " + ship["ShipName"].toTextOr("") + " has loaded " + FixedText(amount, 1) +
                           " MC of maintenance supplies." + kCRLF + kCRLF);
    db().execute("INSERT INTO MaintenanceHistory (RaceID, GameTurn, Description, Maintenance) VALUES (?, ?, 'Loading Supply Ships', ?)",
                 {L(raceID), L(game().nGameTurn + 1), amount});
    db().execute("UPDATE EconomicTurns SET Maintenance = Maintenance + ? WHERE RaceID = ?", {amount, L(raceID)});
}

}  // namespace vt::supply

#include "ordnance/campaign.h"

#include "core/context.h"
#include "core/db/database.h"

namespace vt::ordnance {

void stockCampaignOrdnance(const std::vector<int32_t>& raceIDs) {
    Database& db = dbVeltrane();
    for (int32_t raceID : raceIDs) {
        // The XO-launch variant of the class's first magazine weapon, as many rounds as the racks hold.
        db.execute(
            "INSERT INTO ClassXO (ShipClassID, OrdnanceID, WeaponID, ModID, OrdnanceName, Number, Cost, XOSize, Defensive)"
            " SELECT c.ShipClassID, o.OrdnanceID, x.WeaponID, x.MissileModID, x.Name, d.XORacks / o.XOSize, o.Cost, o.XOSize, x.Defensive"
            " FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID"
            " JOIN ClassOrdnance co ON co.ClassOrdnanceID = (SELECT MIN(ClassOrdnanceID) FROM ClassOrdnance WHERE ShipClassID = c.ShipClassID)"
            " JOIN Weapons m ON m.WeaponID = co.WeaponID JOIN Ordnance o ON o.OrdnanceID = m.OrdnanceID"
            " JOIN Weapons x ON x.WeaponID = (SELECT MIN(WeaponID) FROM Weapons WHERE OrdnanceID = m.OrdnanceID"
            "   AND MissileModID = m.MissileModID AND FiringMode = 2)"
            " WHERE c.RaceID = ? AND d.XORacks > 0 AND o.XOSize > 0 AND d.XORacks >= o.XOSize"
            " AND NOT EXISTS (SELECT 1 FROM ClassXO WHERE ShipClassID = c.ShipClassID)",
            {raceID});
        db.execute(
            "INSERT INTO ShipWeapon (ShipID, WeaponID, Number, MgSpace, Cost, OrdnanceName, LauncherType)"
            " SELECT s.ShipID, o.WeaponID, o.Number, o.MgSpace, o.Cost, o.OrdnanceName, o.LauncherType"
            " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ClassOrdnance o ON o.ShipClassID = s.ShipClassID"
            " WHERE s.RaceID = ? AND c.Collier = 0 AND NOT EXISTS (SELECT 1 FROM ShipWeapon w WHERE w.ShipID = s.ShipID)"
            " ORDER BY s.ShipID, o.ClassOrdnanceID",
            {raceID});
        db.execute(
            "INSERT INTO ShipXO (ShipID, WeaponID, Number, XOSize, Cost, OrdnanceName, Defensive)"
            " SELECT s.ShipID, x.WeaponID, x.Number, x.XOSize, x.Cost, x.OrdnanceName, x.Defensive"
            " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID JOIN ClassXO x ON x.ShipClassID = s.ShipClassID"
            " WHERE s.RaceID = ? AND c.Collier = 0 AND NOT EXISTS (SELECT 1 FROM ShipXO w WHERE w.ShipID = s.ShipID)"
            " ORDER BY s.ShipID, x.rowid",
            {raceID});
    }
}

}  // namespace vt::ordnance

#include "ordnance/campaign.h"

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "row/ClassXO.h"
#include "row/Ordnance.h"
#include "row/Weapons.h"

namespace vt::ordnance {

namespace {

struct ClassFirstWeapon {
    int32_t classID{}, weaponID{}, racks{};
    VT_COLUMNS(ClassFirstWeapon, classID, weaponID, racks)
};

// The lowest-numbered weapon firing the same ordnance and modification in XO launch mode.
const row::Weapons* xoLaunchOf(const RulesTable<row::Weapons>& weapons, const row::Weapons& m) {
    for (const row::Weapons& w : weapons)
        if (w.OrdnanceID == m.OrdnanceID && w.MissileModID == m.MissileModID && w.FiringMode == 2) return &w;
    return nullptr;
}

}  // namespace

void stockCampaignOrdnance(const std::vector<int32_t>& raceIDs) {
    Database& db = dbVeltrane();
    const auto weapons = rules<row::Weapons>();
    const auto ordnance = rules<row::Ordnance>();
    for (int32_t raceID : raceIDs) {
        // The XO-launch variant of the class's first magazine weapon, as many rounds as the racks hold.
        for (const ClassFirstWeapon& c : rows::query<ClassFirstWeapon>(
                 db,
                 "SELECT c.ShipClassID AS classID, co.WeaponID AS weaponID, d.XORacks AS racks"
                 " FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID"
                 " JOIN ClassOrdnance co ON co.ClassOrdnanceID = (SELECT MIN(ClassOrdnanceID) FROM ClassOrdnance WHERE ShipClassID = c.ShipClassID)"
                 " WHERE c.RaceID = ? AND d.XORacks > 0 AND NOT EXISTS (SELECT 1 FROM ClassXO WHERE ShipClassID = c.ShipClassID)"
                 " ORDER BY c.ShipClassID",
                 {raceID})) {
            const row::Weapons* m = weapons->find(WeaponId(c.weaponID));
            const row::Ordnance* o = m ? ordnance->find(m->OrdnanceID) : nullptr;
            if (!o || o->XOSize <= 0 || c.racks < o->XOSize) continue;
            const row::Weapons* x = xoLaunchOf(*weapons, *m);
            if (!x) continue;
            row::ClassXO xo;
            xo.ShipClassID = ShipClassId(c.classID);
            xo.OrdnanceID = o->OrdnanceID;
            xo.WeaponID = x->WeaponID;
            xo.ModID = x->MissileModID;
            xo.OrdnanceName = x->Name;
            xo.Number = c.racks / o->XOSize;
            xo.Cost = o->Cost;
            xo.XOSize = o->XOSize;
            xo.Defensive = x->Defensive;
            rows::insert(db, xo);
        }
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

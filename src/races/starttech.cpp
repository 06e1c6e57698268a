#include "races/starttech.h"

#include "core/context.h"
#include "core/db/database.h"
#include "core/errors.h"

namespace vt {

void AssignTechLevel(int32_t RaceID, int32_t level) {
    trap("AssignTechLevel", [&] {
        Database& db = dbVeltrane();
        const Variant race(RaceID), tl(level);
        db.execute("INSERT INTO RaceTech (RaceID, TechID) SELECT ?, t.TechSystemID FROM TechSystem t WHERE "
                   "(t.TechLevel <= ? OR t.Wildcard = 1 OR (t.AutoDevelopID > 0 AND EXISTS (SELECT 1 FROM TechSystem a "
                   "WHERE a.TechSystemID = t.AutoDevelopID AND a.TechLevel <= ?))) AND NOT EXISTS (SELECT 1 FROM "
                   "RaceTech r WHERE r.RaceID = ? AND r.TechID = t.TechSystemID) ORDER BY t.TechSystemID",
                   {race, tl, tl, race});
        db.execute("UPDATE Race SET TechLevel = ? WHERE RaceID = ?", {tl, race});
    });
}

}  // namespace vt

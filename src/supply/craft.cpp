#include "supply/craft.h"

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/db/variant.h"
#include "core/shorthand.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;

// Sums the rows of a (kind, boat-bay points, number) query in single precision, row by row.
void count(SCUsage& u, float& hangars, float& racks, const std::string& sql, long id) {
    for (Recordset rs = db().openRecordset(sql, {id}, RecordsetType::Snapshot); !rs.eof(); rs.moveNext()) {
        const double n = rs["N"].toDoubleOr(0);
        switch (rs["Type"].toLongOr(0)) {
            case 1: u.BoatBayPointsUsed = static_cast<float>(u.BoatBayPointsUsed + rs["BBP"].toDoubleOr(0) * n); break;
            case 2: hangars = static_cast<float>(hangars + n); break;
            case 5: racks = static_cast<float>(racks + n); break;
            default: break;
        }
    }
}

SCUsage usage(std::initializer_list<const char*> queries, long id) {
    SCUsage u;
    float hangars = 0, racks = 0;
    for (const char* sql : queries) count(u, hangars, racks, sql, id);
    u.HangarBaysUsed = static_cast<int32_t>(roundHalfEven(hangars));
    u.XOGRacksUsed = static_cast<int32_t>(roundHalfEven(racks));
    return u;
}

}  // namespace

std::string GetSCDesc(long expendID) {
    return db()
        .scalar("SELECT t.Name FROM Expendables e JOIN TechSystem t ON t.TechSystemID = e.TechSystemID WHERE e.ExpendID = ?", {expendID})
        .toTextOr("");
}

SmallCraftTotal CalculateTotalSmallCraft(long fleetID) {
    Recordset rs = db().openRecordset(
        "SELECT COALESCE(SUM(x.Number), 0) AS total, COALESCE(SUM(CASE WHEN x.ExpendID IN (12, 26) THEN x.Number ELSE 0 END), 0) AS pin"
        " FROM Ship s JOIN ShipSC x ON x.ShipID = s.ShipID JOIN Expendables e ON e.ExpendID = x.ExpendID"
        " WHERE s.FleetID = ? AND e.Type = 1",
        {fleetID}, RecordsetType::Snapshot);
    return {rs["total"].toLongOr(0), rs["pin"].toLongOr(0)};
}

SCUsage ShipSCUsage(long shipID) {
    return usage({"SELECT e.Type, e.BoatBayPoints AS BBP, x.Number AS N FROM ShipSC x JOIN Expendables e ON e.ExpendID = x.ExpendID"
                  " WHERE x.ShipID = ?",
                  "SELECT e.Type, e.BoatBayPoints AS BBP, t.Number AS N FROM ShipyardTask t JOIN Expendables e ON e.ExpendID = t.SCID"
                  " WHERE t.ShipID = ?"},
                 shipID);
}

long FreeHoldSpace(long shipID) {
    const double used = db().scalar("SELECT COALESCE(SUM(n * t.CargoPoints), 0) FROM ("
                                    "  SELECT ExpendID AS id, NumExpend AS n FROM ShipItem WHERE ShipID = ?"
                                    "  UNION ALL SELECT SCID, Number FROM ShipyardTask WHERE ShipID = ? AND TaskTypeID <> 9) x"
                                    " JOIN Expendables e ON e.ExpendID = x.id JOIN TechSystem t ON t.TechSystemID = e.TechSystemID",
                                    {shipID, shipID})
                            .toDoubleOr(0);
    const double holds = db().scalar("SELECT c.AvailableHolds FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
                                     " JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE s.ShipID = ?",
                                     {shipID})
                             .toDoubleOr(0);
    return static_cast<long>(roundHalfEven(holds)) * kCargoPointsPerHold - static_cast<long>(roundHalfEven(used));
}

SCUsage ClassSCUsage(long shipClassID) {
    return usage({"SELECT e.Type, e.BoatBayPoints AS BBP, x.Number AS N FROM ClassSC x JOIN Expendables e ON e.ExpendID = x.ExpendID"
                  " WHERE x.ClassID = ?"},
                 shipClassID);
}

}  // namespace vt::supply

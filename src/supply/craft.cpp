#include "supply/craft.h"

#include <algorithm>

#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/shorthand.h"
#include "row/Expendables.h"
#include "row/TechSystem.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;

// A carried or ordered craft: its kind, boat-bay points and number.
struct CraftRow {
    int32_t Type{};
    double BBP{}, N{};
    VT_COLUMNS(CraftRow, Type, BBP, N)
};

struct CraftTotalRow {
    int32_t total{}, pin{};
    VT_COLUMNS(CraftTotalRow, total, pin)
};

// The items aboard or on order for a ship, per tech system they are built on.
struct HeldItems {
    TechSystemId TechSystemID;
    double n{};
    VT_COLUMNS(HeldItems, TechSystemID, n)
};

// Sums the rows of a (kind, boat-bay points, number) query in single precision, row by row.
void count(SCUsage& u, float& hangars, float& racks, const std::string& sql, long id) {
    for (const CraftRow& r : rows::query<CraftRow>(db(), sql, {id})) {
        const double n = r.N;
        if (r.Type == expendType(ExpendTypeKind::SmallCraft)) u.BoatBayPointsUsed = static_cast<float>(u.BoatBayPointsUsed + r.BBP * n);
        else if (r.Type == expendType(ExpendTypeKind::Fighter)) hangars = static_cast<float>(hangars + n);
        else if (r.Type == expendType(ExpendTypeKind::Gunboat)) racks = static_cast<float>(racks + n);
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
    const auto e = rows::find<row::Expendables>(db(), ExpendId(expendID));
    if (!e) return "";
    const row::TechSystem* t = rules<row::TechSystem>()->find(e->TechSystemID);
    return t ? t->Name : "";
}

SmallCraftTotal CalculateTotalSmallCraft(FleetId fleetID) {
    const auto t = rows::queryFirst<CraftTotalRow>(
        db(),
        "SELECT COALESCE(SUM(x.Number), 0) AS total, COALESCE(SUM(CASE WHEN x.ExpendID IN (12, 26) THEN x.Number ELSE 0 END), 0) AS pin"
        " FROM Ship s JOIN ShipSC x ON x.ShipID = s.ShipID JOIN Expendables e ON e.ExpendID = x.ExpendID"
        " WHERE s.FleetID = ? AND e.Type = ?",
        {fleetID, expendType(ExpendTypeKind::SmallCraft)});
    return {t->total, t->pin};
}

SCUsage ShipSCUsage(ShipId shipID) {
    return usage({"SELECT e.Type, e.BoatBayPoints AS BBP, x.Number AS N FROM ShipSC x JOIN Expendables e ON e.ExpendID = x.ExpendID"
                  " WHERE x.ShipID = ?",
                  "SELECT e.Type, e.BoatBayPoints AS BBP, t.Number AS N FROM ShipyardTask t JOIN Expendables e ON e.ExpendID = t.SCID"
                  " WHERE t.ShipID = ?"},
                 shipID.value());
}

long FreeHoldSpace(ShipId shipID) {
    const auto tech = rules<row::TechSystem>();
    double used = 0;
    for (const HeldItems& h : rows::query<HeldItems>(db(),
                                                     "SELECT e.TechSystemID, SUM(x.n) AS n FROM ("
                                                     "  SELECT ExpendID AS id, NumExpend AS n FROM ShipItem WHERE ShipID = ?"
                                                     "  UNION ALL SELECT SCID, Number FROM ShipyardTask WHERE ShipID = ? AND TaskTypeID <> ?) x"
                                                     " JOIN Expendables e ON e.ExpendID = x.id GROUP BY e.TechSystemID",
                                                     {shipID, shipID, taskTypeId(TaskKind::SmallCraft)}))
        if (const row::TechSystem* t = tech->find(h.TechSystemID)) used += h.n * t->CargoPoints;
    const double holds = db().scalar("SELECT c.AvailableHolds FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
                                     " JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE s.ShipID = ?",
                                     {shipID})
                             .toDoubleOr(0);
    // Destroyed holds carry nothing: their room leaves the class's free holds.
    double lost = 0;
    for (const HeldItems& d : rows::query<HeldItems>(db(), "SELECT ComponentID AS TechSystemID, Number AS n FROM DamagedComponent WHERE ShipID = ?",
                                                     {shipID}))
        if (const row::TechSystem* t = tech->find(d.TechSystemID))
            if (t->NoteID == NoteKind::CargoHold || t->NoteID == NoteKind::StoresHold) lost += d.n * t->AdditionalInfo;
    const long room = std::max(0L, static_cast<long>(roundHalfEven(holds)) * kCargoPointsPerHold - static_cast<long>(roundHalfEven(lost)));
    return room - static_cast<long>(roundHalfEven(used));
}

SCUsage ClassSCUsage(long shipClassID) {
    return usage({"SELECT e.Type, e.BoatBayPoints AS BBP, x.Number AS N FROM ClassSC x JOIN Expendables e ON e.ExpendID = x.ExpendID"
                  " WHERE x.ClassID = ?"},
                 shipClassID);
}

}  // namespace vt::supply

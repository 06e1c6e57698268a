#include "supply/controlsheet.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/shorthand.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

constexpr int32_t kMilitaryEngine = 22, kCommercialEngine = 19, kJEngine = 169, kEngineTuner = 74;

// The ship's class, design and hull type (0 where missing).
struct ShipFrame {
    long classID = 0, designID = 0, hullTypeID = 0;
};
ShipFrame frameOf(int32_t shipID) {
    Recordset rs = db().openRecordset("SELECT c.ShipClassID, c.DesignID, d.HullTypeID FROM Ship s"
                                      " JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
                                      " LEFT JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE s.ShipID = ?",
                                      {L(shipID)}, RecordsetType::Snapshot);
    if (rs.eof()) return {};
    return {rs["ShipClassID"].toLongOr(0), rs["DesignID"].toLongOr(0), rs["HullTypeID"].toLongOr(0)};
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The token of one component row of N systems, D of them destroyed.
std::string token(const std::string& code, int n, int d) {
    if (n == 1) return d == 0 ? code : "x";
    if (n == 2) return d == 0 ? code + code : d == 1 ? "x" + code : "xx";
    const int intact = std::max(0, n - d);
    const std::string mark = d <= 0 ? "" : d == 1 ? "x" : d == 2 ? "xx" : "xxx";
    const std::string rest = intact == 0 ? "" : intact == 1 ? code : intact == 2 ? code + code : code + "x" + std::to_string(intact);
    return mark + rest;
}

}  // namespace

CompDamageSums UpdateCompDamage(int32_t shipID) {
    CompDamageSums s;
    const char* sum = "SELECT COALESCE(SUM(Number), 0) FROM DamagedComponent WHERE ShipID = ?";
    s.removed = db().scalar(sum, {L(shipID)}).toLongLong();
    db().execute("DELETE FROM DamagedComponent WHERE ShipID = ?", {L(shipID)});
    db().execute("INSERT INTO DamagedComponent (ShipID, ComponentID, Number) SELECT d.ShipID, o.TechSystemID, SUM(d.NumberDamaged)"
                 " FROM DamagedDesignComp d JOIN DesignCompOrder o ON o.DesignCompOrderID = d.DesignCompOrderID"
                 " WHERE d.ShipID = ? GROUP BY d.ShipID, o.TechSystemID",
                 {L(shipID)});
    s.added = db().scalar(sum, {L(shipID)}).toLongLong();
    return s;
}

int32_t CalculateSpeed(int32_t shipID, int32_t& turnMode) {
    turnMode = 0;
    const ShipFrame f = frameOf(shipID);
    Recordset hull = db().openRecordset("SELECT * FROM HullType WHERE HullTypeID = ?", {L(f.hullTypeID)}, RecordsetType::Snapshot);
    if (hull.eof() || hull["MaxMilSpeed"].toLongOr(0) == 0) return 0;

    std::map<long, long> installed, destroyed;
    for (Recordset rs = db().openRecordset("SELECT o.TechSystemID, SUM(o.NumberOfSystems) AS N FROM DesignCompOrder o"
                                           " JOIN TechSystem t ON t.TechSystemID = o.TechSystemID"
                                           " WHERE o.ShipDesignID = ? AND t.Engine <> 0 GROUP BY o.TechSystemID",
                                           {L(f.designID)}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        installed[rs["TechSystemID"].toLongOr(0)] = rs["N"].toLongOr(0);
    for (Recordset rs = db().openRecordset("SELECT ComponentID, Number FROM DamagedComponent WHERE ShipID = ? AND ComponentID IN (?, ?, ?)",
                                           {L(shipID), L(kMilitaryEngine), L(kCommercialEngine), L(kJEngine)},
                                           RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        destroyed[rs["ComponentID"].toLongOr(0)] = rs["Number"].toLongOr(0);

    struct Kind {
        long tech;
        const char *perMP, *max;
    };
    static const Kind kinds[] = {{kMilitaryEngine, "EngPerMP", "MaxMilSpeed"},
                                 {kCommercialEngine, "EngPerMP", "MaxCommSpeed"},
                                 {kJEngine, "JEngPerMP", "MaxJSpeed"}};
    int32_t speed = 0;
    long driving = kMilitaryEngine;
    for (const Kind& k : kinds) {
        const long intact = installed[k.tech] - destroyed[k.tech];
        const double perMP = hull[k.perMP].toDoubleOr(0);
        if (intact <= 0 || perMP <= 0) continue;  // no engines per movement point: that kind adds no speed
        const int32_t candidate =
            std::min(static_cast<int32_t>(std::floor(intact / perMP)), static_cast<int32_t>(hull[k.max].toLongOr(0)));
        if (k.tech == kMilitaryEngine) {
            speed = candidate;
        } else if (candidate > speed) {
            speed = candidate;
            driving = k.tech;
        }
    }

    turnMode = db().scalar("SELECT TurnMode FROM ShipClass WHERE ShipClassID = ?", {L(f.classID)}).toLongOr(0);
    Recordset design = db().openRecordset("SELECT AdvMan, AdvMan2, AdvMan3 FROM ShipDesign WHERE ShipDesignID = ?", {L(f.designID)},
                                          RecordsetType::Snapshot);
    if (!design.eof()) {
        const long lost = destroyed[driving];
        const bool adv3 = design["AdvMan3"].toBoolOr(false);
        if ((design["AdvMan"].toBoolOr(false) || design["AdvMan2"].toBoolOr(false) || adv3) && lost >= 1) ++turnMode;
        if (adv3 && lost >= hull[driving == kJEngine ? "AM3JLoss" : "AM3Loss"].toLongOr(0)) ++turnMode;
    }
    return speed;
}

std::string UpdateControlSheet(int32_t shipID) {
    int32_t turnMode = 0;
    const int32_t speed = CalculateSpeed(shipID, turnMode);
    const ShipFrame f = frameOf(shipID);
    std::string line;
    bool spaced = false;
    Recordset cls = db().openRecordset("SELECT DesignCode FROM ShipClass WHERE ShipClassID = ?", {L(f.classID)}, RecordsetType::Snapshot);
    if (!cls.eof()) {
        spaced = cls["DesignCode"].toTextOr("").find(' ') == 3;
        line = "[" + std::to_string(turnMode) + "]" + (spaced ? " " : "");
    }
    for (Recordset rs = db().openRecordset(
             "SELECT o.TechSystemID, o.NumberOfSystems AS N, t.Code, t.Engine, COALESCE(d.NumberDamaged, 0) AS D"
             " FROM DesignCompOrder o JOIN TechSystem t ON t.TechSystemID = o.TechSystemID"
             " LEFT JOIN DamagedDesignComp d ON d.ShipID = ? AND d.DesignCompOrderID = o.DesignCompOrderID"
             " WHERE o.ShipDesignID = ? ORDER BY o.DesignCompOrderID",
             {L(shipID), L(f.designID)}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        const std::string code = rs["Code"].toTextOr("");
        const int n = rs["N"].toLongOr(0), d = rs["D"].toLongOr(0);
        if (rs["Engine"].toBoolOr(false)) {
            const int lost = std::clamp(d, 0, std::max(n, 0));
            line += "(" + repeat("x", lost) + repeat(code, std::max(n, 0) - lost) + ")";
        } else if (rs["TechSystemID"].toLongOr(0) == kEngineTuner) {
            if (!line.empty()) line.pop_back();
            line += d == 0 ? "-It)" : "-x)";
        } else {
            line += token(code, n, d);
        }
    }
    line += std::string(spaced ? " " : "") + "[" + std::to_string(speed) + "]";
    db().execute("UPDATE Ship SET CurrentControl = ? WHERE ShipID = ?", {line, L(shipID)});
    return line;
}

}  // namespace vt::supply

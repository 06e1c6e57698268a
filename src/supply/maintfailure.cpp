#include "supply/maintfailure.h"

#include <vector>

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/dice.h"
#include "core/numbers.h"
#include "core/rules/kinds.h"
#include "supply/controlsheet.h"
#include "supply/craft.h"
#include "supply/minister.h"
#include "core/shorthand.h"

namespace vt::supply {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

// How many of `n` systems fail their rolls against the threshold.
long failures(long n, double threshold) {
    long lost = 0;
    for (long i = 0; i < n; ++i)
        if (RollDice(1000) <= threshold) ++lost;
    return lost;
}

}  // namespace

float SetShipUnsupplied(int32_t shipID, float months) {
    db().execute("UPDATE Ship SET NoMaintTurns = NoMaintTurns + ? WHERE ShipID = ?", {static_cast<double>(months), L(shipID)});
    // Read as an expression: an older database declares the column whole-numbered.
    return static_cast<float>(db().scalar("SELECT NoMaintTurns * 1.0 FROM Ship WHERE ShipID = ?", {L(shipID)}).toDoubleOr(0));
}

void MaintenanceFailure(int32_t shipID, const std::string& shipName, int32_t crewGradeID, float unsupplied, std::string& report) {
    const float t = SetShipUnsupplied(shipID, unsupplied);
    const float m = static_cast<float>(
        db().scalar("SELECT SysFailureMod FROM CrewGrade WHERE CrewGradeID = ?", {L(crewGradeID)}).toDoubleOr(0));
    const float c = static_cast<float>((t + 1.0) * (t + 1.0) * 10 * m);

    // Systems on board, slot by slot in component order.
    struct Slot {
        long orderID, systems, damaged;
        bool hasRow;
        double threshold;
    };
    std::vector<Slot> slots;
    for (Recordset rs = db().openRecordset(
             "SELECT o.DesignCompOrderID, o.NumberOfSystems, t.NoteID, t.NoMaintFailure, d.NumberDamaged, d.ShipID AS Damaged"
             " FROM Ship s JOIN ShipClass c ON c.ShipClassID = s.ShipClassID"
             " JOIN DesignCompOrder o ON o.ShipDesignID = c.DesignID JOIN TechSystem t ON t.TechSystemID = o.TechSystemID"
             " LEFT JOIN DamagedDesignComp d ON d.ShipID = s.ShipID AND d.DesignCompOrderID = o.DesignCompOrderID"
             " WHERE s.ShipID = ? ORDER BY o.DesignCompOrderID",
             {L(shipID)}, RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        if (rs["NoMaintFailure"].isNull() || rs["NoMaintFailure"].toBool()) continue;
        const NoteId note(rs["NoteID"].toLongOr(0));
        const bool lifeSupport =
            note == NoteKind::LifeSupport || note == NoteKind::Quarters || note == NoteKind::QuartersAndLifeSupport;
        slots.push_back({rs["DesignCompOrderID"].toLongOr(0), rs["NumberOfSystems"].toLongOr(0), rs["NumberDamaged"].toLongOr(0),
                         !rs["Damaged"].isNull(), lifeSupport ? c / 2.0 : static_cast<double>(c)});
    }
    long lost = 0;
    for (const Slot& s : slots) {
        const long atRisk = s.hasRow ? s.systems - s.damaged : s.systems;
        if (atRisk < 1) continue;
        const long n = failures(atRisk, s.threshold);
        if (n < 1) continue;
        lost += n;
        if (s.hasRow)
            db().execute("UPDATE DamagedDesignComp SET NumberDamaged = NumberDamaged + ? WHERE ShipID = ? AND DesignCompOrderID = ?",
                         {n, L(shipID), s.orderID});
        else
            db().execute("INSERT INTO DamagedDesignComp (ShipID, DesignCompOrderID, NumberDamaged) VALUES (?, ?, ?)",
                         {L(shipID), s.orderID, n});
    }

    // Carried craft always face the full threshold. Every kind that lost craft is named.
    std::string craft;
    struct Carried {
        long id, expendID, number;
    };
    std::vector<Carried> carried;
    for (Recordset rs = db().openRecordset("SELECT ShipSCID, ExpendID, Number FROM ShipSC WHERE ShipID = ? ORDER BY ShipSCID", {L(shipID)},
                                           RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        carried.push_back({rs["ShipSCID"].toLongOr(0), rs["ExpendID"].toLongOr(0), rs["Number"].toLongOr(0)});
    for (const Carried& k : carried) {
        const long n = failures(k.number, c);
        if (n < 1) continue;
        craft += ", " + std::to_string(n) + "x " + GetSCDesc(k.expendID);
        if (n == k.number)
            db().execute("DELETE FROM ShipSC WHERE ShipSCID = ?", {k.id});
        else
            db().execute("UPDATE ShipSC SET Number = ? WHERE ShipSCID = ?", {k.number - n, k.id});
    }

    if (lost == 0 && craft.empty()) return;
    report += shipName + " has suffered the loss of " + std::to_string(lost) + (lost == 1 ? " onboard system" : " onboard systems") +
              (craft.empty() ? "." : craft) + kCRLF;
    report += "Chance of maintenance failure was " + FixedText(c / 10.0, 1) + "%." + kCRLF;
    report += "Total turns without maintenance: " + FixedText(t, 2) + kCRLF;
    report += "Modification for grade: x" + GeneralText(m, 7) + kCRLF;
    if (lost == 0) {  // only craft were lost: the ship's own damage is unchanged
        report += kCRLF;
        return;
    }
    UpdateCompDamage(shipID);
    report += UpdateControlSheet(shipID) + kCRLF + kCRLF;
}

}  // namespace vt::supply

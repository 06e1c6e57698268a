#include "classes/companions.h"

#include <cmath>

#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/dialogs.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/state.h"
#include "classes/classes.h"
#include "fleets/organise.h"
#include "core/shorthand.h"

namespace vt::classes {

namespace {
using vt::shorthand::db;

std::vector<FillItem> readCompanionItems(const std::string& sql, const Params& ps) {
    std::vector<FillItem> out;
    auto rs = db().openRecordset(sql, ps, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) out.push_back({rs.field(1).toTextOr(""), rs.field(0).toLongOr(0)});
    return out;
}
}  // namespace

std::vector<FillItem> obRaceEntries() { return raceEntries(game().nGameID); }

std::vector<FillItem> obClassEntries(long raceID) {
    return readCompanionItems("SELECT ShipClassID, ClassName FROM ShipClass WHERE RaceID = ? ORDER BY ClassName COLLATE NATURALSORT, ShipClassID",
                     {raceID});
}

std::vector<FillItem> obFleetEntries(long raceID) {
    return readCompanionItems("SELECT FleetID, FleetName FROM Fleet WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID", {raceID});
}

OBResult createOB(long raceID, long fleetID, long classID, const std::string& numberText, bool withSC) {
    OBResult r;
    if (classID <= 0) {
        dialogs().message(kChooseClassOB);
        r.refusal = OBRefusal::Class;
        return r;
    }
    if (raceID <= 0) {
        dialogs().message(kChooseRaceOB);
        r.refusal = OBRefusal::Race;
        return r;
    }
    if (fleetID <= 0) {
        dialogs().message(kChooseFleetOB);
        r.refusal = OBRefusal::Fleet;
        return r;
    }
    double n = 0;
    if (!parseNumber(numberText, n) || n != std::floor(n) || n < 1 || n > kMaxFastOB) {
        dialogs().message(kFastOBNumber);
        r.refusal = OBRefusal::Number;
        return r;
    }
    if (!passGuard(Guard{GuardKind::SpaceMaster, kNoSMPermission})) {
        r.refusal = OBRefusal::Rights;
        return r;
    }
    const int count = static_cast<int>(n);
    runAction("cmdSave", [&] {
        auto cls = db().openRecordset(
            "SELECT ClassName, TotalNumber, DesignCode, PrefabID FROM ShipClass WHERE ShipClassID = ? AND RaceID = ?",
            {classID, raceID}, RecordsetType::Snapshot);
        auto race = db().openRecordset("SELECT BaseGradeID, AtWar FROM Race WHERE RaceID = ?", {raceID},
                                       RecordsetType::Snapshot);
        const bool fleetOK =
            !db().scalar("SELECT FleetID FROM Fleet WHERE FleetID = ? AND RaceID = ?", {fleetID, raceID}).isEmpty();
        if (cls.eof() || race.eof() || !fleetOK) {
            dialogs().message(cls.eof() ? kChooseClassOB : race.eof() ? kChooseRaceOB : kChooseFleetOB);
            return;
        }
        const std::string className = cls["ClassName"].toTextOr("");
        const int32_t first = cls["TotalNumber"].toLongOr(0);
        const long mapGroup = fleets::mainGroupID(fleetID);
        const int32_t grade = race["BaseGradeID"].toLongOr(0);
        const int32_t advance = race["AtWar"].toLongOr(0) + 1;
        const bool prefab = cls["PrefabID"].toLongOr(0) > 0;
        for (int i = 1; i <= count; ++i) {
            db().execute(
                "INSERT INTO Ship (FleetID, MapGroupID, RaceID, ShipClassID, Magazine, Details, Battles, Grade, Constructed, "
                "CrewGradeID, CrewGradeAdvanceID, ShipName, CurrentControl, Prefab) "
                "VALUES (?, ?, ?, ?, 'No loadout specified ', 'Additional Details', 0, 'Average', ?, ?, ?, ?, ?, ?)",
                {fleetID, mapGroup, raceID, classID, game().nGameTurn, grade, advance,
                 numberedName(className, first + i), cls["DesignCode"], prefab});
            if (withSC)
                db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ?, ExpendID, Number FROM ClassSC "
                             "WHERE ClassID = ? ORDER BY ClassSCID",
                             {db().lastInsertId(), classID});
        }
        db().execute("UPDATE ShipClass SET TotalNumber = ? WHERE ShipClassID = ?", {first + count, classID});
        r.added = count;
    });
    return r;
}

std::vector<FillItem> refitOldClasses(long raceID) {
    return readCompanionItems(
        "SELECT ShipClassID, ClassName FROM ShipClass WHERE RaceID = ? AND PrefabID = 0 ORDER BY ClassName COLLATE NATURALSORT, ShipClassID",
        {raceID});
}

std::vector<FillItem> refitNewClasses(long raceID, long oldClassID) {
    const Variant hull = db().scalar(
        "SELECT d.HullTypeID FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE c.ShipClassID = ?",
        {oldClassID});
    if (hull.isEmpty()) return {};
    return readCompanionItems(
        "SELECT c.ShipClassID, c.ClassName FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID "
        "WHERE d.HullTypeID = ? AND d.RaceID = ? AND c.PrefabID = 0 AND c.ShipClassID <> ? "
        "ORDER BY c.ClassName COLLATE NATURALSORT, c.ShipClassID",
        {hull, raceID, oldClassID});
}

std::string refitCostText(long oldClassID, long newClassID) {
    const Variant v =
        db().scalar("SELECT Cost FROM RefitCost WHERE OldClassID = ? AND NewClassID = ?", {oldClassID, newClassID});
    return v.isEmpty() || v.isNull() ? kNoStoredCost : NumberText(v.toDouble());
}

bool saveRefitCost(long oldClassID, long newClassID, const std::string& costText) {
    if (oldClassID <= 0) {
        dialogs().message(kChooseOldClass);
        return false;
    }
    if (newClassID <= 0) {
        dialogs().message(kChooseNewClass);
        return false;
    }
    const auto typed = readNumberBox(costText, kRefitCostField);
    if (!typed) {
        dialogs().message(rangeMessage(kRefitCostField));
        return false;
    }
    const double cost = *typed;
    return runAction("cmdSave", [&] {
        db().execute("INSERT INTO RefitCost (OldClassID, NewClassID, Cost) SELECT ?, ?, ? WHERE NOT EXISTS "
                     "(SELECT 1 FROM RefitCost WHERE OldClassID = ? AND NewClassID = ?)",
                     {oldClassID, newClassID, cost, oldClassID, newClassID});
        db().execute("UPDATE RefitCost SET Cost = ? WHERE OldClassID = ? AND NewClassID = ?", {cost, oldClassID, newClassID});
    });
}

std::vector<FillItem> classNameOffers(long raceID) {
    std::vector<FillItem> out;
    if (game().bUseThemes &&
        db().scalar("SELECT ThemeID FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0) > 1)
        out = readCompanionItems("SELECT RaceClassNameID, RaceClassName FROM RaceClassName WHERE RaceID = ? ORDER BY RaceClassNameID",
                        {raceID});
    if (out.empty()) out.push_back({kNoNamesAvailable, 0});
    return out;
}

ChosenClassName takeClassName(long raceID, const std::string& text, int32_t raceClassNameID) {
    ChosenClassName c{raceID, text};
    if (raceClassNameID > 0)
        runAction("cmdSelect", [&] {
            db().execute("DELETE FROM RaceClassName WHERE RaceClassNameID = ? AND RaceID = ?", {raceClassNameID, raceID});
        });
    return c;
}

}  // namespace vt::classes

#include "classes/companions.h"

#include <cmath>

#include "core/action.h"
#include "core/lookups.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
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

// A list line selected AS id and AS text.
struct CompanionItem {
    int32_t id{};
    std::string text;
    VT_COLUMNS(CompanionItem, id, text)
};

std::vector<FillItem> readCompanionItems(const std::string& sql, const Params& ps) {
    std::vector<FillItem> out;
    for (const CompanionItem& i : rows::query<CompanionItem>(db(), sql, ps)) out.push_back({i.text, i.id});
    return out;
}
}  // namespace

std::vector<FillItem> obRaceEntries() { return raceEntries(game().nGameID); }

std::vector<FillItem> obClassEntries(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    return readCompanionItems("SELECT ShipClassID AS id, ClassName AS text FROM ShipClass WHERE RaceID = ? ORDER BY ClassName COLLATE NATURALSORT, ShipClassID",
                     {raceID});
}

std::vector<FillItem> obFleetEntries(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    return readCompanionItems("SELECT FleetID AS id, FleetName AS text FROM Fleet WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID", {raceID});
}

OBResult createOB(const RaceAccess& access, RaceId raceID, FleetId fleetID, ShipClassId classID, const std::string& numberText, bool withSC) {
    OBResult r;
    if (classID.value() <= 0) {
        dialogs().message(kChooseClassOB);
        r.refusal = OBRefusal::Class;
        return r;
    }
    if (raceID.value() <= 0) {
        dialogs().message(kChooseRaceOB);
        r.refusal = OBRefusal::Race;
        return r;
    }
    if (fleetID.value() <= 0) {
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
    if (!access.spaceMaster() && !askSpaceMasterAccess().spaceMaster()) {
        dialogs().message(kNoSMPermission);
        r.refusal = OBRefusal::Rights;
        return r;
    }
    const int count = static_cast<int>(n);
    runAction("cmdSave", [&] {
        const auto cls = rows::first<row::ShipClass>(db(), "WHERE ShipClassID = ? AND RaceID = ?", {classID, raceID});
        const auto race = rows::find<row::Race>(db(), RaceId(raceID));
        const bool fleetOK =
            !db().scalar("SELECT FleetID FROM Fleet WHERE FleetID = ? AND RaceID = ?", {fleetID, raceID}).isEmpty();
        if (!cls || !race || !fleetOK) {
            dialogs().message(!cls ? kChooseClassOB : !race ? kChooseRaceOB : kChooseFleetOB);
            return;
        }
        const std::string& className = cls->ClassName;
        const int32_t first = cls->TotalNumber;
        const MapGroupId mapGroup = fleets::mainGroupID(fleetID);
        for (int i = 1; i <= count; ++i) {
            row::Ship ship;
            ship.FleetID = FleetId(fleetID);
            ship.MapGroupID = mapGroup;
            ship.RaceID = race->RaceID;
            ship.ShipClassID = cls->ShipClassID;
            ship.Magazine = "No loadout specified ";
            ship.Details = "Additional Details";
            ship.Grade = "Average";
            ship.Constructed = game().nGameTurn;
            ship.CrewGradeID = CrewGradeId(crewGradeWithin(race->BaseGradeID));
            ship.CrewGradeAdvanceID = CrewGradeAdvanceId(race->AtWar + 1);
            ship.ShipName = numberedName(className, first + i);
            ship.CurrentControl = cls->DesignCode;
            ship.Prefab = cls->PrefabID > 0;
            rows::insert(db(), ship);
            if (withSC)
                db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ?, ExpendID, Number FROM ClassSC "
                             "WHERE ClassID = ? ORDER BY ClassSCID",
                             {ship.ShipID, classID});
        }
        db().execute("UPDATE ShipClass SET TotalNumber = ? WHERE ShipClassID = ?", {first + count, classID});
        r.added = count;
    });
    return r;
}

std::vector<FillItem> refitOldClasses(RaceId raceID) {
    return readCompanionItems(
        "SELECT ShipClassID AS id, ClassName AS text FROM ShipClass WHERE RaceID = ? AND PrefabID = 0 ORDER BY ClassName COLLATE NATURALSORT, ShipClassID",
        {raceID});
}

std::vector<FillItem> refitNewClasses(RaceId raceID, ShipClassId oldClassID) {
    const Variant hull = db().scalar(
        "SELECT d.HullTypeID FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE c.ShipClassID = ?",
        {oldClassID});
    if (hull.isEmpty()) return {};
    return readCompanionItems(
        "SELECT c.ShipClassID AS id, c.ClassName AS text FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID "
        "WHERE d.HullTypeID = ? AND d.RaceID = ? AND c.PrefabID = 0 AND c.ShipClassID <> ? "
        "ORDER BY c.ClassName COLLATE NATURALSORT, c.ShipClassID",
        {hull, raceID, oldClassID});
}

std::string refitCostText(ShipClassId oldClassID, ShipClassId newClassID) {
    const Variant v =
        db().scalar("SELECT Cost FROM RefitCost WHERE OldClassID = ? AND NewClassID = ?", {oldClassID, newClassID});
    return v.isEmpty() || v.isNull() ? kNoStoredCost : NumberText(v.toDouble());
}

bool saveRefitCost(ShipClassId oldClassID, ShipClassId newClassID, const std::string& costText) {
    if (oldClassID.value() <= 0) {
        dialogs().message(kChooseOldClass);
        return false;
    }
    if (newClassID.value() <= 0) {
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

std::vector<FillItem> classNameOffers(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    std::vector<FillItem> out;
    if (game().bUseThemes &&
        db().scalar("SELECT ThemeID FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0) > 1)
        out = readCompanionItems("SELECT RaceClassNameID AS id, RaceClassName AS text FROM RaceClassName WHERE RaceID = ? ORDER BY RaceClassNameID",
                        {raceID});
    if (out.empty()) out.push_back({kNoNamesAvailable, 0});
    return out;
}

ChosenClassName takeClassName(const RaceAccess& access, RaceId raceID, const std::string& text, int32_t raceClassNameID) {
    ChosenClassName c{raceID, text};
    // A refused pick hands over no name.
    if (raceClassNameID > 0 && !runAction("cmdSelect", [&] {
            access.require(raceID);
            db().execute("DELETE FROM RaceClassName WHERE RaceClassNameID = ? AND RaceID = ?", {raceClassNameID, raceID});
        }))
        c.name.clear();
    return c;
}

}  // namespace vt::classes

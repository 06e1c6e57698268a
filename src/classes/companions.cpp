#include "classes/companions.h"

#include <cmath>

#include "core/action.h"
#include "core/gamesettings.h"
#include "core/lookups.h"
#include "core/db/rows.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/owners.h"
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

OBPlan planOB(RaceId raceID, FleetId fleetID, ShipClassId classID, const std::string& numberText, bool withSC) {
    OBPlan p;
    p.cmd.fleetID = fleetID;
    p.cmd.classID = classID;
    p.cmd.withSC = withSC;
    auto refuse = [&](OBRefusal r, const char* text) {
        p.refusal = r;
        p.message = text;
        return p;
    };
    if (classID.value() <= 0) return refuse(OBRefusal::Class, kChooseClassOB);
    if (raceID.value() <= 0) return refuse(OBRefusal::Race, kChooseRaceOB);
    if (fleetID.value() <= 0) return refuse(OBRefusal::Fleet, kChooseFleetOB);
    const std::optional<double> n = readNumberBox(numberText, kFastOBField);
    if (!n) return refuse(OBRefusal::Number, kFastOBNumber);
    p.cmd.count = static_cast<int32_t>(*n);
    return p;
}

CommandRefusal CreateOB::check(RaceId race) const {
    const RaceId raceID = race;
    if (!raceID) return std::string(kChooseFleetOB);
    if (raceOf(classID) != raceID) return std::string(kChooseClassOB);
    // The ships are numbered on from the class's count, which its 32-bit column must still hold.
    const auto cls = rows::find<row::ShipClass>(db(), classID);
    if (cls && count > 0 && int64_t{cls->TotalNumber} + count > 2147483647) return std::string(kOBCountFull);
    return std::nullopt;
}

// All ships in one statement, so that an order of battle of any size is quickly made;
// AUTOINCREMENT gives them keys above every earlier ship.
void CreateOB::apply(RaceId raceID) {
    if (count < 1) return;
    const auto cls = rows::find<row::ShipClass>(db(), classID);
    const auto race = rows::find<row::Race>(db(), raceID);
    const int64_t first = cls->TotalNumber;
    const long before = db().scalar("SELECT COALESCE(MAX(ShipID), 0) FROM Ship").toLongOr(0);
    db().execute(
        "WITH RECURSIVE k(n) AS (SELECT ? UNION ALL SELECT n + 1 FROM k WHERE n < ?)"
        " INSERT INTO Ship (FleetID, MapGroupID, RaceID, ShipClassID, Magazine, Details, Grade, Constructed, CrewGradeID,"
        " CrewGradeAdvanceID, ShipName, CurrentControl, Prefab)"
        " SELECT ?, ?, ?, ?, 'No loadout specified ', 'Additional Details', 'Average', ?, ?, ?,"
        " ? || CASE WHEN n < 10 THEN ' 00' WHEN n < 100 THEN ' 0' ELSE ' ' END || n, ?, ? FROM k ORDER BY n",
        {Variant(first + 1), Variant(first + count), fleetID, fleets::mainGroupID(fleetID), race->RaceID, cls->ShipClassID,
         game().nGameTurn, crewGradeWithin(race->BaseGradeID), race->AtWar + 1, cls->ClassName, cls->DesignCode, cls->PrefabID > 0});
    if (withSC)
        db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT s.ShipID, x.ExpendID, x.Number FROM Ship s, ClassSC x"
                     " WHERE s.ShipID > ? AND x.ClassID = ? ORDER BY s.ShipID, x.ClassSCID",
                     {before, classID});
    db().execute("UPDATE ShipClass SET TotalNumber = ? WHERE ShipClassID = ?", {Variant(first + count), classID});
    added = count;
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

std::optional<SaveRefitCost> readRefitCost(ShipClassId oldClassID, ShipClassId newClassID, const std::string& costText,
                                           std::string* refusal) {
    auto refuse = [&](const std::string& text) {
        if (refusal) *refusal = text;
        return std::nullopt;
    };
    if (oldClassID.value() <= 0) return refuse(kChooseOldClass);
    if (newClassID.value() <= 0) return refuse(kChooseNewClass);
    const auto typed = readNumberBox(costText, kRefitCostField);
    if (!typed) return refuse(rangeMessage(kRefitCostField));
    SaveRefitCost c;
    c.oldClassID = oldClassID;
    c.newClassID = newClassID;
    c.cost = *typed;
    return c;
}

CommandRefusal SaveRefitCost::check(RaceId race) const {
    if (!rows::find<row::ShipClass>(db(), oldClassID)) return std::string(kChooseOldClass);
    if (raceOf(newClassID) != race) return std::string(kChooseNewClass);
    return std::nullopt;
}

void SaveRefitCost::apply() {
    db().execute("INSERT INTO RefitCost (OldClassID, NewClassID, Cost) SELECT ?, ?, ? WHERE NOT EXISTS "
                 "(SELECT 1 FROM RefitCost WHERE OldClassID = ? AND NewClassID = ?)",
                 {oldClassID, newClassID, cost, oldClassID, newClassID});
    db().execute("UPDATE RefitCost SET Cost = ? WHERE OldClassID = ? AND NewClassID = ?", {cost, oldClassID, newClassID});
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

CommandRefusal TakeClassName::check(RaceId race) const {
    // Taken meanwhile (by another copy of the program, say): it is not handed out twice.
    if (!race) return std::string(kClassNameGone);
    return std::nullopt;
}

void TakeClassName::apply() { db().execute("DELETE FROM RaceClassName WHERE RaceClassNameID = ?", {raceClassNameID}); }

}  // namespace vt::classes

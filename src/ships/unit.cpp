#include "ships/unit.h"

#include <algorithm>
#include <cmath>

#include "core/namelength.h"
#include "core/action.h"
#include "core/lookups.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/menuguards.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/state.h"
#include "core/textlog.h"
#include "fleets/organise.h"
#include "ships/loads.h"
#include "ships/shipnames.h"
#include "supply/controlsheet.h"
#include "core/rules/catalogue.h"
#include "row/CrewGrade.h"
#include "row/CrewGradeAdvance.h"
#include "row/EconomicTurns.h"
#include "row/Expendables.h"
#include "row/Fleet.h"
#include "row/GovType.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/ShipItem.h"
#include "row/ShipSC.h"
#include "row/ShipWeapon.h"
#include "row/ShipXO.h"
#include "row/TechSystem.h"
#include "core/shorthand.h"
#include "core/access.h"

namespace vt::ships {

namespace {

using vt::shorthand::db;

// A list line selected AS id and AS text.
struct UnitListLine {
    int32_t id{};
    std::string text;
    VT_COLUMNS(UnitListLine, id, text)
};

std::vector<Entry> entries(const std::string& sql, const Params& ps) {
    std::vector<Entry> out;
    for (const UnitListLine& l : rows::query<UnitListLine>(db(), sql, ps)) out.push_back({l.text, l.id});
    return out;
}

// Characters of a UTF-8 text and its first n characters.
size_t charCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
size_t byteOfChar(const std::string& s, size_t n) {
    size_t i = 0, seen = 0;
    for (; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == n) break;
    return i;
}

// Ships made, copied or refitted from nothing are the referee's: the window's access if it is the
// Space Master's, otherwise the Space Master password now.
bool spaceMaster(const UnitState& s) {
    if (s.access.spaceMaster() || askSpaceMasterAccess().spaceMaster()) return true;
    dialogs().message(kNeedSMForUnits);
    return false;
}

// The commands act only for a race the window's access covers.
bool mayAct(const UnitState& s) {
    if (s.access.covers(s.raceID)) return true;
    dialogs().message(kNotAuthorised);
    return false;
}

bool shipOfRace(ShipId shipID, RaceId raceID) {
    return shipID.value() > 0 &&
           db().scalar("SELECT COUNT(*) FROM Ship WHERE ShipID = ? AND RaceID = ?", {shipID, raceID}).toLongOr(0) > 0;
}

bool hasYardTask(ShipId shipID) {
    return db().scalar("SELECT EXISTS (SELECT 1 FROM ShipyardTask WHERE ShipID = ?)", {shipID}).toLongOr(0) != 0;
}

// A ship made for the race starts at its base grade and its at-war advance.
long raceAdvance(RaceId raceID) {
    return db().scalar("SELECT AtWar FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0) + 1;
}

void removeShip(ShipId shipID) { fleets::deleteShipsAndDependants("SELECT ? AS ShipID", {shipID}); }

}  // namespace

std::vector<Entry> raceEntries() {
    return entries("SELECT RaceID AS id, RaceTitle AS text FROM Race WHERE GameID = ? AND \"Default\" = 0"
                   " ORDER BY RaceTitle COLLATE NATURALSORT, RaceID",
                   {game().nGameID});
}

std::vector<Entry> shipEntries(const RaceAccess& access, RaceId raceID, bool damagedOnly) {
    access.require(raceID);
    return entries(std::string("SELECT ShipID AS id, ShipName AS text FROM Ship WHERE RaceID = ?") +
                       (damagedOnly ? " AND RepairCost > 0" : "") + " ORDER BY ShipName COLLATE NATURALSORT, ShipID",
                   {raceID});
}

std::vector<Entry> classEntries(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    return entries("SELECT ShipClassID AS id, ClassName AS text FROM ShipClass WHERE RaceID = ?"
                   " ORDER BY ClassName COLLATE NATURALSORT, ShipClassID",
                   {raceID});
}

std::vector<Entry> fleetEntries(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    return entries("SELECT FleetID AS id, FleetName AS text FROM Fleet WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID",
                   {raceID});
}

std::vector<Entry> gradeEntries() {
    std::vector<Entry> out;
    for (const row::CrewGrade& g : *rules<row::CrewGrade>()) out.push_back({g.CrewGrade_, g.CrewGradeID.value()});
    return out;
}

std::vector<Entry> advanceEntries() {
    std::vector<Entry> out;
    for (const row::CrewGradeAdvance& a : *rules<row::CrewGradeAdvance>())
        out.push_back({a.CrewGradeAdvance_, a.CrewGradeAdvanceID.value()});
    return out;
}

RaceChoice chooseRace(RaceId raceID) {
    RaceChoice c;
    const auto found = rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?", {raceID, game().nGameID});
    if (!found) {
        dialogs().message("No Record of Race in cboRace_Click");
        return c;
    }
    const row::Race& race = *found;
    // A government type without a row has no static grade.
    const auto govTypes = rules<row::GovType>();
    const row::GovType* govType = govTypes->find(race.GovTypeID);
    c.found = true;
    c.RaceID = race.RaceID;
    c.TechLevel = race.TechLevel;
    c.BaseGradeID = race.BaseGradeID;
    c.AtWar = race.AtWar;
    c.staticGrade = govType && govType->StaticGradeID > 0;
    const auto& l = logon();
    const bool asked = c.RaceID != l.nDefaultRaceID && !l.bSM;
    c.access = askRaceAccess(c.RaceID);
    c.granted = c.access.covers(c.RaceID);
    c.byPassword = asked && c.granted;
    return c;
}

ClassChoice readClassChoice(const RaceAccess& access, ShipClassId classID, RaceId raceID) {
    access.require(raceID);
    ClassChoice c;
    auto cls = rows::first<row::ShipClass>(db(), "WHERE ShipClassID = ? AND RaceID = ?", {classID, raceID});
    if (!cls) {
        dialogs().message("No Record of Class in cboClass_Click");
        return c;
    }
    c.found = true;
    c.ShipClassID = cls->ShipClassID;
    c.NameTypeID = cls->NameTypeID;
    c.DesignID = cls->DesignID;
    c.HullType = cls->HullType;
    c.prefab = cls->PrefabID > 0;
    return c;
}

FleetChoice readFleetChoice(const RaceAccess& access, FleetId fleetID, RaceId raceID) {
    access.require(raceID);
    FleetChoice c;
    auto fleet = rows::first<row::Fleet>(db(), "WHERE FleetID = ? AND RaceID = ?", {fleetID, raceID});
    if (!fleet) {
        dialogs().message("No Record of Fleet in cboFleet_Click");
        return c;
    }
    c.found = true;
    c.FleetID = fleet->FleetID;
    c.SystemID = fleet->SystemID;
    return c;
}

std::optional<ShipView> readShipView(const RaceAccess& access, ShipId shipID, RaceId raceID) {
    access.require(raceID);
    auto found = rows::join<row::Ship, row::ShipClass, row::ShipDesign, row::Fleet>(
        db(),
        "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID"
        " JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID JOIN Fleet ON Fleet.FleetID = Ship.FleetID"
        " WHERE Ship.ShipID = ? AND Ship.RaceID = ?",
        {shipID, raceID});
    if (found.empty()) return std::nullopt;
    const auto& [ship, cls, design, fleet] = found.front();
    ShipView v;
    v.ShipID = ship.ShipID;
    v.ShipClassID = ship.ShipClassID;
    v.FleetID = ship.FleetID;
    v.DesignID = cls.DesignID;
    v.ShipName = ship.ShipName;
    v.ClassName = cls.ClassName;
    v.FleetName = fleet.FleetName;
    v.HullType = cls.HullType;
    v.Battles = ship.Battles;
    v.Constructed = ship.Constructed;
    v.HangarBays = cls.HangarBays;
    v.XOGRacks = design.XOGRacks;
    v.BoatBayPoints = cls.BoatBayPoints;
    v.RepairCost = ship.RepairCost;
    v.DamagedHull = ship.DamagedHull;
    v.MaxSupply = ship.MaxSupply;
    v.OBSupplies = ship.OBSupplies;
    v.Magazine = ship.Magazine;
    v.Details = loggedText(db(), TextLog::ShipDetails, v.ShipID.value(), ship.Details);
    v.DesignCode = cls.DesignCode;
    v.CurrentControl = ship.CurrentControl;
    v.Shakedown = ship.Shakedown;
    v.Destroyed = ship.Destroyed;
    v.Prefab = ship.Prefab;
    v.Transit = ship.Transit;
    v.NoRep = ship.NoRep != 0;
    v.ReadinessID = fleet.ReadinessID;
    v.CrewGradeID = ship.CrewGradeID;
    v.CrewGradeAdvanceID = ship.CrewGradeAdvanceID;
    v.SupplyShip = cls.SupplyShip;
    v.row = ship;
    v.row.Details = v.Details;  // as shown, entries included
    return v;
}

std::string controlSheetText(const std::string& sheet) {
    if (charCount(sheet) <= static_cast<size_t>(kControlSheetLine)) return sheet;
    const size_t cut = byteOfChar(sheet, kControlSheetLine);
    return sheet.substr(0, cut) + "\r\n" + sheet.substr(cut);
}

namespace {

// The name of an expendable's tech system; nothing when either row is missing.
const row::TechSystem* expendableTech(ExpendId expend) {
    const row::Expendables* e = rules<row::Expendables>()->find(expend);
    return e ? rules<row::TechSystem>()->find(e->TechSystemID) : nullptr;
}

}  // namespace

std::vector<Entry> attachedSC(ShipId shipID) {
    std::vector<Entry> out;
    for (const row::ShipSC& x : rows::select<row::ShipSC>(db(), "WHERE ShipID = ? ORDER BY ShipSCID", {shipID}))
        if (const row::TechSystem* t = expendableTech(x.ExpendID))
            out.push_back({std::to_string(x.Number) + "x " + t->Name, x.ShipSCID.value()});
    return out;
}

std::vector<Entry> attachedCargo(ShipId shipID) {
    std::vector<Entry> out;
    for (const row::ShipItem& x : rows::select<row::ShipItem>(db(), "WHERE ShipID = ? ORDER BY ShipItemID", {shipID}))
        if (const row::TechSystem* t = expendableTech(x.ExpendID))
            out.push_back({std::to_string(x.NumExpend) + "x " + t->Name, x.ShipItemID.value()});
    out.push_back({NumberText(static_cast<double>(FreeHoldSpace(shipID)) / kCargoPointsPerHold) + "x Free cargo holds", 0});
    return out;
}

std::vector<std::string> loadoutLines(ShipId shipID) {
    std::vector<std::string> out;
    float total = 0;
    for (const row::ShipWeapon& w : rows::select<row::ShipWeapon>(db(), "WHERE ShipID = ? ORDER BY ShipWeaponID", {shipID})) {
        out.push_back(std::to_string(w.Number) + "x " + w.OrdnanceName);
        total = static_cast<float>(total + w.MgSpace * w.Number);
    }
    out.push_back("Mg Space: " + NumberText(total));
    out.push_back("");
    out.push_back("XO Racks:");
    total = 0;
    for (const row::ShipXO& x : rows::select<row::ShipXO>(db(), "WHERE ShipID = ? ORDER BY ShipXOID", {shipID})) {
        out.push_back(std::to_string(x.Number) + "x " + x.OrdnanceName);
        total = static_cast<float>(total + x.XOSize * x.Number);
    }
    out.push_back("XO Points: " + NumberText(total));
    return out;
}

std::string copyName(const std::string& className, long n) {
    const char* pad = n < 10 ? " 00" : n < 100 ? " 0" : " ";
    return className + pad + std::to_string(n);
}

std::optional<int> parseCopyCount(const std::string& typed) {
    double v = 0;
    if (!parseNumber(typed, v) || v != std::floor(v) || v < 1 || v > 32767) return std::nullopt;
    return static_cast<int>(v);
}

ShipId newShip(const UnitState& s) {
    if (!mayAct(s)) return {};
    ShipId id;
    const bool committed = runAction("cmdNew_Click", [&] {
        if (!s.raceID || !s.classID || !s.fleetID) return;
        if (!spaceMaster(s)) return;
        if (s.baseGradeID == 0) dialogs().message(kRaceWithoutCrewGrade);
        const bool withSC = dialogs().yesNo("Do you want to add the default small craft or fighters to the new ship");
        row::Ship ship;
        ship.ShipName = kPlaceholderName;
        ship.ShipClassID = s.classID;
        ship.RaceID = s.raceID;
        ship.FleetID = s.fleetID;
        ship.MapGroupID = fleets::mainGroupID(s.fleetID);
        ship.CrewGradeID = CrewGradeId(crewGradeWithin(s.baseGradeID));
        ship.CrewGradeAdvanceID = CrewGradeAdvanceId(s.atWar + 1);
        ship.Details = "Additional Details";
        ship.Constructed = game().nGameTurn;
        if (const auto cls = rows::find<row::ShipClass>(db(), ship.ShipClassID)) ship.CurrentControl = cls->DesignCode;
        rows::insert(db(), ship);
        id = ship.ShipID;
        db().execute("UPDATE ShipClass SET TotalNumber = TotalNumber + 1 WHERE ShipClassID = ?", {s.classID});
        if (withSC)
            db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ?, ExpendID, Number FROM ClassSC WHERE ClassID = ?",
                         {id, s.classID});
    });
    return committed ? id : ShipId();  // a failed action was rolled back
}

ShipId copyOne(const UnitState& s) {
    if (!mayAct(s)) return {};
    ShipId id;
    const bool committed = runAction("cmdCopy_Click", [&] {
        if (!shipOfRace(s.shipID, s.raceID)) return;
        if (!spaceMaster(s)) return;
        const bool withSC = dialogs().yesNo("Do you wish to copy all attached small craft and/or fighters");
        // The copy takes the ship's class, place, crew, battles, magazine, details and sheet.
        const row::Ship from = rows::get<row::Ship>(db(), s.shipID);
        row::Ship copy;
        copy.ShipName = kPlaceholderName;
        copy.ShipClassID = from.ShipClassID;
        copy.RaceID = from.RaceID;
        copy.FleetID = from.FleetID;
        copy.MapGroupID = from.MapGroupID;
        copy.CrewGradeID = from.CrewGradeID;
        copy.CrewGradeAdvanceID = CrewGradeAdvanceId(raceAdvance(s.raceID));
        copy.Battles = from.Battles;
        copy.Magazine = from.Magazine;
        copy.Details = shownText(db(), TextLog::ShipDetails, s.shipID.value());
        copy.Constructed = game().nGameTurn;
        copy.CurrentControl = from.CurrentControl;
        rows::insert(db(), copy);
        id = copy.ShipID;
        db().execute("UPDATE ShipClass SET TotalNumber = TotalNumber + 1 WHERE ShipClassID = (SELECT ShipClassID FROM Ship WHERE ShipID = ?)",
                     {s.shipID});
        if (withSC)
            db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ?, ExpendID, Number FROM ShipSC WHERE ShipID = ?",
                         {id, s.shipID});
    });
    return committed ? id : ShipId();  // a failed action was rolled back
}

int copyMany(const UnitState& s) {
    if (!mayAct(s)) return {};
    int made = 0;
    const bool committed = runAction("cmdCopyMany_Click", [&] {
        if (!shipOfRace(s.shipID, s.raceID)) return;
        if (!spaceMaster(s)) return;
        const auto typed = dialogs().inputText("Please enter number of ships you wish to create");
        if (!typed) return;
        const auto count = parseCopyCount(*typed);
        if (!count) {
            dialogs().message("Please enter a whole number of ships from 1 to 32767");
            return;
        }
        if (*count > 50 && !dialogs().yesNo("Are you sure you wish to create " + std::to_string(*count) + " ships?")) return;
        const bool withSC = dialogs().yesNo("Do you wish to copy all attached small craft and/or fighters");
        const auto src = rows::join<row::ShipClass>(
            db(), "Ship s JOIN ShipClass ON ShipClass.ShipClassID = s.ShipClassID WHERE s.ShipID = ?", {s.shipID});
        if (src.empty()) return;
        const row::ShipClass& srcClass = std::get<0>(src.front());
        const ShipClassId cls = srcClass.ShipClassID;
        const long first = srcClass.TotalNumber + 1;
        const long before = db().scalar("SELECT COALESCE(MAX(ShipID), 0) FROM Ship").toLongOr(0);
        // All copies in one statement; AUTOINCREMENT hands them keys above every earlier ship.
        db().execute(
            "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?)"
            " INSERT INTO Ship (ShipName, ShipClassID, RaceID, FleetID, MapGroupID, CrewGradeID, CrewGradeAdvanceID, "
            "Battles, Magazine,"
            " Details, Constructed, CurrentControl)"
            " SELECT ? || CASE WHEN ? + i < 10 THEN ' 00' WHEN ? + i < 100 THEN ' 0' ELSE ' ' END || (? + i),"
            " s.ShipClassID, s.RaceID, s.FleetID, s.MapGroupID, s.CrewGradeID, ?, s.Battles, s.Magazine, ?, ?, "
            "s.CurrentControl"
            " FROM k, Ship s WHERE s.ShipID = ? ORDER BY i",
            {*count, srcClass.ClassName, first, first, first, raceAdvance(s.raceID),
             shownText(db(), TextLog::ShipDetails, s.shipID.value()), game().nGameTurn, s.shipID});
        if (withSC)
            db().execute(
                "INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT n.ShipID, x.ExpendID, x.Number FROM Ship n, ShipSC x"
                " WHERE n.ShipID > ? AND x.ShipID = ? ORDER BY n.ShipID, x.ShipSCID",
                {before, s.shipID});
        db().execute("UPDATE ShipClass SET TotalNumber = TotalNumber + ? WHERE ShipClassID = ?", {*count, cls});
        made = *count;
    });
    return committed ? made : 0;  // a failed action was rolled back
}

SaveOutcome saveShip(const UnitState& s, const ShipEdits& e, bool firstSave) {
    if (!mayAct(s)) return {};
    SaveOutcome out;
    out.mothballed = s.mothballed;
    Dialogs& d = dialogs();
    if (e.name.empty() || e.name == kPlaceholderName) {
        d.message("Please enter a unique ship name");
        return out;
    }
    const bool committed = runAction("cmdUpdate_Click", [&] {
        auto found = rows::first<row::Ship>(db(), "WHERE ShipID = ? AND RaceID = ?", {s.shipID, s.raceID});
        if (s.shipID.value() <= 0 || !found) {
            d.message("No Record of ship in cmdUpdate_click");
            return;
        }
        // The details as shown: the column with its entries.
        found->Details = loggedText(db(), TextLog::ShipDetails, s.shipID.value(), found->Details);
        // The row as the window read it: what the user changed is told from it, and only that
        // is written; a value another copy stored meanwhile in a box left alone stays.
        const row::Ship loaded = s.shown && s.shown->ShipID == s.shipID ? *s.shown : *found;
        if ((e.gradeID.value() > 0 && e.gradeID != loaded.CrewGradeID) ||
            (e.advanceID.value() > 0 && e.advanceID != loaded.CrewGradeAdvanceID))
            s.access.requireSpaceMaster(kGradeOnlySpaceMaster);
        const ShipClassId oldClass = loaded.ShipClassID, classID = s.classID ? s.classID : oldClass;
        const FleetId oldFleet = loaded.FleetID, fleetID = s.fleetID ? s.fleetID : oldFleet;
        if (classID != oldClass && !spaceMaster(s)) return;
        double battles = 0;
        if (!parseNumber(e.battles, battles) || battles != std::floor(battles) || battles < 0 || battles > 32767) {
            d.message("Please enter the number of battles as a whole number");
            return;
        }
        // Every box is read whole and in range before anything is written.
        std::string refusal;
        const auto built = readNumberBox(e.built, kTurnConstructed, &refusal);
        const auto maxSupply = built ? readNumberBox(e.maxSupply, kMaxSupplies, &refusal) : std::nullopt;
        if (!built || !maxSupply) {
            d.message(refusal);
            return;
        }
        std::string name = e.name;
        if (charCount(name) > static_cast<size_t>(kMaxShipName)) {
            d.message("Maximum length of ship name is " + std::to_string(kMaxShipName) + " characters");
            name = name.substr(0, byteOfChar(name, kMaxShipName));
        }
        row::Ship edited = loaded;
        if (firstSave) {
            const Variant code = db().scalar("SELECT DesignCode FROM ShipClass WHERE ShipClassID = ?", {classID});
            edited.CurrentControl = code.isNull() || code.isEmpty() ? found->CurrentControl : code.toText();
        } else {
            edited.CurrentControl = supply::storedControlSheet(e.currentControl);
        }
        edited.ShipName = name;
        edited.Battles = static_cast<int32_t>(battles);
        if (e.gradeID.value() > 0) edited.CrewGradeID = e.gradeID;
        if (e.advanceID.value() > 0) edited.CrewGradeAdvanceID = e.advanceID;
        edited.Magazine = e.magazine;
        edited.Constructed = static_cast<int32_t>(*built);
        edited.MaxSupply = *maxSupply;
        if (s.prefabClass) edited.Prefab = true;
        edited.MapGroupID = fleets::mainGroupID(fleetID);
        if (fleetID != oldFleet) edited.DatagroupID = DatagroupId();
        edited.FleetID = fleetID;
        edited.ShipClassID = classID;
        edited.Details = e.details;  // the whole text, entries included
        // The window shows a new ship's placeholder as an empty box: left empty, it stays stored.
        if (e.details.empty() && loaded.Details == kNewShipDetails) edited.Details = loaded.Details;
        const auto saved = rows::updateEdited(db(), loaded, edited, found);
        if (saved.refused) {
            d.message(changedElsewhere("ship", !saved.stored));
            out.changedElsewhere = true;
            return;
        }
        const bool detailsEdited = edited.Details != loaded.Details;
        CheckShipName(name, s.raceID);
        if (detailsEdited) clearEntries(db(), TextLog::ShipDetails, s.shipID.value());
        if (const auto f = rows::find<row::Fleet>(db(), fleetID)) {
            const bool nowMothballed = f->ReadinessID == ReadinessId(1);
            if (!s.mothballed && nowMothballed)
                d.message("Warning. By changing assigned fleet, you have just placed this ship into mothballs");
            if (s.mothballed && !nowMothballed)
                d.message("Warning. By changing assigned fleet, you have just taken this ship out of mothballs");
            out.mothballed = nowMothballed;
        }
        out.saved = true;
        out.name = name;
    });
    if (!out.saved) out.mothballed = s.mothballed;
    if (!committed) return SaveOutcome{};  // a failed action was rolled back
    return out;  // a failed action was rolled back
}

bool deleteShip(const UnitState& s) {
    if (!mayAct(s)) return {};
    bool deleted = false;
    const bool committed = runAction("cmdDelete_Click", [&] {
        if (!shipOfRace(s.shipID, s.raceID)) {
            dialogs().message("No ship selected");
            return;
        }
        if (hasYardTask(s.shipID)) {
            dialogs().message("Cannot delete this ship as there are related Shipyard Tasks - Sorry");
            return;
        }
        if (!dialogs().yesNo("Are you sure you want to delete this ship")) return;
        removeShip(s.shipID);
        UpdateLoadoutCosts(s.raceID);
        deleted = true;
    });
    return committed ? deleted : false;  // a failed action was rolled back
}

namespace {

bool deleteAllOf(const UnitState& s, const char* question, const char* table, const char* procedure) {
    if (!mayAct(s)) return {};
    bool done = false;
    const bool committed = runAction(procedure, [&] {
        if (!shipOfRace(s.shipID, s.raceID)) return;
        if (!dialogs().yesNo(question)) return;
        db().execute(std::string("DELETE FROM ") + table + " WHERE ShipID = ?", {s.shipID});
        done = true;
    });
    return committed ? done : false;  // a failed action was rolled back
}

}  // namespace

bool deleteAllSC(const UnitState& s) {
    return deleteAllOf(s, "Are you sure you want to delete all small craft?", "ShipSC", "cmdDelSC_Click");
}

bool deleteAllCargo(const UnitState& s) {
    return deleteAllOf(s, "Are you sure you want to delete all cargo?", "ShipItem", "cmdDelCargo_Click");
}

namespace {
const char* kStaticGrade = "This race has a static grade and cannot increase grade through combat experience";
}

std::optional<std::string> startShipBattle(const UnitState& s) {
    if (!mayAct(s)) return {};
    if (s.staticGrade) {
        dialogs().message(kStaticGrade);
        return std::nullopt;
    }
    return db().scalar("SELECT BattleName FROM Race WHERE RaceID = ?", {s.raceID}).toTextOr("");
}

bool recordShipBattle(const UnitState& s, const std::string& typedBattleName, int difficulty) {
    if (!mayAct(s)) return {};
    if (s.staticGrade) {
        dialogs().message(kStaticGrade);
        return false;
    }
    std::string battleName = typedBattleName;
    keepNameLength(battleName, kMaxBattleName, "battle");
    if (difficulty < 0 || difficulty > 4) difficulty = 2;
    bool stored = false;
    const bool committed = runAction("cmdBattle_Click", [&] {
        const auto ship = rows::first<row::Ship>(db(), "WHERE ShipID = ? AND RaceID = ?", {s.shipID, s.raceID});
        if (s.shipID.value() <= 0 || !ship) return;
        const bool shake = ship->Shakedown, newShake = ship->NewShakedown;
        long grade = ship->CrewGradeID.value(), mod = ship->GradeMod;
        const long effective = (shake && !newShake ? grade + mod : grade) - s.baseGradeID + 4;
        const long chance = fleets::gradeAdvanceChance(effective, difficulty);
        std::string details = "Turn " + std::to_string(game().nGameTurn) + ": " + battleName;
        std::string raceLine;
        if (RollDice(100) <= chance) {
            grade = std::min<long>(grade + 1, 7);
            if (shake && newShake) mod = 0;
            const long named = shake && !newShake ? grade + mod : grade;
            const auto grades = rules<row::CrewGrade>();
            const row::CrewGrade* g = grades->find(CrewGradeId(named));
            const std::string gradeName = g ? g->CrewGrade_ : std::string();
            details += " - Grade increased to " + gradeName;
            raceLine = ship->ShipName + " has increased grade to " + gradeName + "\r\n";
        }
        details += "\r\n";
        db().execute("UPDATE Race SET BattleName = ? WHERE RaceID = ?", {battleName, s.raceID});
        appendText(db(), TextLog::RaceHistory, s.raceID.value(), raceLine);
        appendReplacingPlaceholder(db(), TextLog::ShipDetails, s.shipID.value(), kNewShipDetails, details);
        db().execute("UPDATE Ship SET CrewGradeAdvanceID = 4, CrewGradeID = ?, GradeMod = ? WHERE ShipID = ?", {grade, mod, s.shipID});
        stored = true;
    });
    return committed ? stored : false;  // a failed action was rolled back
}

bool sellToCFN(const UnitState& s, bool extra) {
    if (!mayAct(s)) return {};
    Dialogs& d = dialogs();
    if (s.shipID.value() <= 0) {
        d.message("Please select a ship");
        return false;
    }
    bool done = false;
    const bool committed = runAction(extra ? "cmdCFN_Click" : "cmdGovt_Click", [&] {
        if (!d.yesNo(extra ? "Are you sure you want to sell this freighter to the CFN Extra Pool"
                           : "Are you sure you want to transfer this freighter to the CFN Government Pool"))
            return;
        if (hasYardTask(s.shipID)) {
            d.message(extra ? "Cannot sell this ship to the CFN Extra Pool as there are related Shipyard Tasks - Sorry"
                            : "Cannot transfer this freighter to the CFN Government Pool as there are related Shipyard Tasks - Sorry");
            return;
        }
        const auto ledger = rows::first<row::EconomicTurns>(db(), "WHERE RaceID = ?", {s.raceID});
        if (!ledger) {
            d.message("ERROR: No race economic record exists. Contact " + ctx().settings.contactAddress);
            return;
        }
        const auto found = rows::join<row::Ship, row::ShipClass>(
            db(), "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.ShipID = ? AND Ship.RaceID = ?",
            {s.shipID, s.raceID});
        const auto [ship, shipClass] = found.empty() ? std::tuple<row::Ship, row::ShipClass>{} : found.front();
        const double holds = shipClass.AvailableHolds, quarters = shipClass.AvailableQuarters;
        if (holds == 0 && quarters == 0) {
            d.message(extra ? "This ship has no spare holds or quarters and will not add anything to the CFN Extra Pool"
                            : "This ship has no spare holds or quarters and will not add anything to the CFN Government Pool");
            return;
        }
        const std::string className = shipClass.ClassName;
        if (extra) {
            const double base = ledger->BaseCFN;
            if (holds + ledger->ExtraCFNH > base * 0.75) {
                d.message("CFN will not purchase this ship as it would exceed Extra CFN Pool hold capacity");
                return;
            }
            if (quarters + ledger->ExtraCFNQ > base * 0.75 / 2) {
                d.message("CFN will not purchase this ship as it would exceed Extra CFN Pool quarters capacity");
                return;
            }
            const double amount = shipClass.Cost * 0.9;
            db().execute("UPDATE EconomicTurns SET ExtraCFNH = ExtraCFNH + ?, ExtraCFNQ = ExtraCFNQ + ?, CFNSales = CFNSales + ? WHERE RaceID = ?",
                         {holds, quarters, amount, s.raceID});
            db().execute(
                "INSERT INTO CFNSales (RaceID, GameTurn, SellingAmount, ShipClassName) VALUES (?, ?, ?, ?)",
                {s.raceID, game().nGameTurn, amount, ship.ShipName + " (" + className + " class)"});
        } else {
            const ShipClassId cls = ship.ShipClassID;
            db().execute("UPDATE EconomicTurns SET GovtCFNH = GovtCFNH + ?, GovtCFNQ = GovtCFNQ + ? WHERE RaceID = ?",
                         {holds, quarters, s.raceID});
            db().execute("UPDATE GovtPool SET NumShips = NumShips + 1 WHERE RaceID = ? AND ShipClassID = ?", {s.raceID, cls});
            if (db().changes() == 0)
                db().execute("INSERT INTO GovtPool (RaceID, ShipClassID, NumShips) VALUES (?, ?, 1)", {s.raceID, cls});
        }
        appendText(db(), TextLog::RaceHistory, s.raceID.value(),
                   className + (extra ? " class Freighter added to CFN Extra Pool\r\n"
                                      : " class Freighter transferred to CFN Government Pool\r\n"));
        removeShip(s.shipID);
        UpdateLoadoutCosts(s.raceID);
        fleets::CalculateCFNIncome(s.raceID);  // the pools feed the freight income
        done = true;
    });
    return committed ? done : false;  // a failed action was rolled back
}

bool standardMagazine(const UnitState& s) {
    if (!mayAct(s)) return {};
    bool done = false;
    const bool committed = runAction("cmdMg_Click", [&] {
        if (!shipOfRace(s.shipID, s.raceID) || !s.classID) return;
        if (!spaceMaster(s)) return;
        FillShipMagazine(s.shipID, s.classID);
        done = true;
    });
    return committed ? done : false;  // a failed action was rolled back
}

}  // namespace vt::ships

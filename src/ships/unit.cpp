#include "ships/unit.h"

#include <algorithm>
#include <cmath>

#include "core/gamesettings.h"
#include "core/owners.h"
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
#include "core/session.h"
#include "core/textlog.h"
#include "core/errors.h"
#include "core/text.h"
#include "core/db/row.h"
#include "economy/racemoney.h"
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


bool hasYardTask(ShipId shipID) {
    return db().scalar("SELECT EXISTS (SELECT 1 FROM ShipyardTask WHERE ShipID = ?)", {shipID}).toLongOr(0) != 0;
}

// A ship made for the race starts at its base grade and its at-war advance.
long raceAdvance(RaceId raceID) {
    return db().scalar("SELECT AtWar FROM Race WHERE RaceID = ?", {raceID}).toLongOr(0) + 1;
}

void removeShip(ShipId shipID) { fleets::deleteShipsAndDependants("SELECT ? AS ShipID", {shipID}); }


const char* kStaticGrade = "This race has a static grade and cannot increase grade through combat experience";

// A race whose government holds its crews' grades.
bool staticGrade(RaceId raceID) {
    const auto race = rows::find<row::Race>(db(), raceID);
    const row::GovType* gov = race ? rules<row::GovType>()->find(race->GovTypeID) : nullptr;
    return gov && gov->StaticGradeID > 0;
}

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

RaceChoice raceChoice(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    RaceChoice c;
    const auto found = rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?", {raceID, game().nGameID});
    if (!found) return c;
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
    return c;
}

bool choiceAsksPassword(RaceId raceID) {
    const auto& l = logon();
    return raceID != l.nDefaultRaceID && !l.bSM;
}

ClassChoice readClassChoice(const RaceAccess& access, ShipClassId classID, RaceId raceID) {
    access.require(raceID);
    ClassChoice c;
    auto cls = rows::first<row::ShipClass>(db(), "WHERE ShipClassID = ? AND RaceID = ?", {classID, raceID});
    if (!cls) return c;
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
    if (!fleet) return c;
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
    const auto v = readNumberBox(typed, kCopyCountField);
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}

std::string copyManyQuestion(int count) { return "Are you sure you wish to create " + std::to_string(count) + " ships?"; }

CommandRefusal NewShip::check(RaceId race) const {
    if (!race) return kNoFleetRecord;
    if (raceOf(classID) != race) return kNoClassRecord;
    return std::nullopt;
}

void NewShip::apply(RaceId raceID) {
    const auto race = rows::get<row::Race>(db(), raceID);
    row::Ship ship;
    ship.ShipName = kPlaceholderName;
    ship.ShipClassID = classID;
    ship.RaceID = raceID;
    ship.FleetID = fleetID;
    ship.MapGroupID = fleets::mainGroupID(fleetID);
    ship.CrewGradeID = CrewGradeId(crewGradeWithin(race.BaseGradeID));
    ship.CrewGradeAdvanceID = CrewGradeAdvanceId(race.AtWar + 1);
    ship.Details = "Additional Details";
    ship.Constructed = game().nGameTurn;
    if (const auto cls = rows::find<row::ShipClass>(db(), ship.ShipClassID)) ship.CurrentControl = cls->DesignCode;
    rows::insert(db(), ship);
    made = ship.ShipID;
    db().execute("UPDATE ShipClass SET TotalNumber = TotalNumber + 1 WHERE ShipClassID = ?", {classID});
    if (withSC)
        db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ?, ExpendID, Number FROM ClassSC WHERE ClassID = ?",
                     {made, classID});
}

CommandRefusal CopyShip::check() const {
    if (!rows::find<row::Ship>(db(), shipID)) return "No ship selected";
    if (count < (many ? -32768 : 1) || count > 32767) return kCopyCountRefused;
    return std::nullopt;
}

void CopyShip::apply() {
    const row::Ship from = rows::get<row::Ship>(db(), shipID);
    const RaceId raceID = from.RaceID;
    if (!many) {
        // The copy takes the ship's class, place, crew, battles, magazine, details and sheet.
        row::Ship copy;
        copy.ShipName = kPlaceholderName;
        copy.ShipClassID = from.ShipClassID;
        copy.RaceID = from.RaceID;
        copy.FleetID = from.FleetID;
        copy.MapGroupID = from.MapGroupID;
        copy.CrewGradeID = from.CrewGradeID;
        copy.CrewGradeAdvanceID = CrewGradeAdvanceId(raceAdvance(raceID));
        copy.Battles = from.Battles;
        copy.Magazine = from.Magazine;
        copy.Details = shownText(db(), TextLog::ShipDetails, shipID.value());
        copy.Constructed = game().nGameTurn;
        copy.CurrentControl = from.CurrentControl;
        rows::insert(db(), copy);
        made = copy.ShipID;
        db().execute("UPDATE ShipClass SET TotalNumber = TotalNumber + 1 WHERE ShipClassID = (SELECT ShipClassID FROM Ship WHERE ShipID = ?)",
                     {shipID});
        if (withSC)
            db().execute("INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT ?, ExpendID, Number FROM ShipSC WHERE ShipID = ?",
                         {made, shipID});
        return;
    }
    if (count < 1) return;
    const auto src = rows::join<row::ShipClass>(
        db(), "Ship s JOIN ShipClass ON ShipClass.ShipClassID = s.ShipClassID WHERE s.ShipID = ?", {shipID});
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
        {count, srcClass.ClassName, first, first, first, raceAdvance(raceID), shownText(db(), TextLog::ShipDetails, shipID.value()),
         game().nGameTurn, shipID});
    if (withSC)
        db().execute(
            "INSERT INTO ShipSC (ShipID, ExpendID, Number) SELECT n.ShipID, x.ExpendID, x.Number FROM Ship n, ShipSC x"
            " WHERE n.ShipID > ? AND x.ShipID = ? ORDER BY n.ShipID, x.ShipSCID",
            {before, shipID});
    db().execute("UPDATE ShipClass SET TotalNumber = TotalNumber + ? WHERE ShipClassID = ?", {count, cls});
}

std::optional<SaveShip> shipSaveOf(const UnitState& s, const ShipEdits& e, bool firstSave, std::string& refusal) {
    refusal.clear();
    if (e.name.empty() || e.name == kPlaceholderName) {
        refusal = kUniqueShipName;
        return std::nullopt;
    }
    // Every box is read whole and in range before anything is written.
    const auto battles = readNumberBox(e.battles, kShipBattles, &refusal);
    if (!battles) return std::nullopt;
    const auto built = readNumberBox(e.built, kTurnConstructed, &refusal);
    if (!built) return std::nullopt;
    const auto maxSupply = readNumberBox(e.maxSupply, kMaxSupplies, &refusal);
    if (!maxSupply) return std::nullopt;
    SaveShip out{s.access};
    out.shipID = s.shipID;
    out.classID = s.classID;
    out.fleetID = s.fleetID;
    out.prefabClass = s.prefabClass;
    out.mothballed = s.mothballed;
    out.shown = s.shown;
    out.edits = e;
    out.name = e.name;
    out.nameCut = charCount(out.name) > static_cast<size_t>(kMaxShipName);
    if (out.nameCut) out.name = out.name.substr(0, byteOfChar(out.name, kMaxShipName));
    out.battles = static_cast<int32_t>(*battles);
    out.built = static_cast<int32_t>(*built);
    out.maxSupply = *maxSupply;
    out.firstSave = firstSave;
    return out;
}

namespace {

// The ship as stored now (details with their entries), the row the window read, and the row with
// the edits; none when the ship is gone.
struct ShipSaveRows {
    row::Ship found, loaded, edited;
};

std::optional<ShipSaveRows> shipSaveRows(const SaveShip& c) {
    auto found = rows::find<row::Ship>(db(), c.shipID);
    if (c.shipID.value() <= 0 || !found) return std::nullopt;
    ShipSaveRows r;
    // The details as shown: the column with its entries.
    found->Details = loggedText(db(), TextLog::ShipDetails, c.shipID.value(), found->Details);
    r.found = *found;
    // The row as the window read it: what the user changed is told from it, and only that is
    // written; a value another copy stored meanwhile in a box left alone stays.
    r.loaded = c.shown && c.shown->ShipID == c.shipID ? *c.shown : *found;
    const row::Ship& loaded = r.loaded;
    const ShipEdits& e = c.edits;
    const ShipClassId classID = c.classID ? c.classID : loaded.ShipClassID;
    const FleetId fleetID = c.fleetID ? c.fleetID : loaded.FleetID;
    row::Ship edited = loaded;
    if (c.firstSave) {
        const Variant code = db().scalar("SELECT DesignCode FROM ShipClass WHERE ShipClassID = ?", {classID});
        edited.CurrentControl = code.isNull() || code.isEmpty() ? found->CurrentControl : code.toText();
    } else {
        edited.CurrentControl = supply::storedControlSheet(e.currentControl);
    }
    edited.ShipName = c.name;
    edited.Battles = c.battles;
    if (e.gradeID.value() > 0) edited.CrewGradeID = e.gradeID;
    if (e.advanceID.value() > 0) edited.CrewGradeAdvanceID = e.advanceID;
    edited.Magazine = e.magazine;
    edited.Constructed = c.built;
    edited.MaxSupply = c.maxSupply;
    if (c.prefabClass) edited.Prefab = true;
    edited.MapGroupID = fleets::mainGroupID(fleetID);
    if (fleetID != loaded.FleetID) edited.DatagroupID = DatagroupId();
    edited.FleetID = fleetID;
    edited.ShipClassID = classID;
    edited.Details = e.details;  // the whole text, entries included
    // The window shows a new ship's placeholder as an empty box: left empty, it stays stored.
    if (e.details.empty() && loaded.Details == kNewShipDetails) edited.Details = loaded.Details;
    r.edited = edited;
    return r;
}

}  // namespace

// What the save would leave in the referee's columns: a column the user changed from the row as
// the window read it is written, any other keeps what is stored. A player who retypes a wrecked
// ship's control sheet would heal it; a new class changes what the ship is. The damage columns
// (hull, systems, crew quarters, destroyed) are never written by the save, whatever the row the
// window read holds.
RefereeFields SaveShip::refereeFields() const {
    RefereeFields f;
    const auto r = shipSaveRows(*this);
    if (!r) return f;
    const auto stored = [&](auto member) { return r->edited.*member != r->loaded.*member ? r->edited.*member : r->found.*member; };
    // An empty box is an empty column, however it was stored (the box shows NULL as empty).
    const std::string sheet = stored(&row::Ship::CurrentControl);
    f.field(shipID, "CurrentControl", sheet.empty() ? Variant::null() : Variant(sheet), "Current");
    f.field(shipID, "ShipClassID", Variant(stored(&row::Ship::ShipClassID).value()), "Class");
    // The crew's grade and its advancement status: battles and the month set them.
    f.field(shipID, "CrewGradeID", Variant(stored(&row::Ship::CrewGradeID).value()), "Grade");
    f.field(shipID, "CrewGradeAdvanceID", Variant(stored(&row::Ship::CrewGradeAdvanceID).value()), "Status");
    return f;
}

CommandRefusal SaveShip::check() const {
    // The name box left empty or as New Ship named the ship saves nothing.
    if (name.empty() || name == kPlaceholderName) return kUniqueShipName;
    const auto r = shipSaveRows(*this);
    if (!r) return "No Record of ship in cmdUpdate_click";
    // A value another copy stored meanwhile in a column to be written refuses the save.
    bool clash = false;
    row::Ship::columns([&](const char*, auto member, unsigned flags) {
        if ((flags & col::Key) || r->edited.*member == r->loaded.*member) return;
        if (!(r->found.*member == r->loaded.*member)) clash = true;
    });
    if (clash) return changedElsewhere("ship");
    return std::nullopt;
}

void SaveShip::apply() {
    const auto r = shipSaveRows(*this);
    if (!r) return;
    const auto saved = rows::updateEdited(db(), r->loaded, r->edited, std::optional<row::Ship>(r->found));
    if (saved.refused) throw VtError(91, kProgramSource, changedElsewhere("ship", !saved.stored));
    const RaceId raceID = r->found.RaceID;
    const bool detailsEdited = r->edited.Details != r->loaded.Details;
    CheckShipName(name, raceID);
    if (detailsEdited) clearEntries(db(), TextLog::ShipDetails, shipID.value());
    nowMothballed = mothballed;
    notices.clear();
    if (const auto f = rows::find<row::Fleet>(db(), r->edited.FleetID)) {
        nowMothballed = f->ReadinessID == ReadinessId(1);
        if (!mothballed && nowMothballed) notices.push_back("Warning. By changing assigned fleet, you have just placed this ship into mothballs");
        if (mothballed && !nowMothballed)
            notices.push_back("Warning. By changing assigned fleet, you have just taken this ship out of mothballs");
    }
}

CommandRefusal DeleteShip::check() const {
    if (!rows::find<row::Ship>(db(), shipID)) return "No ship selected";
    if (hasYardTask(shipID)) return "Cannot delete this ship as there are related Shipyard Tasks - Sorry";
    return std::nullopt;
}

void DeleteShip::apply(RaceId race) {
    const RaceId raceID = race;
    removeShip(shipID);
    UpdateLoadoutCosts(raceID);
}

const char* DeleteCarried::question() const {
    return smallCraft ? "Are you sure you want to delete all small craft?" : "Are you sure you want to delete all cargo?";
}

CommandRefusal DeleteCarried::check() const {
    if (!rows::find<row::Ship>(db(), shipID)) return "No ship selected";
    return std::nullopt;
}

void DeleteCarried::apply() { db().execute(smallCraft ? "DELETE FROM ShipSC WHERE ShipID = ?" : "DELETE FROM ShipItem WHERE ShipID = ?", {shipID}); }

std::optional<std::string> startShipBattle(const UnitState& s, std::string& refusal) {
    s.access.require(s.raceID, kNotAuthorised);
    refusal.clear();
    if (s.staticGrade) {
        refusal = kStaticGrade;
        return std::nullopt;
    }
    return db().scalar("SELECT BattleName FROM Race WHERE RaceID = ?", {s.raceID}).toTextOr("");
}

CommandRefusal RecordBattle::check(RaceId race) const {
    if (!rows::find<row::Ship>(db(), shipID)) return "No ship selected";
    if (staticGrade(race)) return kStaticGrade;
    return std::nullopt;
}

void RecordBattle::apply() {
    const auto ship = rows::get<row::Ship>(db(), shipID);
    const RaceId raceID = ship.RaceID;
    const long baseGradeID = rows::get<row::Race>(db(), raceID).BaseGradeID;
    const int level = difficulty < 0 || difficulty > 4 ? 2 : difficulty.value();
    const std::string battle = Utf8Left(battleName, static_cast<std::size_t>(kMaxBattleName));
    const bool shake = ship.Shakedown, newShake = ship.NewShakedown;
    long grade = ship.CrewGradeID.value(), mod = ship.GradeMod;
    const long effective = (shake && !newShake ? grade + mod : grade) - baseGradeID + 4;
    const long chance = fleets::gradeAdvanceChance(effective, level);
    std::string details = "Turn " + std::to_string(game().nGameTurn) + ": " + battle;
    std::string raceLine;
    if (RollDice(100) <= chance) {
        grade = std::min<long>(grade + 1, 7);
        if (shake && newShake) mod = 0;
        const long named = shake && !newShake ? grade + mod : grade;
        const auto grades = rules<row::CrewGrade>();
        const row::CrewGrade* g = grades->find(CrewGradeId(named));
        const std::string gradeName = g ? g->CrewGrade_ : std::string();
        details += " - Grade increased to " + gradeName;
        raceLine = ship.ShipName + " has increased grade to " + gradeName + "\r\n";
    }
    details += "\r\n";
    db().execute("UPDATE Race SET BattleName = ? WHERE RaceID = ?", {battle, raceID});
    appendText(db(), TextLog::RaceHistory, raceID.value(), raceLine);
    appendReplacingPlaceholder(db(), TextLog::ShipDetails, shipID.value(), kNewShipDetails, details);
    db().execute("UPDATE Ship SET CrewGradeAdvanceID = 4, CrewGradeID = ?, GradeMod = ? WHERE ShipID = ?", {grade, mod, shipID});
}

const char* SellToCFN::question() const {
    return extraPool ? "Are you sure you want to sell this freighter to the CFN Extra Pool"
                     : "Are you sure you want to transfer this freighter to the CFN Government Pool";
}

namespace {

struct CFNSale {
    row::Ship ship;
    row::ShipClass shipClass;
    row::EconomicTurns ledger;
};

std::optional<CFNSale> cfnSale(ShipId shipID) {
    const auto found = rows::join<row::Ship, row::ShipClass>(
        db(), "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.ShipID = ?", {shipID});
    if (found.empty()) return std::nullopt;
    const auto& [ship, shipClass] = found.front();
    const auto ledger = rows::first<row::EconomicTurns>(db(), "WHERE RaceID = ?", {ship.RaceID});
    return CFNSale{ship, shipClass, ledger ? *ledger : row::EconomicTurns{}};
}

}  // namespace

CommandRefusal SellToCFN::check(RaceId race) const {
    const bool extra = extraPool;
    if (shipID.value() <= 0 || !rows::find<row::Ship>(db(), shipID)) return "Please select a ship";
    if (hasYardTask(shipID))
        return extra ? "Cannot sell this ship to the CFN Extra Pool as there are related Shipyard Tasks - Sorry"
                     : "Cannot transfer this freighter to the CFN Government Pool as there are related Shipyard Tasks - Sorry";
    if (!rows::first<row::EconomicTurns>(db(), "WHERE RaceID = ?", {race}))
        return "ERROR: No race economic record exists. Contact " + ctx().settings.contactAddress;
    const auto sale = cfnSale(shipID);
    const double holds = sale ? sale->shipClass.AvailableHolds : 0, quarters = sale ? sale->shipClass.AvailableQuarters : 0;
    if (holds == 0 && quarters == 0)
        return extra ? "This ship has no spare holds or quarters and will not add anything to the CFN Extra Pool"
                     : "This ship has no spare holds or quarters and will not add anything to the CFN Government Pool";
    if (extra) {
        const double base = sale->ledger.BaseCFN;
        if (holds + sale->ledger.ExtraCFNH > base * 0.75) return "CFN will not purchase this ship as it would exceed Extra CFN Pool hold capacity";
        if (quarters + sale->ledger.ExtraCFNQ > base * 0.75 / 2)
            return "CFN will not purchase this ship as it would exceed Extra CFN Pool quarters capacity";
    }
    return std::nullopt;
}

void SellToCFN::apply() {
    const CFNSale sale = *cfnSale(shipID);
    const row::Ship& ship = sale.ship;
    const row::ShipClass& shipClass = sale.shipClass;
    const RaceId raceID = ship.RaceID;
    const double holds = shipClass.AvailableHolds, quarters = shipClass.AvailableQuarters;
    const std::string className = shipClass.ClassName;
    if (extraPool) {
        const double amount = shipClass.Cost * 0.9;
        db().execute("UPDATE EconomicTurns SET ExtraCFNH = ExtraCFNH + ?, ExtraCFNQ = ExtraCFNQ + ?, CFNSales = CFNSales + ? WHERE RaceID = ?",
                     {holds, quarters, amount, raceID});
        db().execute("INSERT INTO CFNSales (RaceID, GameTurn, SellingAmount, ShipClassName) VALUES (?, ?, ?, ?)",
                     {raceID, game().nGameTurn, amount, ship.ShipName + " (" + className + " class)"});
    } else {
        const ShipClassId cls = ship.ShipClassID;
        db().execute("UPDATE EconomicTurns SET GovtCFNH = GovtCFNH + ?, GovtCFNQ = GovtCFNQ + ? WHERE RaceID = ?", {holds, quarters, raceID});
        db().execute("UPDATE GovtPool SET NumShips = NumShips + 1 WHERE RaceID = ? AND ShipClassID = ?", {raceID, cls});
        if (db().changes() == 0) db().execute("INSERT INTO GovtPool (RaceID, ShipClassID, NumShips) VALUES (?, ?, 1)", {raceID, cls});
    }
    appendText(db(), TextLog::RaceHistory, raceID.value(),
               className + (extraPool ? " class Freighter added to CFN Extra Pool\r\n" : " class Freighter transferred to CFN Government Pool\r\n"));
    removeShip(shipID);
    UpdateLoadoutCosts(raceID);
    economy::CalculateCFNIncome(raceID);  // the pools feed the freight income
}

CommandRefusal StandardMagazine::check() const {
    if (!rows::find<row::Ship>(db(), shipID)) return "No ship selected";
    if (!rows::find<row::ShipClass>(db(), classID)) return kNoClassRecord;
    return std::nullopt;
}

void StandardMagazine::apply() { FillShipMagazine(shipID, classID); }

}  // namespace vt::ships

#include "classes/classes.h"

#include "core/currentgame.h"
#include "core/owners.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "core/namelength.h"
#include "core/action.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/text.h"
#include "row/ClassOrdnance.h"
#include "row/ClassSC.h"
#include "row/ClassXO.h"
#include "row/Expendables.h"
#include "row/HullType.h"
#include "row/Race.h"
#include "row/RaceTech.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/ShipNameType.h"
#include "row/TechSystem.h"
#include "core/dialogs.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/rounding.h"
#include "core/menuguards.h"
#include "ships/loads.h"
#include "fleets/organise.h"
#include "core/shorthand.h"

namespace vt::classes {

namespace {

using vt::shorthand::db;

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A list line selected AS id and AS text.
struct ClassListItem {
    int32_t id{};
    std::string text;
    VT_COLUMNS(ClassListItem, id, text)
};

std::vector<FillItem> readItems(const std::string& sql, const Params& ps) {
    std::vector<FillItem> out;
    for (const ClassListItem& i : rows::query<ClassListItem>(db(), sql, ps)) out.push_back({i.text, i.id});
    return out;
}

bool classExists(ShipClassId classID) {
    return classID.value() > 0 && !db().scalar("SELECT ShipClassID FROM ShipClass WHERE ShipClassID = ?", {classID}).isEmpty();
}


}  // namespace

const std::vector<std::string>& designTypeNames() {
    static const std::vector<std::string> names = {"Warship", "Freighter", "Base", "Space Station", "Carrier",
                                                   "PDC (Benign/Harsh)", "PDC (Hostile/Desolate/Extreme)",
                                                   "Asteroid Fort"};
    return names;
}

std::vector<FillItem> raceEntries(GameId gameID) {
    return readItems("SELECT RaceID AS id, RaceTitle AS text FROM Race WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT, RaceID",
                     {gameID});
}

std::vector<FillItem> filterEntries() {
    std::vector<FillItem> out{{kAllHullTypes, 0}};
    for (const auto& n : designTypeNames()) out.push_back({n, 0});
    std::vector<row::HullType> hulls = rules<row::HullType>()->rows();  // in key order
    std::stable_sort(hulls.begin(), hulls.end(),
                     [](const row::HullType& a, const row::HullType& b) { return a.DisplayOrder < b.DisplayOrder; });
    for (const row::HullType& h : hulls) out.push_back({h.HullTypeDesc, h.HullTypeID.value()});
    return out;
}

ClassFilter filterForEntry(int index, int32_t itemData) {
    if (index <= 0) return {0, 0};
    if (index <= 8) return {1, index};
    return {2, itemData};
}

std::vector<FillItem> classEntries(const RaceAccess& access, RaceId raceID, const ClassFilter& f) {
    access.require(raceID);
    std::string sql = "SELECT ShipClassID AS id, ClassName AS text FROM ShipClass WHERE RaceID = ?";
    Params ps{raceID};
    if (f.mode == 1) {
        sql += " AND DesignTypeID = ?";
        ps.push_back(f.value);
    } else if (f.mode == 2) {
        sql += " AND HullTypeID = ?";
        ps.push_back(f.value);
    }
    return readItems(sql + " ORDER BY ClassName COLLATE NATURALSORT, ShipClassID", ps);
}

std::vector<FillItem> nameTypeEntries() {
    std::vector<FillItem> out{{kNoNameType, 0}};
    for (const row::ShipNameType& t : *rules<row::ShipNameType>()) out.push_back({t.ShipNameType_, t.ShipNameTypeID.value()});
    return out;
}

RaceGrant chooseRace(RaceId raceID) {
    RaceGrant g;
    const auto race = rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?", {raceID, currentGameId()});
    if (!race) {
        g.refusal = kNoRaceRecord;
        return g;
    }
    g.found = true;
    g.techLevel = race->TechLevel;
    g.missileLoadout = race->MissileLoadout;
    g.fighterLoadout = race->FighterLoadout;
    return g;
}

std::string plain(double v) { return NumberText(v); }

long RemoveReturns() {
    long removed = 0;
    runAction("RemoveReturns", [&] {
        removed = db().scalar("SELECT COALESCE(SUM(length(ControlSheet) - length(REPLACE(REPLACE(ControlSheet, char(13), ''), "
                              "char(10), ''))), 0) FROM ShipDesign")
                      .toLongOr(0);
        db().execute("UPDATE ShipDesign SET ControlSheet = REPLACE(REPLACE(ControlSheet, char(13), ''), char(10), '')");
    });
    return removed;
}

std::string DisplayLoadoutLine(ShipClassId classID) {
    std::string line;
    for (const row::ClassOrdnance& o : rows::select<row::ClassOrdnance>(db(), "WHERE ShipClassID = ? ORDER BY rowid", {classID})) {
        if (!line.empty()) line += ", ";
        line += plain(o.Number) + "x " + o.OrdnanceName;
    }
    return line;
}

namespace {
// The class's rows of R (magazine or XO racks), each taking `size` of room.
template <class R, class S>
LoadoutList loadoutList(S R::*size, ShipClassId classID, const char* summary) {
    LoadoutList l;
    for (const R& r : rows::select<R>(db(), "WHERE ShipClassID = ? ORDER BY rowid", {classID})) {
        const double n = r.Number;
        l.lines.push_back(plain(n) + "x " + r.OrdnanceName);
        l.spaceSum += n * r.*size;
        l.costSum += n * r.Cost;
    }
    // Summed as single-precision figures, as the window shows them.
    l.costSum = static_cast<float>(l.costSum);
    l.spaceSum = static_cast<float>(l.spaceSum);
    l.lines.push_back("Cost: " + plain(l.costSum) + summary + plain(l.spaceSum));
    return l;
}
}  // namespace

LoadoutList PopulateLoadout(ShipClassId classID) { return loadoutList(&row::ClassOrdnance::MgSpace, classID, " Mc, Space: "); }
LoadoutList PopulateXOLoadout(ShipClassId classID) { return loadoutList(&row::ClassXO::XOSize, classID, " Mc,  XO Points: "); }

std::vector<FillItem> PopulateAttachedSC(ShipClassId classID) {
    std::vector<FillItem> out;
    const auto expendables = rules<row::Expendables>();
    const auto tech = rules<row::TechSystem>();
    for (const row::ClassSC& c : rows::select<row::ClassSC>(db(), "WHERE ClassID = ? ORDER BY ClassSCID", {classID})) {
        const row::Expendables* e = expendables->find(c.ExpendID);
        if (const row::TechSystem* t = e ? tech->find(e->TechSystemID) : nullptr)
            out.push_back({plain(c.Number) + "x " + t->Name, c.ClassSCID.value()});
    }
    return out;
}

std::string controlSheetText(const ShipClassRow& r, const std::string& loadoutLine) {
    return r.NameAndType + r.ControlSheetA + "\r\n" + r.DesignCode + "\r\n" + r.ControlSheetB + "\r\n" + loadoutLine;
}

std::vector<ShipEntry> classShips(ShipClassId classID) {
    std::vector<ShipEntry> out;
    for (const row::Ship& s :
         rows::select<row::Ship>(db(), "WHERE ShipClassID = ? ORDER BY ShipName COLLATE NATURALSORT, ShipID", {classID}))
        out.push_back({s.ShipName, s.ShipID});
    return out;
}

Capacities classCapacities(const row::ShipClass& shipClass, const row::ShipDesign& design) {
    return {shipClass.BoatBayPoints, shipClass.HangarBays, design.XOGRacks};
}

std::optional<ClassDisplay> showClass(const RaceAccess& access, RaceId raceID, ShipClassId classID, double missileLoadout,
                                      double fighterLoadout) {
    access.require(raceID);
    const auto found = rows::join<row::ShipClass, row::ShipDesign>(
        db(),
        "ShipClass JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID"
        " WHERE ShipClass.ShipClassID = ? AND ShipClass.RaceID = ?",
        {classID, raceID});
    if (found.empty()) return std::nullopt;
    ClassDisplay d;
    const auto& [shipClass, design] = found.front();
    d.row = readShipClassRow(shipClass);
    d.shown = shipClass;
    d.caps = classCapacities(shipClass, design);
    d.controlSheet = controlSheetText(d.row, DisplayLoadoutLine(classID));
    d.magazineTotal = static_cast<int>(roundHalfEven(d.row.MagazineCapacity + d.row.MagazineCapacitySF));
    std::tie(d.missileMoney, d.fighterMoney) = magazineMoney(d.row, missileLoadout, fighterLoadout);
    d.ships = classShips(classID);
    d.smallCraft = PopulateAttachedSC(classID);
    d.magazine = PopulateLoadout(classID);
    d.xo = PopulateXOLoadout(classID);
    d.totalReload = d.magazine.costSum * static_cast<double>(d.ships.size());
    return d;
}

// ---- Settings and flags ----------------------------------------------------------------------

namespace {
const char* flagColumn(ClassFlag flag) {
    switch (flag) {
        case ClassFlag::Collier: return "Collier";
        case ClassFlag::NoReplenishment: return "NoReplenishment";
        case ClassFlag::Obsolete: return "Obsolete";
        case ClassFlag::SupplyShip: return "SupplyShip";
    }
    return "Collier";
}
const char* flagMissing(ClassFlag flag) {
    switch (flag) {
        case ClassFlag::Collier: return "No Record of class in chkCollier_Click";
        case ClassFlag::NoReplenishment: return "No Record of class in chkNoRep_Click";
        case ClassFlag::Obsolete: return kNoClassRecordSave;
        case ClassFlag::SupplyShip: return "No Record of class in chkSupply_Click";
    }
    return kNoClassRecordSave;
}
}  // namespace

CommandRefusal SetClassFlag::check() const {
    if (!classExists(classID)) return std::string(flagMissing(flag));
    return std::nullopt;
}

void SetClassFlag::apply() {
    db().execute(std::string("UPDATE ShipClass SET ") + flagColumn(flag) + " = ? WHERE ShipClassID = ?", {on ? 1 : 0, classID});
}

CommandRefusal SetLinkedClass::check() const {
    if (!classExists(classID)) return std::string(refit ? "No Record of class in cboRefitClass" : "No Record of class in cboCommandClass");
    if (otherID == classID) return std::string(refit ? kOwnRefitClass : kOwnCommandClass);
    return std::nullopt;
}

void SetLinkedClass::apply() {
    db().execute(std::string("UPDATE ShipClass SET ") + (refit ? "RefitClassID" : "CommandClassID") + " = ? WHERE ShipClassID = ?",
                 {otherID, classID});
}

std::string rebuildNameAndType(const std::string& stored, bool storedHasValue, const std::string& newName) {
    std::string hull;
    if (storedHasValue) {
        // The hull abbreviation follows "class " up to its double blank; it is kept whole, with
        // its blanks, whatever its length.
        const size_t at = stored.find("class");
        const size_t from = at == std::string::npos ? 5 : at + 6;
        if (from < stored.size()) hull = stored.substr(from);
    }
    return upperAscii(newName) + " class " + hull;
}

std::optional<SaveClass> readSaveClass(const ClassSettings& boxes, std::string* refusal) {
    auto refuse = [&](const std::string& text) {
        if (refusal) *refusal = text;
        return std::nullopt;
    };
    SaveClass c;
    c.classID = boxes.classID;
    c.className = boxes.className;
    keepNameLength(c.className, kMaxClassName, "class");
    if (c.className.empty() || c.className.find_first_not_of(' ') == std::string::npos) return refuse(kEnterClassName);
    std::string why;
    const auto box = [&](const std::string& text, const NumberField& field) { return readNumberBox(text, field, &why); };
    const auto ammo = box(boxes.ammo, kAmmoCostField);
    if (!ammo) return refuse(why);
    const auto ammoSF = box(boxes.ammoSF, kAmmoSFCostField);
    if (!ammoSF) return refuse(why);
    const auto mag = box(boxes.mag, kMagazineField);
    if (!mag) return refuse(why);
    const auto resupply = box(boxes.resupply, kResupplyField);
    if (!resupply) return refuse(why);
    c.notes = boxes.notes;
    c.ammo = *ammo;
    c.ammoSF = *ammoSF;
    c.mag = *mag;
    c.resupply = *resupply;
    if (boxes.nameTypeID >= 0) c.nameType = ShipNameTypeId(boxes.nameTypeID);
    c.commandClass = boxes.commandClass;
    c.shown = boxes.shown;
    return c;
}

namespace {
// The class's whole number of magazines, as its row holds them (halves to the even neighbour).
int classMagazines(const row::ShipClass& stored) {
    return static_cast<int>(roundHalfEven(stored.MagazineCapacity + stored.MagazineCapacitySF));
}
// The row Save Class compares with and the row it writes.
std::pair<row::ShipClass, row::ShipClass> savedRows(const SaveClass& s, const row::ShipClass& stored) {
    const row::ShipClass& loaded = s.shown && s.shown->ShipClassID == stored.ShipClassID ? *s.shown : stored;
    row::ShipClass edited = loaded;
    edited.ClassName = s.className;
    edited.Notes = s.notes;
    edited.AmmoCost = s.ammo;
    edited.AmmoCostSF = s.ammoSF;
    edited.MagazineCapacity = s.mag;
    edited.MagazineCapacitySF = classMagazines(stored) - s.mag;
    edited.Resupply = s.resupply;
    if (s.nameType) edited.NameTypeID = s.nameType->value();
    if (s.commandClass) edited.CommandClassID = *s.commandClass;
    edited.NameAndType = rebuildNameAndType(loaded.NameAndType, !loaded.NameAndType.empty(), s.className);
    return {loaded, edited};
}
// Another copy changed a column the user edited since the window read the row.
bool changedMeanwhile(const row::ShipClass& loaded, const row::ShipClass& edited, const row::ShipClass& stored) {
    bool clash = false;
    row::ShipClass::columns([&](const char*, auto member, unsigned flags) {
        if ((flags & col::Key) || edited.*member == loaded.*member) return;
        if (!(stored.*member == loaded.*member)) clash = true;
    });
    return clash;
}
}  // namespace

CommandRefusal SaveClass::check() const {
    const auto stored = rows::find<row::ShipClass>(db(), classID);
    if (!classID.real() || !stored) return std::string(kNoClassRecordSave);
    if (commandClass && *commandClass == classID) return std::string(kOwnCommandClass);
    if (mag > classMagazines(*stored))
        return std::string(kMagazineField.name) + " must be a number from 0 to " + std::to_string(classMagazines(*stored));
    const auto [loaded, edited] = savedRows(*this, *stored);
    if (changedMeanwhile(loaded, edited, *stored)) return changedElsewhere("class", false);
    return std::nullopt;
}

void SaveClass::apply() {
    const auto stored = rows::find<row::ShipClass>(db(), classID);
    const auto [loaded, edited] = savedRows(*this, *stored);
    rows::updateEdited(db(), loaded, edited, stored);  // checked in the same transaction
    fleets::UpdateLoadoutCosts(stored->RaceID);
}

MagazineSplit splitMagazines(const std::string& boxText, int magazineTotal) {
    MagazineSplit r{boxText, {}};
    if (LeadingNumber(r.box) > magazineTotal) r.box = std::to_string(magazineTotal);
    if (LeadingNumber(r.box) < 0) r.box = "0";
    r.other = NumberText(magazineTotal - LeadingNumber(r.box));
    return r;
}

// ---- Standard small craft --------------------------------------------------------------------

std::vector<FillItem> PopulateSCList(RaceId raceID, int techLevel) {
    std::set<int32_t> known;
    for (const auto& t : rows::select<row::RaceTech>(db(), "WHERE RaceID = ?", {raceID})) known.insert(t.TechID);
    auto tech = rules<row::TechSystem>();
    std::vector<std::pair<const row::TechSystem*, ExpendId>> craft;
    for (const row::Expendables& e : *rules<row::Expendables>()) {
        const row::TechSystem* t = tech->find(e.TechSystemID);
        if (!t || (e.Type != 1 && e.Type != 2 && e.Type != 5) || !known.count(t->TechSystemID.value())) continue;
        if (t->NoteID == NoteKind::TechLevelLimited && t->TechLevel > techLevel) continue;
        craft.emplace_back(t, e.ExpendID);
    }
    std::stable_sort(craft.begin(), craft.end(), [](const auto& a, const auto& b) {
        if (a.first->TechLevel != b.first->TechLevel) return a.first->TechLevel < b.first->TechLevel;
        return lessNoCase(a.first->Name, b.first->Name);
    });
    std::vector<FillItem> out;
    for (const auto& [t, id] : craft) out.push_back({t->Name, id.value()});
    return out;
}

StandardSCPlan planStandardSC(ShipClassId classID, ExpendId expendID, const std::string& craftName,
                              const std::string& numberText) {
    StandardSCPlan p;
    p.cmd.classID = classID;
    p.cmd.expendID = expendID;
    if (!expendID.real()) {
        p.refusal = kSelectCraftType;
        return p;
    }
    // Counts are whole craft: a fraction is refused rather than rounded into the whole-number column.
    // An emptied box is no craft: the delete question for a carried type, else the ask for a number.
    const bool empty = numberText.find_first_not_of(" \t") == std::string::npos;
    const auto typed = empty ? std::optional<double>(0) : readNumberBox(numberText, kCraftNumberField);
    if (!typed) {
        p.refusal = rangeMessage(kCraftNumberField);
        return p;
    }
    p.cmd.number = static_cast<int32_t>(*typed);  // within the field's range
    const bool carried =
        !db().scalar("SELECT ClassSCID FROM ClassSC WHERE ClassID = ? AND ExpendID = ? LIMIT 1", {classID, expendID}).isEmpty();
    if (!carried && p.cmd.number <= 0) {
        p.refusal = kSelectCraftNumber;
        return p;
    }
    if (carried && p.cmd.number == 0) {
        p.question = "Are you sure you want to delete all " + craftName + "s";
        p.cmd.remove = true;
    }
    return p;
}

namespace {
Variant classSCRow(ShipClassId classID, ExpendId expendID) {
    return db().scalar("SELECT ClassSCID FROM ClassSC WHERE ClassID = ? AND ExpendID = ? ORDER BY ClassSCID LIMIT 1", {classID, expendID});
}
// The class's capacities as its rows hold them now; nullopt when the class or its design is gone.
std::optional<Capacities> storedCapacities(ShipClassId classID) {
    const auto found = rows::join<row::ShipClass, row::ShipDesign>(
        db(), "ShipClass JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID WHERE ShipClass.ShipClassID = ?", {classID});
    if (found.empty()) return std::nullopt;
    const auto& [shipClass, design] = found.front();
    return classCapacities(shipClass, design);
}
// One standard craft row of the class as it would stand after the change.
struct CraftLine {
    int32_t ClassSCID{}, Type{};
    double BBP{}, N{};
    VT_COLUMNS(CraftLine, ClassSCID, Type, BBP, N)
};
// Whether the class's craft, with the command's number in place of the type's first row (or
// added after the others), fit its capacities; summed in single precision row by row as the
// stored craft are counted. Reads only.
bool craftFit(const SetStandardSC& c, const Capacities& caps) {
    const Variant existing = classSCRow(c.classID, c.expendID);
    std::vector<CraftLine> lines = rows::query<CraftLine>(
        db(), "SELECT x.ClassSCID, e.Type, e.BoatBayPoints AS BBP, x.Number AS N FROM ClassSC x JOIN Expendables e ON e.ExpendID = x.ExpendID"
              " WHERE x.ClassID = ?", {c.classID});
    if (existing.isEmpty()) {
        for (const CraftLine& l : rows::query<CraftLine>(
                 db(), "SELECT 0 AS ClassSCID, Type, BoatBayPoints AS BBP, ? AS N FROM Expendables WHERE ExpendID = ?", {c.number, c.expendID}))
            lines.push_back(l);
    } else {
        for (CraftLine& l : lines)
            if (l.ClassSCID == existing.toLongOr(0)) l.N = c.number;
    }
    float points = 0, hangars = 0, racks = 0;
    for (const CraftLine& l : lines) {
        if (l.Type == expendType(ExpendTypeKind::SmallCraft)) points = static_cast<float>(points + l.BBP * l.N);
        else if (l.Type == expendType(ExpendTypeKind::Fighter)) hangars = static_cast<float>(hangars + l.N);
        else if (l.Type == expendType(ExpendTypeKind::Gunboat)) racks = static_cast<float>(racks + l.N);
    }
    return points <= caps.boatBayPoints && roundHalfEven(hangars) <= caps.hangarBays && roundHalfEven(racks) <= caps.xogRacks;
}
}  // namespace

CommandRefusal SetStandardSC::check() const {
    if (!classExists(classID)) return std::string(kNoClassSelected);
    if (remove) return std::nullopt;
    // A class whose design is gone is not shown, so it has no room to fill.
    const auto caps = storedCapacities(classID);
    if (!caps) return std::string(kNoClassSelected);
    if (!craftFit(*this, *caps)) return std::string(kOverCapacity);
    return std::nullopt;
}

void SetStandardSC::apply() {
    if (remove) {
        db().execute("DELETE FROM ClassSC WHERE ClassSCID = ?", {classSCRow(classID, expendID)});
        return;
    }
    // Checked in the same transaction.
    const Variant existing = classSCRow(classID, expendID);
    if (existing.isEmpty())
        db().execute("INSERT INTO ClassSC (ExpendID, ClassID, Number) VALUES (?, ?, ?)", {expendID, classID, number});
    else
        db().execute("UPDATE ClassSC SET Number = ? WHERE ClassSCID = ?", {number, existing});
}

CommandRefusal LoadClassShips::check() const {
    if (!classExists(classID)) return std::string(kNoClassSelected);
    return std::nullopt;
}

void LoadClassShips::apply() {
    std::vector<long> ids;
    for (ShipId s : shipIDs) ids.push_back(s.value());
    ships::FillShipMagazines(ids, classID);
}

std::pair<std::string, std::string> magazineMoney(const ShipClassRow& r, double missileLoadout, double fighterLoadout) {
    return {FixedText(missileLoadout * r.MagazineCapacity * r.AmmoCost / 100, 1),
            FixedText(fighterLoadout * r.MagazineCapacitySF * r.AmmoCostSF / 100, 1)};
}

RaceLoadout raceLoadout(RaceId raceID) {
    const auto race = rows::find<row::Race>(db(), raceID);
    if (!race) return {};
    return {race->MissileLoadout, race->FighterLoadout};
}

}  // namespace vt::classes

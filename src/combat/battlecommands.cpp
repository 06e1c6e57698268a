#include "combat/battlecommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "core/action.h"
#include "core/commandwrites.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/diceroll.h"
#include "core/gamesettings.h"
#include "core/rules/kinds.h"
#include "combat/calcinput.h"
#include "core/lookups.h"
#include "core/names.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/owners.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/text.h"
#include "damage/damage.h"
#include "damage/repair.h"
#include "ordnance/combatlog.h"
#include "ordnance/ewchecks.h"
#include "ordnance/loadouttexts.h"
#include "ordnance/lookups.h"
#include "row/App.h"
#include "row/CrewGrade.h"
#include "row/Datagroups.h"
#include "row/Fleet.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipWeapon.h"
#include "row/ShipXO.h"
#include "row/System.h"
#include "row/TechSystem.h"
#include "row/Weapons.h"

namespace vt::combat {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;

constexpr int32_t kEdmWeaponType = 23;
constexpr int kSheetWidthTwips = 8500, kNameWidthTwips = 1500;
constexpr std::size_t kSheetPiece = 95;

std::string str(int64_t v) { return std::to_string(v); }

std::vector<BattleShipRow> buildRows(const std::vector<std::pair<row::Ship, row::ShipClass>>& ships, const TextWidth& width,
                                     LeftOut* leftOut) {
    std::set<int32_t> dgIDs;
    for (const auto& [s, c] : ships)
        if (s.DatagroupID.value() != 0) dgIDs.insert(s.DatagroupID.value());
    std::map<int32_t, std::string> shortNames;
    for (int32_t dg : dgIDs)
        if (auto d = rows::find<row::Datagroups>(db(), DatagroupId(dg))) shortNames[dg] = d->ShortName;
    std::vector<BattleShipRow> out;
    int32_t previous = 0;
    for (const auto& [s, c] : ships) {
        BattleShipRow r;
        r.grade = GetGradeFromGradeID(s.CrewGradeID);
        if (r.grade.empty()) {  // a grade the table does not hold
            if (leftOut) ++leftOut->ships, leftOut->onShakedown += s.Shakedown ? 1 : 0;
            continue;
        }
        r.shipID = s.ShipID;
        const int32_t dg = s.DatagroupID.value();
        if (dg == 0 || dg != previous) {
            auto it = shortNames.find(dg);
            r.dg = it == shortNames.end() ? " -" : it->second;
        }
        previous = dg;
        r.className = c.ClassName;
        r.shipName = s.ShipName;
        r.sheet = sheetCell(s.Destroyed, s.CurrentControl, edmMarker(s.EDM1, s.EDM2, s.EDM3), width, r.lines);
        r.fired = str(s.LastFired) + (s.Active ? "" : " (N)");
        r.magazine = ordnance::ShowShipLoadout(r.shipID);
        r.xo = ordnance::ShowShipXOLoadout(r.shipID);
        r.edm = str(s.EDM1) + "," + str(s.EDM2) + "," + str(s.EDM3);
        if (r.lines == 1 && width && (width(r.className) > kNameWidthTwips || width(r.shipName) > kNameWidthTwips))
            r.lines = 2;
        out.push_back(std::move(r));
    }
    return out;
}

// Intact systems of the ship's design that `keep` takes: (tech system, intact count), intact > 0.
std::vector<std::pair<int32_t, int32_t>> intact(ShipId shipID, const std::function<bool(const row::TechSystem&)>& keep) {
    return damage::intactSystems(shipID, GetDesignIDFromShipID(shipID), keep);
}

const row::Weapons* weaponRow(int32_t weaponID) { return rules<row::Weapons>()->find(WeaponId(weaponID)); }

// A Weapons column by name ("R12", "D41"); 0 when there is none.
int32_t weaponColumn(const row::Weapons& w, const std::string& name) {
    int32_t value = 0;
    row::Weapons::columns([&](const char* column, auto member, int) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(w.*member)>, int32_t>)
            if (name == column) value = w.*member;
    });
    return value;
}

void spendOne(const char* table, int64_t key, int32_t number) {
    if (number <= 1)
        db().execute(std::string("DELETE FROM ") + table + " WHERE rowid = ?", {key});
    else
        db().execute(std::string("UPDATE ") + table + " SET Number = Number - 1 WHERE rowid = ?", {key});
}

bool isEdm(int32_t weaponID, bool twoSpace) {
    const row::Weapons* w = weaponRow(weaponID);
    return w && w->WeaponTypeID.value() == kEdmWeaponType && (!twoSpace || w->TwoSpaceMissile);
}

}  // namespace

// ---- Sides ---------------------------------------------------------------------------------------

void requireShips(const RaceAccess& access, const ShipIds& shipIDs) {
    for (ShipId id : shipIDs)
        if (const RaceId race = GetRaceIDFromShipID(id)) access.require(race, kNotYourShips);
}

CommandRefusal shipsRefusal(const RaceAccess& access, const ShipIds& shipIDs) {
    for (ShipId id : shipIDs) {
        if (!id) continue;
        const RaceId race = GetRaceIDFromShipID(id);
        if (!race) return std::string(kBattleShipGone);
        if (!access.covers(race)) return std::string(kNotYourShips);
    }
    return std::nullopt;
}

RaceId raceOfShips(const ShipIds& shipIDs) {
    for (ShipId id : shipIDs)
        if (const RaceId race = GetRaceIDFromShipID(id)) return race;
    return {};
}

std::vector<Entry> battleRaceList() {
    std::vector<Entry> out;
    for (const row::Race& r : rows::select<row::Race>(db(), "WHERE GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT", {game().nGameID}))
        out.push_back({r.RaceID.value(), r.RaceTitle});
    return out;
}

std::vector<Entry> battleFleetList(const RaceAccess& access, RaceId raceID, SystemId in) {
    access.require(raceID, kNotYourShips);
    std::vector<Entry> out;
    const std::string where = in ? "WHERE RaceID = ? AND SystemID = ?" : "WHERE RaceID = ?";
    Params params{raceID};
    if (in) params.push_back(in);
    for (const row::Fleet& f : rows::select<row::Fleet>(db(), where + " ORDER BY FleetName COLLATE NATURALSORT", params))
        out.push_back({f.FleetID.value(), f.FleetName});
    return out;
}

SystemId fleetSystem(FleetId fleetID) {
    const auto f = rows::find<row::Fleet>(db(), fleetID);
    return f ? f->SystemID : SystemId();
}

namespace {
// A ship's name and the system its fleet is in, as its race knows that system.
struct ShipPlace {
    std::string name;
    SystemId system;
    std::string systemText;
};
std::optional<ShipPlace> shipPlace(ShipId shipID) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship) return std::nullopt;
    ShipPlace p{ship->ShipName, fleetSystem(ship->FleetID), {}};
    if (!p.system) return p;
    const std::string known = GetSystemName(ship->RaceID, p.system);
    const auto sys = rows::find<row::System>(db(), p.system);
    p.systemText = known != "0" ? theSystem(known) : "System " + str(sys ? sys->SystemNumber : 0);
    return p;
}
}  // namespace

CommandRefusal twoSystemsRefusal(const ShipIds& firers, ShipId target) {
    const auto t = shipPlace(target);
    if (!t || !t->system) return std::nullopt;
    for (ShipId id : firers) {
        const auto f = shipPlace(id);
        if (f && f->system && f->system != t->system)
            return f->name + " is in " + f->systemText + " and " + t->name + " in " + t->systemText +
                   ": ships in two systems cannot fire on each other";
    }
    return std::nullopt;
}

RememberedSides readRememberedSides() {
    const auto app = rows::first<row::App>(db());
    if (!app) return {};
    return {app->BattleRace1, app->BattleFleet1, app->BattleRace2, app->BattleFleet2};
}

void rememberSides(const RememberedSides& s) {
    WindowSettingWrite setting;
    db().execute("UPDATE App SET BattleRace1 = ?, BattleFleet1 = ?, BattleRace2 = ?, BattleFleet2 = ?",
                 {s.race1, s.fleet1, s.race2, s.fleet2});
}

int32_t readWindowSize() {
    const auto app = rows::first<row::App>(db());
    return app ? app->BMResolution : -1;
}

void storeWindowSize(int32_t size) {
    WindowSettingWrite setting;
    db().execute("UPDATE App SET BMResolution = ?", {size});
}

// ---- Grid rows -----------------------------------------------------------------------------------

std::string edmMarker(int32_t edm1, int32_t edm2, int32_t edm3) {
    const int n = (edm1 > 0) + (edm2 > 0) + (edm3 > 0);
    if (n == 0) return {};
    return n == 1 ? "  (EDM)" : "  (EDMx" + str(n) + ")";
}

std::string sheetCell(bool destroyed, const std::string& sheet, const std::string& marker, const TextWidth& width,
                      int& lines) {
    lines = 1;
    if (destroyed) return "Destroyed";
    const std::string t = sheet + marker;
    if (t.size() <= kSheetPiece || !width || width(t) <= kSheetWidthTwips) return t;
    std::string out;
    for (std::size_t from = 0; from < t.size(); ++lines) {
        const bool last = lines == 4;
        out += t.substr(from, last ? std::string::npos : kSheetPiece);
        from = last ? t.size() : from + kSheetPiece;
        if (from < t.size()) out += kCrLf;
        else break;
    }
    return out;
}

std::vector<BattleShipRow> fleetRows(const RaceAccess& access, FleetId fleetID, const TextWidth& width, LeftOut* leftOut) {
    const auto fleet = rows::find<row::Fleet>(db(), fleetID);
    if (!fleet) return {};
    access.require(fleet->RaceID, kNotYourShips);
    std::vector<std::pair<row::Ship, row::ShipClass>> ships;
    for (auto& [s, c] : rows::join<row::Ship, row::ShipClass>(
             db(), "Ship JOIN ShipClass ON Ship.ShipClassID = ShipClass.ShipClassID WHERE Ship.FleetID = ? "
                   "ORDER BY Ship.DatagroupID, ShipClass.HullSpaces DESC, ShipClass.ShipClassID DESC, Ship.ShipName COLLATE NATURALSORT",
             {fleetID}))
        ships.emplace_back(std::move(s), std::move(c));
    return buildRows(ships, width, leftOut);
}

std::vector<BattleShipRow> shipRows(const RaceAccess& access, const ShipIds& shipIDs, const std::vector<tactical::SeenShip>& seen,
                                    const TextWidth& width, LeftOut* leftOut) {
    std::vector<std::pair<row::Ship, row::ShipClass>> ships;
    std::set<int32_t> contacts;
    for (ShipId id : shipIDs) {
        auto s = rows::find<row::Ship>(db(), id);
        if (!s) continue;
        if (!access.covers(s->RaceID)) {
            contacts.insert(id.value());
            continue;
        }
        auto c = rows::find<row::ShipClass>(db(), s->ShipClassID);
        if (c) ships.emplace_back(std::move(*s), std::move(*c));
    }
    std::vector<BattleShipRow> out = buildRows(ships, width, leftOut);
    std::vector<tactical::SeenShip> known;
    for (const tactical::SeenShip& k : seen)
        if (contacts.count(k.shipID.value())) known.push_back(k);
    for (BattleShipRow& r : contactRows(known)) out.push_back(std::move(r));
    return out;
}

std::vector<BattleShipRow> contactRows(const std::vector<tactical::SeenShip>& seen) {
    std::vector<BattleShipRow> out;
    std::set<int32_t> groupsShown;
    for (const tactical::SeenShip& k : seen) {
        if (k.quality <= 0) continue;
        if (k.quality == 1 && !groupsShown.insert(k.groupID.value()).second) continue;
        BattleShipRow r;
        r.shipID = k.shipID;
        r.shipName = k.designation;
        r.className = k.quality >= 4 ? k.className : k.quality >= 2 ? std::string("Unknown") : std::string();
        r.sheet = k.quality == 1 ? kContactUnknown : k.quality == 2 ? kTypeUnknown : k.driveField;
        out.push_back(std::move(r));
    }
    return out;
}

std::string leftOutNote(Side side, const LeftOut& l) {
    if (l.ships == 0) return {};
    std::string note = "Fleet " + sideNumber(side) + ": " + str(l.ships) + (l.ships == 1 ? " ship is" : " ships are") +
                       " not listed: a crew grade outside the grade table";
    if (l.onShakedown > 0) note += " (" + str(l.onShakedown) + " on shakedown)";
    return note;
}

// ---- Selection -----------------------------------------------------------------------------------

bool ShipSelection::contains(ShipId shipID) const {
    return std::find(ids_.begin(), ids_.end(), shipID) != ids_.end();
}

void ShipSelection::click(ShipId shipID, const ShipIds& order, bool ctrl, bool alt) {
    const auto at = [&](ShipId id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    const auto clicked = at(shipID);
    if (clicked >= static_cast<std::ptrdiff_t>(order.size())) return;
    if (ctrl) {
        if (contains(shipID)) ids_.erase(std::find(ids_.begin(), ids_.end(), shipID));
        else ids_.push_back(shipID);
        return;
    }
    ids_.clear();
    if (!alt) {
        ids_.push_back(shipID);
        anchor_ = shipID;
        return;
    }
    auto from = at(anchor_);
    if (from >= static_cast<std::ptrdiff_t>(order.size())) from = 0;
    const auto step = from <= clicked ? 1 : -1;
    for (auto i = from;; i += step) {
        ids_.push_back(order[static_cast<std::size_t>(i)]);
        if (i == clicked) break;
    }
}

void ShipSelection::keepOnly(const ShipIds& order) {
    ids_.erase(std::remove_if(ids_.begin(), ids_.end(),
                              [&](ShipId id) { return std::find(order.begin(), order.end(), id) == order.end(); }),
               ids_.end());
}

std::string selectShipText(Side side, const std::string& purpose) {
    return "Please select a ship from Fleet " + sideNumber(side) + " " + purpose;
}

std::string selectMineTargetsText(Side side) {
    return "Please select at least one ship from Fleet " + sideNumber(side) + " to be attacked by mines";
}

// ---- Fired status and activation -----------------------------------------------------------------

CommandRefusal attackersRefusal(const ShipIds& shipIDs) {
    if (shipIDs.empty()) return std::string(kSelectAttacker);
    if (shipIDs.size() > 6) return std::string(kSixShips);
    return std::nullopt;
}

void markFired(const ShipIds& shipIDs, int32_t turn) {
    for (ShipId id : shipIDs) db().execute("UPDATE Ship SET LastFired = ?, Active = 1 WHERE ShipID = ?", {turn, id});
}

CommandRefusal SetFired::check() const {
    if (CommandRefusal r = attackersRefusal(ships)) return r;
    return shipsRefusal(access, ships);
}

void SetFired::apply() { markFired(ships, turn); }

std::vector<ShotsAsked> shotsAsked(const ShipIds& shipIDs) {
    std::vector<ShotsAsked> out;
    for (ShipId id : shipIDs) {
        const auto ship = rows::find<row::Ship>(db(), id);
        if (!ship) continue;
        if (!rows::first<row::ShipWeapon>(db(), "WHERE ShipID = ? AND CurrentType <> 0 ORDER BY rowid", {id})) continue;
        out.push_back({id, "Please enter the number of shots fired by " + ship->ShipName});
    }
    return out;
}

NamedRows SetFiredWithAmmo::rows() const {
    NamedRows out = NamedRows().subject(ships);
    for (const auto& [id, n] : shots) out.subject(id);
    return out;
}

namespace {
std::optional<row::ShipWeapon> currentMagazine(ShipId id) {
    return rows::first<row::ShipWeapon>(db(), "WHERE ShipID = ? AND CurrentType <> 0 ORDER BY rowid", {id});
}
}  // namespace

CommandRefusal SetFiredWithAmmo::check() const {
    if (CommandRefusal r = attackersRefusal(ships)) return r;
    if (CommandRefusal r = shipsRefusal(access, ships)) return r;
    for (const auto& [id, n] : shots) {
        if (whole(n) >= 0) continue;
        const auto current = currentMagazine(id);
        if (current && int64_t{current->Number} - whole(n) > std::numeric_limits<int32_t>::max())
            return std::string(kMagazineOverfull);
    }
    return std::nullopt;
}

void SetFiredWithAmmo::apply() {
    struct Spend {
        row::ShipWeapon row;
        int32_t shots = 0;
    };
    std::vector<Spend> spends;
    for (const auto& [id, n] : shots) {
        if (std::find(ships.begin(), ships.end(), id) == ships.end()) continue;
        auto current = currentMagazine(id);
        if (current) spends.push_back({*current, whole(n)});
    }
    markFired(ships, turn);
    for (auto& s : spends) {
        if (s.row.Number > s.shots) {
            s.row.Number -= s.shots;
            rows::update(db(), s.row, &row::ShipWeapon::Number);
        } else {
            db().execute("DELETE FROM ShipWeapon WHERE ShipWeaponID = ?", {s.row.ShipWeaponID});
        }
    }
}

CommandRefusal SetFleetFired::check() const {
    return std::nullopt;
}
void SetFleetFired::apply() { ordnance::SetFleetFiredStatus(fleetID, turn); }

CommandRefusal SetFleetActive::check() const {
    return std::nullopt;
}
void SetFleetActive::apply() { ordnance::SetFleetActivationStatus(fleetID, active); }

bool CheckForDatalink(const ShipIds& shipIDs) {
    if (shipIDs.empty()) return false;
    bool allFirst = true, allSecond = true;
    for (ShipId id : shipIDs) {
        bool dl = false, cdl = false;
        int32_t pd = 0;
        ordnance::CheckForIndividualDatalink(id, dl, cdl, pd);
        allFirst = allFirst && dl;
        allSecond = allSecond && cdl;
    }
    return allFirst || allSecond;
}

bool CheckForJammer(ShipId shipID) {
    return !intact(shipID, [](const row::TechSystem& t) { return t.NoteID == NoteKind::Jammer; }).empty();
}

CommandRefusal Activate::check() const {
    if (CommandRefusal r = attackersRefusal(ships)) return r;
    return shipsRefusal(access, ships);
}

void Activate::apply(RaceId race) {
    const int roll = RollDice(10);
    summary = "Base Number Required for Current Turn: " + str(turn + 2) + kCrLf + kCrLf;
    std::string log;
    for (ShipId id : ships) {
        const auto ship = rows::find<row::Ship>(db(), id);
        if (!ship) continue;
        const int32_t grade = GetGradeFromShipID(id) - 4;
        const int32_t base = CheckForBase(id);
        const int32_t required = turn + 2 + grade + base;
        summary += ship->ShipName + ":  ";
        if (grade < 0) summary += "Grade Modifier -" + str(-grade) + "  ";
        if (grade > 0) summary += "Grade Modifier +" + str(grade) + "  ";
        if (base) summary += "Base Modifier +1  ";
        summary += "Required Roll = " + str(required) + kCrLf;
        if (roll <= required) {
            db().execute("UPDATE Ship SET Active = 1 WHERE ShipID = ?", {id});
            log += GetHullAndNameFromShipID(id) + " activated" + kCrLf;
        } else {
            db().execute("UPDATE Ship SET LastFired = ? WHERE ShipID = ?", {turn, id});
        }
    }
    if (!log.empty()) ordnance::AddToCombatLog(log + kCrLf, {race});
    summary += std::string(kCrLf) + "Activation Roll: " + str(roll);
}

// ---- Ammunition ----------------------------------------------------------------------------------

std::vector<Entry> missileTypes(int32_t size) {
    std::vector<const row::Weapons*> found;
    for (const row::Weapons& w : rules<row::Weapons>()->rows())
        if (size == 1 ? w.OneSpaceMissile : w.TwoSpaceMissile) found.push_back(&w);
    std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->DisplayOrder < b->DisplayOrder; });
    std::vector<Entry> out;
    for (auto* w : found) out.push_back({w->WeaponID.value(), w->Name});
    return out;
}

int32_t GetShipMissile(ShipId shipID, int32_t launcherType, int32_t& rounds) {
    const auto rowsOfType =
        rows::select<row::ShipWeapon>(db(), "WHERE ShipID = ? AND LauncherType = ? ORDER BY rowid", {shipID, launcherType});
    if (rowsOfType.empty()) return 0;
    const row::ShipWeapon* taken = &rowsOfType.front();
    for (const auto& r : rowsOfType)
        if (r.CurrentType) {
            taken = &r;
            break;
        }
    rounds = taken->Number;
    if (taken->CurrentType && taken->SprintMode)
        return ordnance::GetFiringModeEquivalent(taken->WeaponID, ordnance::kSprintMode).value();
    return taken->WeaponID.value();
}

AmmoChoices ammoChoices(const RaceAccess& access, ShipId shipID) {
    AmmoChoices out;
    if (const RaceId race = GetRaceIDFromShipID(shipID); !race || !access.covers(race)) return out;
    for (const row::ShipWeapon& r : rows::select<row::ShipWeapon>(db(), "WHERE ShipID = ? ORDER BY rowid", {shipID})) {
        out.hasMagazine = true;
        const std::string text = str(r.Number) + "x " + r.OrdnanceName;
        if (r.LauncherType == 1) {
            out.one.push_back({r.WeaponID.value(), text});
            if (r.CurrentType) out.chosenOne = static_cast<int>(out.one.size()) - 1;
            const int32_t sprint = ordnance::GetFiringModeEquivalent(r.WeaponID, ordnance::kSprintMode).value();
            if (sprint >= 1) {
                out.one.push_back({sprint, text + " (Sprint-mode)"});
                if (r.CurrentType && r.SprintMode) out.chosenOne = static_cast<int>(out.one.size()) - 1;
            }
        } else if (r.LauncherType == 2) {
            out.two.push_back({r.WeaponID.value(), text});
            if (r.CurrentType) out.chosenTwo = static_cast<int>(out.two.size()) - 1;
        }
    }
    return out;
}

// The ships a choice of ammunition sets: the ship, or every ship of its class in its fleet.
namespace {
ShipIds ammoShips(ShipId shipID, bool wholeClass) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship) return {};
    if (!wholeClass) return {shipID};
    ShipIds ships;
    for (const row::Ship& s : rows::select<row::Ship>(db(), "WHERE ShipClassID = ? AND FleetID = ? ORDER BY ShipID",
                                                      {ship->ShipClassID, ship->FleetID}))
        ships.push_back(s.ShipID);
    return ships;
}
}  // namespace

CommandRefusal ChooseAmmo::check() const {
    if (CommandRefusal r = shipsRefusal(access, {shipID})) return r;
    return shipsRefusal(access, ammoShips(shipID, wholeClass));
}

void ChooseAmmo::apply() {
    bool sprint = false;
    int32_t rowWeapon = weaponID.value();
    if (launcherType == 1 && ordnance::GetFiringMode(weaponID) == ordnance::kSprintMode) {
        sprint = true;
        rowWeapon = ordnance::GetFiringModeEquivalent(weaponID, ordnance::kMagazineLaunch).value();
    }
    for (ShipId id : ammoShips(shipID, wholeClass)) {
        db().execute("UPDATE ShipWeapon SET CurrentType = 0, SprintMode = 0 WHERE ShipID = ? AND LauncherType = ?",
                     {id, launcherType});
        db().execute("UPDATE ShipWeapon SET CurrentType = 1, SprintMode = ? WHERE ShipWeaponID = (SELECT ShipWeaponID FROM "
                     "ShipWeapon WHERE ShipID = ? AND LauncherType = ? AND WeaponID = ? ORDER BY rowid LIMIT 1)",
                     {sprint, id, launcherType, rowWeapon});
    }
}

// ---- EDM launches --------------------------------------------------------------------------------

std::vector<Entry> pickerShips(FleetId fleetID) {
    std::vector<Entry> out;
    for (const row::Ship& s : rows::select<row::Ship>(db(), "WHERE FleetID = ? ORDER BY ShipName COLLATE NATURALSORT", {fleetID}))
        out.push_back({s.ShipID.value(), s.ShipName});
    return out;
}

namespace {
// What a launch would spend: the first rack EDM, else (when that has no duration) the first
// two-space magazine EDM, and the duration of the one launched.
struct EdmStock {
    std::optional<row::ShipXO> rack;
    std::optional<row::ShipWeapon> magazine;
    int32_t duration = 0;
};
EdmStock edmStock(ShipId shipID) {
    EdmStock e;
    for (const row::ShipXO& x : rows::select<row::ShipXO>(db(), "WHERE ShipID = ? ORDER BY rowid", {shipID}))
        if (isEdm(x.WeaponID.value(), false)) {
            e.rack = x;
            break;
        }
    e.duration = e.rack ? ordnance::GetWeaponDuration(e.rack->WeaponID) : 0;
    if (e.duration == 0)
        for (const row::ShipWeapon& w : rows::select<row::ShipWeapon>(db(), "WHERE ShipID = ? ORDER BY rowid", {shipID}))
            if (isEdm(w.WeaponID.value(), true)) {
                e.magazine = w;
                e.duration = ordnance::GetWeaponDuration(w.WeaponID);
                break;
            }
    return e;
}
}  // namespace

int32_t edmDuration(ShipId shipID) { return edmStock(shipID).duration; }

CommandRefusal LaunchEDM::check() const { return shipsRefusal(access, {shipID}); }

void LaunchEDM::apply() {
    const EdmStock e = edmStock(shipID);
    // A rack EDM without a duration is spent for nothing, as one that cannot decoy.
    if (e.rack) spendOne("ShipXO", e.rack->ShipXOID.value(), e.rack->Number);
    if (e.magazine) spendOne("ShipWeapon", e.magazine->ShipWeaponID.value(), e.magazine->Number);
    if (e.duration < 1) {
        note = kNoEDMs;
        return;
    }
    launched = true;
    auto target = rows::find<row::Ship>(db(), protectedShip ? protectedShip : shipID);
    if (!target) return;
    const int32_t expiry = turn - 1 + e.duration;
    if (target->EDM1 == 0) target->EDM1 = expiry;
    else if (target->EDM2 == 0) target->EDM2 = expiry;
    else if (target->EDM3 == 0) target->EDM3 = expiry;
    else {
        note = kThreeEDMs;
        return;
    }
    rows::update(db(), *target, &row::Ship::EDM1, &row::Ship::EDM2, &row::Ship::EDM3);
}

// ---- Damage from outside ---------------------------------------------------------------------------

CommandRefusal SimTransit::check() const {
    if (ships.empty()) return std::string(kSelectAttacker);
    return shipsRefusal(access, ships);
}

void SimTransit::apply() {
    ShipIds live;
    for (ShipId id : ships)
        if (!damage::IsDestroyed(id)) live.push_back(id);
    const std::size_t m = live.size();
    int64_t lost = 0;
    for (std::size_t i = 0; i < m;) {
        const std::size_t size = m - i == 3 ? 3 : std::min<std::size_t>(2, m - i);
        if (RollDice(10) < 4)
            for (std::size_t k = i; k < i + size; ++k) {
                ++lost;
                db().execute("UPDATE Ship SET Destroyed = 1 WHERE ShipID = ?", {live[k]});
            }
        i += size;
    }
    const int64_t percent = m == 0 ? 0 : lost * 100 / static_cast<int64_t>(m);
    report = str(lost) + " out of " + str(static_cast<int64_t>(m)) + " ships (" + str(percent) + "%) have been destroyed by interpenetration";
}

CommandRefusal Burnout::check() const {
    if (ships.empty()) return "Please select at least one ship from Fleet " + sideNumber(side) + " to be checked for engine burnout";
    return shipsRefusal(access, ships);
}

void Burnout::apply() {
    report.clear();
    damage::DamageTally tally;
    for (ShipId id : ships) {
        if (damage::IsDestroyed(id) || RollDice(10) >= 3) continue;
        int32_t points = 50;
        const std::string sheet = damage::cmdApplyDamage(id, 5, points, 0, true, false, &tally);
        report += GetHullAbbrFromShipID(id) + " " + GetNameFromShipID(id) + kCrLf + sheet + kCrLf + kCrLf;
    }
    notices = std::move(tally.notices);
}

std::vector<Entry> idewTypes() {
    std::vector<Entry> out;
    for (const row::Weapons& w : rules<row::Weapons>()->rows())
        if (w.IDEW) out.push_back({w.WeaponID.value(), w.Name});
    return out;
}

bool FireIDEW::zeroRange() const { return whole(range) == 0; }

Field FireIDEW::valueFocus() const {
    auto outside = [](double v, const NumberField& f) { return !(v >= f.low && v <= f.high); };
    if (outside(range, kIDEWRangeField)) return Field::IDEWRange;
    if (outside(number, kIDEWNumberField)) return Field::IDEWs;
    return Field::None;
}

CommandRefusal FireIDEW::check() const {
    focus = Field::None;
    if (CommandRefusal r = shipsRefusal(access, ships)) return r;
    if (range < 0 || (range > 31 && range != 41)) {
        focus = Field::IDEWRange;
        return std::string("Invalid Range entered. Use range 31 for 31-40 and 41 for 41-60.");
    }
    const row::Weapons* w = weaponRow(weaponID.value());
    if (!w) return std::string("Unable to find IDEW in database");
    if (whole(range) > w->MaxRange) {
        focus = Field::IDEWRange;
        return std::string("Specified range is greater than the maximum range of this weapon");
    }
    if (ships.empty()) return "Please select at least one ship from Fleet " + sideNumber(side) + " to be attacked by IDEW";
    return std::nullopt;
}

namespace {

// A live target as the mine and IDEW fire lists it: "<hull> <name>" and its size.
MineTargetShip targetShip(ShipId id) {
    MineTargetShip t;
    t.ShipID = id;
    t.ShipText = GetHullAbbrFromShipID(id) + " " + GetNameFromShipID(id);
    t.HullSpaces = GetHullSpacesFromShipID(id);
    return t;
}

}  // namespace

void FireIDEW::apply() {
    damage::DamageTally tally;
    const row::Weapons* w = weaponRow(weaponID.value());
    const int32_t band = whole(range);
    // The live targets, largest hulls first (equal sizes in the order of selection).
    std::vector<MineTargetShip> targets;
    for (ShipId id : ships)
        if (!damage::IsDestroyed(id)) targets.push_back(targetShip(id));
    std::vector<MineTargetShip> ordered;
    for (int32_t size = 500; size >= 1; --size)
        for (const auto& t : targets)
            if (t.HullSpaces == size) ordered.push_back(t);
    const int64_t n = whole(number);
    const int64_t count = static_cast<int64_t>(ordered.size());
    for (int64_t i = 0; i < count; ++i)
        ordered[static_cast<std::size_t>(i)].Attackers = static_cast<int32_t>(n / count + (i < n % count ? 1 : 0));

    const int32_t toHit = weaponColumn(*w, "R" + str(band));
    const int32_t perHit = weaponColumn(*w, "D" + str(band));
    report = "Base Chance to hit for " + idewName + ": " + str(toHit) + kCrLf;
    report += "Damage per Hit: " + str(perHit) + kCrLf;
    for (const auto& t : ordered) {
        report += t.ShipText + kCrLf;
        report += "Attacked by " + str(t.Attackers) + "x " + idewName + kCrLf;
        int32_t chance = toHit;
        if (!inTransit) {
            const int32_t em = ordnance::CheckforEMPoints(t.ShipID, GetDesignIDFromShipID(t.ShipID));
            chance = toHit - em;
            report += "EW Effects: " + str(em) + " points of EM" + kCrLf;
            report += "Modified Chance to hit for " + idewName + ": " + str(chance) + kCrLf;
        }
        int64_t hits = 0;
        // Up to a million are rolled one by one; a larger volley draws its hits at once, as dice do.
        if (t.Attackers <= kDiceRolledOneByOne)
            for (int32_t k = 0; k < t.Attackers; ++k) hits += RollToHit(chance);
        else
            hits = RollBinomial(t.Attackers, ToHitChance(chance));
        const int64_t total = hits * perHit;
        report += "Hits: " + str(hits) + kCrLf + "Total Damage: " + str(total) + kCrLf + kCrLf;
        std::string sheet;
        if (total > 0) {
            if (w->DamageType == 1) {
                for (int64_t k = 0; k < hits; ++k) {
                    int32_t points = perHit;
                    sheet = damage::cmdApplyDamage(t.ShipID, w->DamageType, points, 1, true, true, &tally);
                    // A hit that found nothing left to damage leaves the ship as it was, so would every later one.
                    if (points == perHit) break;
                }
            } else {
                int32_t points = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
                sheet = damage::cmdApplyDamage(t.ShipID, w->DamageType, points, 1, true, true, &tally);
            }
        }
        report += t.ShipText + kCrLf + sheet + kCrLf + kCrLf;
    }
    notices = std::move(tally.notices);
}

int32_t usableVsMines(ShipId shipID) {
    int32_t n = 0;
    for (const auto& [tech, count] : intact(shipID, [](const row::TechSystem& t) { return t.UseVsMines; })) n += count;
    return n;
}

std::vector<MineTargetShip> mineTargets(const ShipIds& shipIDs) {
    std::vector<MineTargetShip> out;
    for (ShipId id : shipIDs) {
        if (damage::IsDestroyed(id)) continue;
        MineTargetShip t = targetShip(id);
        t.EW = usableVsMines(id);
        out.push_back(t);
    }
    return out;
}

// ---- Next turn and the combat log ----------------------------------------------------------------

CommandRefusal NextTurn::check() const {
    if (CommandRefusal r = shipsRefusal(access, ships)) return r;
    const auto systemOf = [](ShipId id) {
        const auto s = rows::find<row::Ship>(db(), id);
        return s ? fleetSystem(s->FleetID) : SystemId();
    };
    std::set<SystemId> battle;
    for (ShipId id : ships)
        if (const SystemId at = systemOf(id)) battle.insert(at);
    for (ShipId id : otherShips) {
        if (!id) continue;
        const RaceId race = GetRaceIDFromShipID(id);
        if (!race) return std::string(kBattleShipGone);
        if (access.covers(race)) continue;
        const SystemId at = systemOf(id);
        if (!at || !battle.count(at)) return std::string(kNotInThisBattle);
    }
    return std::nullopt;
}

void NextTurn::apply() {
    for (const ShipIds* side : {&ships, &otherShips})
        for (ShipId id : *side) {
            auto s = rows::find<row::Ship>(db(), id);
            if (!s) continue;
            for (int32_t* slot : {&s->EDM1, &s->EDM2, &s->EDM3})
                if (*slot == turn) *slot = 0;
            rows::update(db(), *s, &row::Ship::EDM1, &row::Ship::EDM2, &row::Ship::EDM3);
            damage::CheckShieldRecharge(id, turn);
        }
    next = turn + 1;
}

std::string combatLog(const RaceAccess& access) {
    if (access.spaceMaster()) return ordnance::SaveCombatLog({}, true);
    if (access.live() && access.race()) return ordnance::SaveRaceCombatLog(access.race(), {}, true);
    return {};
}
void WriteCombatLog::apply() {
    if (append) ordnance::AddToRaceCombatLog(raceID, text);
    else ordnance::SaveRaceCombatLog(raceID, text, false);
}
void WriteGameCombatLog::apply() {
    if (append) ordnance::AddToCombatLog(text, races);
    else ordnance::SaveCombatLog(text, false);
}
std::string turnHeading(int32_t turn) { return "Turn " + str(turn) + kCrLf + kCrLf; }

}  // namespace vt::combat

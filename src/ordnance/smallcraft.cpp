#include "ordnance/smallcraft.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <tuple>

#include "core/owners.h"
#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/rows.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "ordnance/countedrows.h"
#include "row/ClassSC.h"
#include "row/Expendables.h"
#include "row/Fleet.h"
#include "row/RaceTech.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/ShipItem.h"
#include "row/ShipSC.h"
#include "row/SystemItem.h"
#include "row/TechSystem.h"
#include "ships/loads.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

bool lessNoCase(const ListEntry& a, const ListEntry& b) {
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

void sortByText(std::vector<ListEntry>& v) { std::stable_sort(v.begin(), v.end(), lessNoCase); }

std::string filterCondition(const ShipFilter& given, Params& params) {
    ShipFilter f = given;
    f.normalise();
    std::vector<std::string> tests;
    if (f.boatBays) tests.push_back("ShipClass.BoatBayPoints > 0");
    if (f.hangarBays) tests.push_back("ShipClass.HangarBays > 0");
    if (f.gunboatRacks) tests.push_back("ShipDesign.XOGRacks > 0");
    if (f.cargo) tests.push_back("ShipClass.AvailableHolds > 0");
    std::string out;
    for (const auto& t : tests) out += (out.empty() ? "" : " OR ") + t;
    (void)params;
    return "(" + out + ")";
}

const char* kShipJoin =
    "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID"
    " JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID";

const row::Expendables* expendable(int32_t id) { return rules<row::Expendables>()->find(ExpendId(id)); }
std::string techName(const row::Expendables& e) {
    const row::TechSystem* t = rules<row::TechSystem>()->find(e.TechSystemID);
    return t ? t->Name : std::string();
}
std::string expendName(int32_t id) {
    const row::Expendables* e = expendable(id);
    return e ? techName(*e) : std::string();
}

bool smallCraftType(int t) { return t == ships::kSmallCraft || t == ships::kFighter || t == ships::kGunboat; }

// Ship A's test for a small craft source row.
bool fitsShipA(const CraftState& s, const row::Expendables& e) {
    switch (e.Type) {
        case ships::kSmallCraft: return e.BoatBayPoints <= s.maxBoatBays;
        case ships::kFighter: return s.hangarBays > 0;
        case ships::kGunboat: return s.gunboatRacks > 0;
        default: return false;
    }
}

// The race's known (0/2) and offered (ShowExp 1) tech rows, by TechID, counted.
std::map<int32_t, int> offeredTechs(RaceId raceID) {
    std::map<int32_t, int> out;
    for (const row::RaceTech& t :
         rows::select<row::RaceTech>(db(), "WHERE RaceID = ? AND Researching IN (0, 2) AND ShowExp = 1", {raceID}))
        ++out[t.TechID];
    return out;
}

std::string count(int32_t n, const std::string& name) { return std::to_string(n) + "x " + name; }

std::optional<row::ShipSC> shipCraft(ShipId shipID, int32_t expendID) {
    return rows::first<row::ShipSC>(db(), "WHERE ShipID = ? AND ExpendID = ? ORDER BY ShipSCID", {shipID, expendID});
}
std::optional<row::ShipItem> shipItems(ShipId shipID, int32_t expendID) {
    return rows::first<row::ShipItem>(db(), "WHERE ShipID = ? AND ExpendID = ? ORDER BY ShipItemID", {shipID, expendID});
}
std::optional<row::SystemItem> stockItems(const CraftState& s, int32_t expendID) {
    return rows::first<row::SystemItem>(db(), "WHERE SystemID = ? AND ExpendID = ? AND RaceID = ? ORDER BY SystemItemID",
                                        {s.systemA, expendID, s.raceID});
}

// Adds n to a ship's or the stock's row of the expendable, or makes one.
void addTo(bool smallCraft, ShipId shipID, const CraftState& s, int32_t expendID, int32_t n) {
    if (shipID.value() > 0 && smallCraft) {
        row::ShipSC a;
        a.ShipID = shipID;
        a.ExpendID = ExpendId(expendID);
        counted::raise(shipCraft(shipID, expendID), &row::ShipSC::Number, n, a);
    } else if (shipID.value() > 0) {
        row::ShipItem a;
        a.ShipID = shipID;
        a.ExpendID = ExpendId(expendID);
        counted::raise(shipItems(shipID, expendID), &row::ShipItem::NumExpend, n, a);
    } else {
        row::SystemItem a;
        a.SystemID = SystemId(s.systemA);
        a.RaceID = RaceId(s.raceID);
        a.ExpendID = ExpendId(expendID);
        counted::raise(stockItems(s, expendID), &row::SystemItem::NumExpend, n, a);
    }
}

// Takes n (never more than held) from a ship's or the stock's row; a row used up goes.
void takeFrom(bool smallCraft, ShipId shipID, const CraftState& s, int32_t expendID, int32_t n) {
    if (shipID.value() > 0 && smallCraft) {
        if (auto r = shipCraft(shipID, expendID)) counted::lower(*r, &row::ShipSC::Number, n);
    } else if (shipID.value() > 0) {
        if (auto r = shipItems(shipID, expendID)) counted::lower(*r, &row::ShipItem::NumExpend, n);
    } else if (auto r = stockItems(s, expendID)) {
        counted::lower(*r, &row::SystemItem::NumExpend, n);
    }
}

std::string noRoom(const std::string& ship, bool smallCraft) {
    return ship + (smallCraft ? " does not have sufficient capacity to take even one of this type. This is due to either existing small "
                                "craft/fighters or pending shipyard tasks"
                              : " does not have sufficient cargo capacity to take even one of this type. This is due to either existing "
                                "cargo or pending shipyard tasks");
}

std::string nameOfShip(ShipId shipID) {
    const auto s = rows::find<row::Ship>(db(), shipID);
    return s ? s->ShipName : std::string();
}

// The access covers the state's race and the race of each ship it names (ship B when it counts).
bool covered(const CraftState& s, bool withShipB) {
    if (!s.access.covers(RaceId(s.raceID))) return false;
    for (const ShipId ship : {s.shipA, withShipB ? s.shipB : ShipId()}) {
        if (ship.value() <= 0) continue;
        const auto r = rows::find<row::Ship>(db(), ship);
        if (!r || !s.access.covers(r->RaceID)) return false;
    }
    return true;
}

}  // namespace

std::vector<ListEntry> filteredShips(const RaceAccess& access, RaceId raceID, const ShipFilter& filter) {
    if (raceID.value() <= 0) return {};  // a window refused its race lists nothing
    access.require(raceID);
    Params p{raceID};
    const std::string cond = filterCondition(filter, p);
    std::vector<ListEntry> out;
    for (const auto& [ship] : rows::join<row::Ship>(
             db(), std::string(kShipJoin) + " WHERE Ship.RaceID = ? AND " + cond + " ORDER BY Ship.ShipName COLLATE NATURALSORT, Ship.ShipID",
             p))
        out.push_back({ship.ShipName, ship.ShipID.value()});
    return out;
}

std::vector<ListEntry> shipsInSystem(const RaceAccess& access, RaceId raceID, SystemId systemID, int32_t leaveOut, const ShipFilter& filter) {
    if (raceID.value() <= 0) return {};  // a window refused its race lists nothing
    access.require(raceID);
    Params p{raceID, systemID, leaveOut};
    const std::string cond = filterCondition(filter, p);
    std::vector<ListEntry> out;
    for (const auto& [ship] : rows::join<row::Ship>(
             db(), std::string(kShipJoin) +
                       " JOIN Fleet ON Fleet.FleetID = Ship.FleetID WHERE Ship.RaceID = ? AND Fleet.SystemID = ? AND Ship.ShipID <> ? AND " +
                       cond + " ORDER BY Ship.ShipName COLLATE NATURALSORT, Ship.ShipID",
             p))
        out.push_back({ship.ShipName, ship.ShipID.value()});
    return out;
}

std::optional<ShipCard> readShipCard(const RaceAccess& access, RaceId raceID, ShipId shipID) {
    access.require(raceID);
    auto found = rows::join<row::Ship, row::ShipClass, row::ShipDesign, row::Fleet>(
        db(), std::string(kShipJoin) + " JOIN Fleet ON Fleet.FleetID = Ship.FleetID WHERE Ship.ShipID = ? LIMIT 1", {shipID});
    if (found.empty()) return std::nullopt;
    const auto& [ship, cls, design, fleet] = found.front();
    access.require(ship.RaceID);
    ShipCard c;
    c.shipID = shipID.value();
    c.classID = cls.ShipClassID.value();
    c.fleetID = fleet.FleetID.value();
    c.systemID = fleet.SystemID.value();
    c.shipName = ship.ShipName;
    c.className = cls.ClassName;
    c.fleetName = fleet.FleetName;
    c.systemName = GetSystemName(raceID, SystemId(c.systemID));
    c.boatBays = std::to_string(cls.BoatBayPoints);
    c.hangarBays = std::to_string(cls.HangarBays);
    c.gunboatRacks = std::to_string(design.XOGRacks);
    c.maxHolds = std::to_string(cls.AvailableHolds);
    c.freeHolds = FixedText(ships::FreeHoldSpace(shipID) / static_cast<double>(ships::kCargoPointsPerHold), 1);
    c.freeBoatBays = GeneralText(static_cast<float>(cls.BoatBayPoints) - ships::ShipSCUsage(shipID).BoatBayPointsUsed, 7);
    return c;
}

std::vector<ListEntry> smallCraftSource(const CraftState& s) {
    std::vector<ListEntry> out;
    if (!covered(s, s.scMode == ShipToShip)) return out;
    if (s.scMode == ByType) {
        const auto techs = offeredTechs(RaceId(s.raceID));
        for (const row::Expendables& e : *rules<row::Expendables>()) {
            if (!smallCraftType(e.Type) || !fitsShipA(s, e)) continue;
            auto it = techs.find(e.TechSystemID.value());
            for (int n = 0; it != techs.end() && n < it->second; ++n) out.push_back({techName(e), e.ExpendID.value()});
        }
    } else if (s.scMode == SystemStock) {
        for (const row::SystemItem& i :
             rows::select<row::SystemItem>(db(), "WHERE RaceID = ? AND SystemID = ? ORDER BY SystemItemID", {s.raceID, s.systemA}))
            if (const row::Expendables* e = expendable(i.ExpendID.value()); e && smallCraftType(e->Type) && fitsShipA(s, *e))
                out.push_back({count(i.NumExpend, techName(*e)), e->ExpendID.value()});
    } else if (s.shipB.value() > 0) {
        for (const row::ShipSC& c : rows::select<row::ShipSC>(db(), "WHERE ShipID = ? ORDER BY ShipSCID", {s.shipB}))
            if (const row::Expendables* e = expendable(c.ExpendID.value()); e && fitsShipA(s, *e))
                out.push_back({count(c.Number, techName(*e)), e->ExpendID.value()});
    }
    sortByText(out);
    return out;
}

std::vector<ListEntry> cargoSource(const CraftState& s) {
    const auto cargoType = [&](int t) {
        return t == ships::kCargo || t == ships::kCargo2 || (s.includePCF && t == ships::kPCF);
    };
    std::vector<ListEntry> out;
    if (!covered(s, s.cargoMode == ShipToShip)) return out;
    if (s.cargoMode == ByType) {
        const auto techs = offeredTechs(RaceId(s.raceID));
        const auto tech = rules<row::TechSystem>();
        for (const row::Expendables& e : *rules<row::Expendables>()) {
            if (!cargoType(e.Type)) continue;
            const row::TechSystem* t = tech->find(e.TechSystemID);
            if (!t || (t->NoteID == NoteKind::TechLevelLimited && t->TechLevel > s.techLevel)) continue;
            auto it = techs.find(e.TechSystemID.value());
            for (int n = 0; it != techs.end() && n < it->second; ++n) out.push_back({t->Name, e.ExpendID.value()});
        }
    } else if (s.cargoMode == SystemStock) {
        for (const row::SystemItem& i :
             rows::select<row::SystemItem>(db(), "WHERE RaceID = ? AND SystemID = ? ORDER BY SystemItemID", {s.raceID, s.systemA}))
            if (const row::Expendables* e = expendable(i.ExpendID.value()); e && cargoType(e->Type))
                out.push_back({count(i.NumExpend, techName(*e)), e->ExpendID.value()});
    } else if (s.shipB.value() > 0) {
        for (const row::ShipItem& i : rows::select<row::ShipItem>(db(), "WHERE ShipID = ? ORDER BY ShipItemID", {s.shipB}))
            out.push_back({count(i.NumExpend, expendName(i.ExpendID.value())), i.ExpendID.value()});
    }
    sortByText(out);
    return out;
}

// The ship's race must be covered; a ship that is gone carries nothing.
static void requireShipsRace(const RaceAccess& access, ShipId shipID) {
    if (const auto ship = rows::find<row::Ship>(db(), shipID)) access.require(ship->RaceID);
}

std::vector<ListEntry> smallCraftAboard(const RaceAccess& access, ShipId shipID) {
    requireShipsRace(access, shipID);
    std::vector<ListEntry> out;
    for (const row::ShipSC& c : rows::select<row::ShipSC>(db(), "WHERE ShipID = ? ORDER BY ShipSCID", {shipID}))
        out.push_back({count(c.Number, expendName(c.ExpendID.value())), c.ExpendID.value()});
    return out;
}

std::vector<ListEntry> cargoAboard(const RaceAccess& access, ShipId shipID) {
    requireShipsRace(access, shipID);
    std::vector<ListEntry> out;
    for (const row::ShipItem& i : rows::select<row::ShipItem>(db(), "WHERE ShipID = ? ORDER BY ShipItemID", {shipID}))
        out.push_back({count(i.NumExpend, expendName(i.ExpendID.value())), i.ExpendID.value()});
    return out;
}

namespace {

// What a move would take: the items after the source's and the receiver's limits, or the refusal.
struct CraftPlan {
    int32_t n = 0;
    CommandRefusal refusal;
};

CraftPlan planCraft(const TransferCraft& m) {
    CraftState s = m.state;
    s.access = m.access;
    s.raceID = raceOf(s.shipA);  // the stock is ship A's race's, whatever race the window showed
    const bool smallCraft = m.smallCraft, toShipA = m.toShipA;
    const int32_t expendID = m.expendID.value();
    const int mode = smallCraft ? s.scMode : s.cargoMode;
    CraftPlan p;
    if (s.shipA.value() <= 0 || m.asked < 1) return p;
    if (!covered(s, mode == ShipToShip)) return {0, std::string(kRaceNotCovered)};
    if (mode == ShipToShip && s.shipB.value() <= 0) return {0, std::string(kNoOtherShips)};
    // What the source holds: nothing moves beyond it (new items by type have no source).
    int32_t n = m.asked;
    if (toShipA && mode == SystemStock) n = std::min<int32_t>(n, ships::GetNumberOfExpendType(ExpendId(expendID), ShipId(), smallCraft, SystemId(s.systemA), RaceId(s.raceID)));
    else if (toShipA && mode == ShipToShip) n = std::min<int32_t>(n, ships::GetNumberOfExpendType(ExpendId(expendID), ShipId(s.shipB), smallCraft, SystemId(), RaceId()));
    else if (!toShipA) n = std::min<int32_t>(n, ships::GetNumberOfExpendType(ExpendId(expendID), ShipId(s.shipA), smallCraft, SystemId(), RaceId()));
    if (n < 1) return p;
    if (mode == ByType && !m.access.spaceMaster()) return {0, std::string(kNeedSMForItems)};
    // The room on the receiving ship, asked before anything is written.
    if (toShipA) {
        std::string error;
        const long room = ships::ExpendableCapacity(ShipId(s.shipA), ExpendId(expendID), n, false, &error);
        if (!error.empty()) return {0, error};
        if (room <= 0) return {0, noRoom(nameOfShip(ShipId(s.shipA)), smallCraft)};
        n = static_cast<int32_t>(std::min<long>(n, room));
        if (!smallCraft) {
            const long quarters = ships::ExpendableCapacity(ShipId(s.shipA), ExpendId(expendID), n, true);
            if (quarters <= 0)
                return {0, nameOfShip(ShipId(s.shipA)) +
                               " does not have sufficient crew quarters capacity to take even one of this type. This is due to "
                               "either existing cargo or pending shipyard tasks"};
            n = static_cast<int32_t>(std::min<long>(n, quarters));
        }
    } else if (mode == ShipToShip) {
        std::string error;
        const long room = ships::ExpendableCapacity(ShipId(s.shipB), ExpendId(expendID), n, false, &error);
        if (!error.empty()) return {0, error};
        if (room <= 0) return {0, noRoom(nameOfShip(ShipId(s.shipB)), smallCraft)};
        n = static_cast<int32_t>(std::min<long>(n, room));
    }
    p.n = n;
    return p;
}

}  // namespace

CommandRefusal TransferCraft::check() const { return planCraft(*this).refusal; }

std::optional<std::string> transferQuestion(const TransferCraft& m) {
    const int mode = m.smallCraft ? m.state.scMode : m.state.cargoMode;
    if (mode != ByType || m.toShipA) return std::nullopt;
    const CraftPlan p = planCraft(m);
    if (p.refusal || p.n < 1) return std::nullopt;
    return "Delete " + count(p.n, expendName(m.expendID.value())) + " from " + nameOfShip(ShipId(m.state.shipA)) + "?";
}

void TransferCraft::apply() {
    const int32_t n = planCraft(*this).n;
    if (n < 1) return;
    CraftState s = state;
    s.access = access;
    s.raceID = raceOf(s.shipA);
    const int32_t expendID = this->expendID.value();
    const int mode = smallCraft ? s.scMode : s.cargoMode;
    if (toShipA) {
        addTo(smallCraft, ShipId(s.shipA), s, expendID, n);
        if (mode == SystemStock) takeFrom(smallCraft, ShipId(), s, expendID, n);
        else if (mode == ShipToShip) takeFrom(smallCraft, ShipId(s.shipB), s, expendID, n);
    } else {
        takeFrom(smallCraft, ShipId(s.shipA), s, expendID, n);
        if (mode == SystemStock) addTo(smallCraft, ShipId(0), s, expendID, n);
        else if (mode == ShipToShip) addTo(smallCraft, ShipId(s.shipB), s, expendID, n);
    }
    moved = n;
    // Where the items came from and went: new by type, the system's stock or ship B.
    const std::string items = count(n, expendName(expendID)), a = nameOfShip(ShipId(s.shipA));
    const std::string other = mode == SystemStock ? GetSystemName(RaceId(s.raceID), SystemId(s.systemA)) : nameOfShip(ShipId(s.shipB));
    if (mode == ByType) done = toShipA ? "Added " + items + " to " + a : "Deleted " + items + " from " + a;
    else done = toShipA ? "Moved " + items + " from " + other + " to " + a : "Moved " + items + " from " + a + " to " + other;
}

namespace {


}  // namespace

std::optional<std::string> classSCMissing(ShipId shipID) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship) return std::nullopt;
    if (rows::first<row::ClassSC>(db(), "WHERE ClassID = ?", {ship->ShipClassID})) return std::nullopt;
    const auto cls = rows::find<row::ShipClass>(db(), ship->ShipClassID);
    return "No small craft have been specified for the " + (cls ? cls->ClassName : std::string()) + " class.";
}

std::string setClassQuestion(ShipId shipID) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    return "Replace the small craft of " + (ship ? ship->ShipName : std::string()) + " with the standard small craft of its class?";
}

CommandRefusal SetClassSC::check(RaceId race) const {
    if (!race) return std::string("No current record.");
    return classSCMissing(shipID);
}

void SetClassSC::apply() {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship) return;
    const auto standard = rows::select<row::ClassSC>(db(), "WHERE ClassID = ? ORDER BY ClassSCID", {ship->ShipClassID});
    db().execute("DELETE FROM ShipSC WHERE ShipID = ?", {shipID});
    for (const row::ClassSC& c : standard) {
        row::ShipSC a;
        a.ShipID = shipID;
        a.ExpendID = c.ExpendID;
        a.Number = c.Number;
        rows::insert(db(), a);
    }
    done = ship->ShipName + " carries the standard small craft of its class now";
}

std::string deleteAllQuestion(ShipId shipID, bool smallCraft) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    const std::string name = ship ? ship->ShipName : std::string();
    return smallCraft ? "Delete all small craft, fighters and gunboats of " + name + "?" : "Delete all cargo of " + name + "?";
}

CommandRefusal DeleteAllAboard::check(RaceId race) const {
    if (!race) return std::string("No current record.");
    return std::nullopt;
}

void DeleteAllAboard::apply() {
    db().execute(smallCraft ? "DELETE FROM ShipSC WHERE ShipID = ?" : "DELETE FROM ShipItem WHERE ShipID = ?", {shipID});
    done = (smallCraft ? "Deleted all small craft of " : "Deleted all cargo of ") + nameOfShip(shipID);
}

namespace {

std::vector<ListEntry> filterList(RaceId raceID, const std::function<bool(const row::Expendables&, const row::TechSystem&)>& keep) {
    struct Item {
        int32_t level;
        std::string name;
        ListEntry entry;
    };
    std::vector<Item> items;
    const auto tech = rules<row::TechSystem>();
    std::multimap<int32_t, row::RaceTech> byTech;
    for (const row::RaceTech& t : rows::select<row::RaceTech>(db(), "WHERE RaceID = ? ORDER BY RaceTechID", {raceID}))
        byTech.emplace(t.TechID, t);
    for (const row::Expendables& e : *rules<row::Expendables>()) {
        const row::TechSystem* t = tech->find(e.TechSystemID);
        if (!t || !keep(e, *t)) continue;
        auto [from, to] = byTech.equal_range(e.TechSystemID.value());
        for (auto it = from; it != to; ++it)
            items.push_back({t->TechLevel, t->Name, {t->Name + (it->second.ShowExp == 1 ? "" : kDisabled), it->second.TechID}});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.level != b.level) return a.level < b.level;
        return lessNoCase(ListEntry{a.name, 0}, ListEntry{b.name, 0});
    });
    std::vector<ListEntry> out;
    for (auto& i : items) out.push_back(std::move(i.entry));
    return out;
}

}  // namespace

std::vector<ListEntry> filterSmallCraft(RaceId raceID) {
    return filterList(raceID, [](const row::Expendables& e, const row::TechSystem&) { return smallCraftType(e.Type); });
}

std::vector<ListEntry> filterCargo(RaceId raceID, int32_t techLevel) {
    return filterList(raceID, [&](const row::Expendables& e, const row::TechSystem& t) {
        return (e.Type == ships::kCargo || e.Type == ships::kCargo2) &&
               !(t.NoteID == NoteKind::TechLevelLimited && t.TechLevel > techLevel);
    });
}

CommandRefusal ToggleShowExp::check() const {
    if (!rows::first<row::RaceTech>(db(), "WHERE RaceID = ? AND TechID = ?", {raceID, techID}))
        return std::string("The race does not know this system");
    return std::nullopt;
}

void ToggleShowExp::apply() {
    auto row = rows::first<row::RaceTech>(db(), "WHERE RaceID = ? AND TechID = ? ORDER BY RaceTechID", {raceID, techID});
    if (!row) return;
    row->ShowExp = row->ShowExp == 1 ? 0 : 1;
    rows::update(db(), *row, &row::RaceTech::ShowExp);
    shown = row->ShowExp == 1;
    const row::TechSystem* t = rules<row::TechSystem>()->find(techID);
    done = (t ? t->Name : std::string("The type")) + (*shown ? " is offered among new items now" : " is no longer offered among new items");
}

}  // namespace vt::ordnance

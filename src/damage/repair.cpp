#include "damage/repair.h"

#include "core/access.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/gamesettings.h"
#include "damage/damage.h"
#include "damage/repaircost.h"
#include "core/db/database.h"
#include "core/db/variant.h"
#include "core/lookups.h"
#include "core/moneytext.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "fleets/organise.h"
#include "core/db/rows.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/TechSystem.h"
#include "row/TechSystemModifiers.h"
#include "supply/controlsheet.h"
#include "core/shorthand.h"

namespace vt::damage {

namespace {

using vt::shorthand::db;

// A single-precision amount as the messages write it: up to seven significant digits.
std::string amountText(float v) { return GeneralText(static_cast<double>(v), 7); }

bool isShield(const row::TechSystem& t) { return t.NoteID == NoteKind::Shields; }
bool isArmour(const row::TechSystem& t) { return t.NoteID == NoteKind::Armour || t.NoteID == NoteKind::ArmourPriced; }

// (tech system, count) rows: the design's mounted systems or the ship's damaged ones.
// The id columns read here are all NOT NULL.
struct CountRow {
    int32_t id{}, n{};
    VT_COLUMNS(CountRow, id, n)
};
using Counts = std::vector<std::pair<int32_t, int32_t>>;
Counts counts(std::string_view sql, const Params& params) {
    Counts c;
    for (const CountRow& r : rows::query<CountRow>(db(), sql, params)) c.emplace_back(r.id, r.n);
    return c;
}
Counts mounted(ShipDesignId designID) {
    return counts("select TechSystemID as id, sum(NumberOfSystems) as n from ShipComponent where ShipDesignID = ?"
                  " group by TechSystemID order by TechSystemID",
                  {designID});
}
Counts damagedCounts(ShipId shipID) {
    return counts("select ComponentID as id, Number as n from DamagedComponent where ShipID = ? order by ComponentID", {shipID});
}

bool shipExists(ShipId shipID) { return !db().scalar("select 1 from Ship where ShipID = ?", {shipID}).isEmpty(); }

std::string percent(int32_t intact, int32_t of) {
    return std::to_string(static_cast<int32_t>(std::floor(static_cast<double>(intact) / of * 100)));
}

// The design's rack count of one kind.
int32_t designRacks(ShipId shipID, bool xog) {
    return db()
        .scalar(std::string("select d.") + (xog ? "XOGRacks" : "XORacks") +
                    " from Ship s join ShipClass c on c.ShipClassID = s.ShipClassID"
                    " join ShipDesign d on d.ShipDesignID = c.DesignID where s.ShipID = ?",
                {shipID})
        .toLongOr(0);
}

// Whether the design mounts a kind that is not wholly damaged (the kinds' totals summed over
// their tech systems). Nullopt when the ship has no design to read.
std::optional<bool> kindIntact(ShipId shipID, bool (*kind)(const row::TechSystem&)) {
    const ShipDesignId designID = GetDesignIDFromShipID(shipID);
    if (!designID) return std::nullopt;
    const auto tech = rules<row::TechSystem>();
    const Counts lostRows = damagedCounts(shipID);
    std::map<int32_t, int32_t> lost(lostRows.begin(), lostRows.end());
    for (auto [id, n] : mounted(designID)) {
        const row::TechSystem* t = tech->find(TechSystemId(id));
        if (!t || !kind(*t)) continue;
        auto d = lost.find(id);
        if (n > (d == lost.end() ? 0 : d->second)) return true;
    }
    return false;
}

bool checkKind(ShipId shipID, bool (*kind)(const row::TechSystem&), Notices* said) {
    const auto r = kindIntact(shipID, kind);
    if (!r && said) said->push_back({unreadableDesignText(shipID), {}});
    return r.value_or(false);
}

// The ship's shield rows of the component records, in component order.
struct ShieldRow {
    int32_t compID = 0, damaged = 0;
    double spaces = 0;
};
struct DamagedOrderRow {
    int32_t comp{}, damaged{};
    TechSystemId tech;
    VT_COLUMNS(DamagedOrderRow, comp, damaged, tech)
};
std::vector<ShieldRow> shieldRows(ShipId shipID) {
    std::vector<ShieldRow> out;
    const auto tech = rules<row::TechSystem>();
    for (const DamagedOrderRow& r : rows::query<DamagedOrderRow>(
             db(),
             "select d.DesignCompOrderID as comp, d.NumberDamaged as damaged, o.TechSystemID as tech from DamagedDesignComp d"
             " join DesignCompOrder o on o.DesignCompOrderID = d.DesignCompOrderID"
             " where d.ShipID = ? and o.ShipDesignID = ? order by d.DesignCompOrderID",
             {shipID, GetDesignIDFromShipID(shipID)})) {
        const row::TechSystem* t = tech->find(r.tech);
        if (t && isShield(*t)) out.push_back({r.comp, r.damaged, t->Spaces});
    }
    return out;
}

void setShieldRow(ShipId shipID, const ShieldRow& r, int32_t left) {
    if (left <= 0)
        db().execute("delete from DamagedDesignComp where ShipID = ? and DesignCompOrderID = ?", {shipID, r.compID});
    else
        db().execute("update DamagedDesignComp set NumberDamaged = ? where ShipID = ? and DesignCompOrderID = ?",
                     {left, shipID, r.compID});
}

}  // namespace

std::string AssessDamage(ShipId shipID, bool shortForm) {
    const ShipDesignId designID = GetDesignIDFromShipID(shipID);
    const Counts lost = damagedCounts(shipID);
    if (lost.empty()) return "";
    const Counts have = mounted(designID);
    const auto tech = rules<row::TechSystem>();
    struct Tally {
        int32_t engine = 0, armour = 0, shields = 0, internal = 0;
    } damaged, mountedT;
    auto add = [&](Tally& t, int32_t id, int32_t n) {
        const row::TechSystem* s = tech->find(TechSystemId(id));
        if (!s) return;
        if (s->Engine) t.engine += n;
        (isArmour(*s) ? t.armour : isShield(*s) ? t.shields : t.internal) += n;
    };
    std::map<int32_t, int32_t> mountedBy(have.begin(), have.end());
    // Damage to systems the design no longer mounts (a re-classed ship) says nothing of it.
    for (auto [id, n] : lost)
        if (mountedBy.count(id)) add(damaged, id, n);
    for (auto [id, n] : have) add(mountedT, id, n);

    if (damaged.engine > 0 && damaged.engine == mountedT.engine) return shortForm ? " (Drive Field Down)" : "  has lost its Drive Field";
    std::string r;
    if (damaged.shields > 0 && damaged.shields < mountedT.shields) {
        const std::string s = percent(mountedT.shields - damaged.shields, mountedT.shields);
        r = shortForm ? " (" + s + "% Shields)" : " is reduced to " + s + "% Shields";
    }
    if (mountedT.shields > 0 && damaged.shields == mountedT.shields) r = shortForm ? " (Shields Down)" : " has lost Shields";
    if (damaged.internal == 0 && damaged.armour > 0 && mountedT.armour > 0) {
        const std::string a = percent(mountedT.armour - damaged.armour, mountedT.armour);
        r = shortForm ? " (" + a + "% Armour)" : " is reduced to " + a + "% Armour";
    }
    if (damaged.internal > 0 && mountedT.internal > 0) {
        const auto L = static_cast<int32_t>(std::floor(static_cast<double>(damaged.internal) / mountedT.internal * 100));
        struct Level {
            int32_t top;
            const char *shortText, *sentence;
        };
        static const Level levels[] = {
            {5, " (Streaming Air)", " is Streaming Air"},
            {15, " (Minor Internal Damage)", " suffers Minor Internal Damage"},
            {40, " (Moderate Internal Damage)", " suffers Moderate Internal Damage"},
            {65, " (Serious Internal Damage)", " suffers Serious Internal Damage"},
            {85, " (Massive Internal Damage)", " suffers Massive Internal Damage"},
            {100, " (Crippled)", " is Crippled"},
        };
        if (L >= 1)
            for (const Level& l : levels)
                if (L <= l.top) {
                    r = shortForm ? l.shortText : l.sentence;
                    break;
                }
    }
    return r;
}

int32_t GetDamagedXO(ShipId shipID, bool xog) {
    return db().scalar(std::string("select ") + (xog ? "DamagedXOG" : "DamagedXO") + " from Ship where ShipID = ?", {shipID}).toLongOr(0);
}

void DamageXORacks(ShipId shipID, int32_t racks, bool xog) {
    if (!shipExists(shipID)) return;
    const char* col = xog ? "DamagedXOG" : "DamagedXO";
    const int32_t now = GetDamagedXO(shipID, xog);
    const int32_t most = std::max(designRacks(shipID, xog), now);
    const int32_t next = std::clamp(now + std::max(racks, 0), 0, most);
    db().execute(std::string("update Ship set ") + col + " = ? where ShipID = ?", {next, shipID});
    storeRepairCost(shipID);
}

bool CheckForShields(ShipId shipID, Notices* said) { return checkKind(shipID, isShield, said); }
bool CheckForALArmour(ShipId shipID, Notices* said) {
    return checkKind(shipID, [](const row::TechSystem& t) { return t.AntiLaser; }, said);
}
std::string unreadableDesignText(ShipId shipID) { return "ERROR: Unable to read the design of ship " + std::to_string(shipID.value()); }

namespace {
PanelRow panelRow(int32_t count, const std::string& what, int32_t id) {
    return PanelRow{std::to_string(count) + "x " + what, TechSystemId(id), count};
}
std::string techName(int32_t id) {
    const row::TechSystem* t = rules<row::TechSystem>()->find(TechSystemId(id));
    return t ? t->Name : std::string();
}
}  // namespace

std::vector<PanelRow> intactSystems(ShipId shipID, ShipDesignId designID) {
    std::vector<PanelRow> ok;
    const auto tech = rules<row::TechSystem>();
    const Counts lost = damagedCounts(shipID);
    std::map<int32_t, int32_t> lostBy(lost.begin(), lost.end());
    for (auto [id, n] : mounted(designID)) {
        auto d = lostBy.find(id);
        const int32_t left = d == lostBy.end() ? n : n - d->second;
        if (left > 0 && tech->find(TechSystemId(id))) ok.push_back(panelRow(left, techName(id), id));
    }
    return ok;
}

DamagePanel PopulateSystems(ShipId shipID, ShipDesignId designID) {
    DamagePanel p;
    const auto tech = rules<row::TechSystem>();
    auto name = [&](int32_t id) { return techName(id); };
    auto row = [&](int32_t count, const std::string& what, int32_t id) { return panelRow(count, what, id); };
    const Counts lost = damagedCounts(shipID);
    p.ok = intactSystems(shipID, designID);
    for (auto [id, n] : lost)
        if (tech->find(TechSystemId(id))) p.damaged.push_back(row(n, name(id), id));
    p.shipFound = shipExists(shipID);
    if (!p.shipFound) return p;
    const int32_t xo = GetDamagedXO(shipID, false), xog = GetDamagedXO(shipID, true);
    if (xo > 0) p.damaged.push_back(row(xo, armouredXORacks(shipID) ? "XOa Racks" : "XO Racks", 0));
    if (xog > 0) p.damaged.push_back(row(xog, "XOg Racks", 0));
    // Shown as they stand; the stored figures are the damage and repair commands' to keep, so
    // showing a ship writes nothing.
    p.figures = repairFigures(shipID, designID);
    return p;
}

bool IsDestroyed(ShipId shipID) {
    const Variant v = db().scalar("select Destroyed from Ship where ShipID = ?", {shipID});
    return v.isEmpty() ? true : v.toBoolOr(false);
}

namespace {
struct ShareRow {
    double missiles{}, fighters{};
    VT_COLUMNS(ShareRow, missiles, fighters)
};
}  // namespace

OrdnanceShare ordnanceShare(RaceId raceID, ShipClassId classID) {
    const auto r = rows::queryFirst<ShareRow>(
        db(),
        "select r.MissileLoadout * c.MagazineCapacity * c.AmmoCost / 100.0 as missiles,"
        " r.FighterLoadout * c.MagazineCapacitySF * c.AmmoCostSF / 100.0 as fighters"
        " from Race r, ShipClass c where r.RaceID = ? and c.ShipClassID = ?",
        {raceID, classID});
    if (!r) return {};
    return {r->missiles, r->fighters};
}


CommandRefusal RemoveShip::check() const {
    const char* verb = scrap ? "scrap" : "destroy";
    if (!db().scalar("select 1 from ShipyardTask where ShipID = ?", {shipID}).isEmpty())
        return std::string("Cannot ") + verb + " this ship as there are related Shipyard Tasks.";
    const auto ship = rows::find<row::Ship>(db(), shipID);
    // Nothing is removed: the caller must not take the ship as gone on our word.
    if (!ship) return std::string("ERROR: ShipID not found");
    // Without a build cost the scrapping would only book the repair deduction as a loss.
    if (scrap && !rows::find<row::ShipClass>(db(), ship->ShipClassID)) return std::string("Error: Ship not known in GetBuildCostFromShip");
    return std::nullopt;
}

std::string removeShipQuestion(ShipId shipID, bool scrap) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    const std::string named = ship ? ", " + ship->ShipName + "?" : std::string("?");
    return std::string("Are you sure you want to ") + (scrap ? "scrap" : "destroy") + " this ship" + named;
}

void RemoveShip::apply() {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    const RaceId raceID = ship->RaceID;
    const ShipClassId classID = ship->ShipClassID;
    const auto cls = rows::find<row::ShipClass>(db(), classID);
    const OrdnanceShare share = ordnanceShare(raceID, classID);
    fleets::takeLoadoutShares(raceID, share.missile, share.fighter);
    const bool ledger = game().nGameTurn > 0;
    if (scrap) {
        const auto S = static_cast<float>(cls->Cost * 0.3);
        const float H = static_cast<float>(ship->RepairCost) / 2.0f;
        const float income = S - H;
        if (ledger) db().execute("update EconomicTurns set ScrapShips = ScrapShips + ? where RaceID = ?", {income, raceID});
        if (H == 0)
            told = "30% of ship cost (" + amountText(S) + " MC) added to Income";
        else
            told = "30% of ship cost (" + amountText(S) + " MC) minus one half of repair cost (" + amountText(H) +
                   " MC) added to Income. Total income gain: " + amountText(income) + "MC.";
        db().execute("insert into ScrapHistory (RaceID, GameTurn, ShipName, ScrapValue) values (?, ?, ?, ?)",
                     {raceID, game().nGameTurn, ship->ShipName + " (" + cls->ClassName + " class)", income});
    }
    fleets::deleteShipsAndDependants("select ? as ShipID", {shipID});
    fleets::UpdateLoadoutCosts(raceID);
}

void CheckShieldRecharge(ShipId shipID, int32_t battleTurn) {
    const auto rows = shieldRows(shipID);
    if (!rows.empty()) {
        const Variant turn = db().scalar("select DamageTurn from Ship where ShipID = ?", {shipID});
        const bool recharge = !turn.isEmpty() && !turn.isNull() && (turn.toLongOr(0) == 0 || turn.toLongOr(0) < battleTurn - 2);
        // Larger shield systems (and a Spaces of 0) do not come back this way.
        const int32_t R = rows.front().spaces > 0 ? static_cast<int32_t>(std::floor(1.0 / rows.front().spaces)) : 0;
        if (recharge && R > 0) setShieldRow(shipID, rows.front(), rows.front().damaged - R);
    }
    UpdateCompDamage(shipID);
    UpdateControlSheet(shipID);
}

namespace {
CommandRefusal shipThere(ShipId shipID) {
    if (!shipID) return std::string("ERROR: ShipID not found");
    return std::nullopt;
}
}  // namespace

CommandRefusal RepairAllShields::check() const { return shipThere(shipID); }
void RepairAllShields::apply() {
    for (const ShieldRow& r : shieldRows(shipID)) setShieldRow(shipID, r, 0);
    UpdateCompDamage(shipID);
    sheet = UpdateControlSheet(shipID);
}

CommandRefusal RepairSomeShields::check() const {
    if (auto r = shipThere(shipID)) return r;
    const auto tech = rules<row::TechSystem>();
    int32_t M = 0;
    for (auto [id, n] : mounted(designID))
        if (const row::TechSystem* t = tech->find(TechSystemId(id)); t && isShield(*t)) M += n;
    if (count > M) return "This class of ship only mounts " + std::to_string(M) + " shield systems";
    return std::nullopt;
}
void RepairSomeShields::apply() {
    int32_t K = count;
    for (const ShieldRow& r : shieldRows(shipID)) {
        if (K <= 0) break;
        const int32_t take = std::min(K, r.damaged);
        setShieldRow(shipID, r, r.damaged - take);
        K -= take;
    }
    UpdateCompDamage(shipID);
    UpdateControlSheet(shipID);
}

int32_t stepCount(const std::string& rowText, bool x10, bool x100) {
    const int32_t count = wholeHeld(LeadingNumber(rowText));
    return std::min(x100 ? 100 : x10 ? 10 : 1, count);
}

namespace {

// Adds `n` to a ship's damage record of `key`, making the row when there is none.
void addTo(const char* table, const char* keyCol, const char* col, ShipId shipID, const Variant& key, int32_t n) {
    const std::string where = std::string(" where ShipID = ? and ") + keyCol + " = ?";
    if (db().scalar(std::string("select 1 from ") + table + where, {shipID, key}).isEmpty())
        db().execute(std::string("insert into ") + table + " (ShipID, " + keyCol + ", " + col + ") values (?, ?, 0)", {shipID, key});
    db().execute(std::string("update ") + table + " set " + col + " = " + col + " + ?" + where, {n, shipID, key});
}

struct OrderRow {
    int32_t comp{}, systems{}, damaged{};
    VT_COLUMNS(OrderRow, comp, systems, damaged)
};

// Damage of `n` systems of one tech system on the per-system record, and on the ship's design's
// component rows as far as they have systems intact, so that a rebuild keeps it.
void damageSystemRows(ShipId shipID, TechSystemId techID, int32_t n) {
    if (n <= 0) return;
    int32_t left = n;
    for (const OrderRow& r : rows::query<OrderRow>(
             db(),
             "select o.DesignCompOrderID as comp, o.NumberOfSystems as systems, coalesce(d.NumberDamaged, 0) as damaged"
             " from DesignCompOrder o"
             " left join DamagedDesignComp d on d.DesignCompOrderID = o.DesignCompOrderID and d.ShipID = ?"
             " where o.ShipDesignID = ? and o.TechSystemID = ? order by o.DesignCompOrderID",
             {shipID, GetDesignIDFromShipID(shipID), techID})) {
        if (left <= 0) break;
        const int32_t k = std::min(r.systems - r.damaged, left);
        if (k <= 0) continue;
        addTo("DamagedDesignComp", "DesignCompOrderID", "NumberDamaged", shipID, r.comp, k);
        left -= k;
    }
    addTo("DamagedComponent", "ComponentID", "Number", shipID, techID, n);
}

}  // namespace

CommandRefusal DamageSystem::check() const { return shipThere(shipID); }
void DamageSystem::apply() {
    if (!techID.real()) return;
    // Never more than the panel's row holds intact.
    int32_t intact = 0;
    for (const PanelRow& r : intactSystems(shipID, designID))
        if (r.techID == techID) intact = r.count;
    damageSystemRows(shipID, techID, std::min(n.value(), intact));
    storeRepairCost(shipID);
}

CommandRefusal RepairSystem::check() const { return shipThere(shipID); }
void RepairSystem::apply() {
    if (!techID.real()) return;
    const Variant had = db().scalar("select Number from DamagedComponent where ShipID = ? and ComponentID = ?", {shipID, techID});
    if (had.isEmpty()) return;
    const int32_t rest = had.toLongOr(0) - n;
    if (rest > 0)
        db().execute("update DamagedComponent set Number = ? where ShipID = ? and ComponentID = ?", {rest, shipID, techID});
    else
        db().execute("delete from DamagedComponent where ShipID = ? and ComponentID = ?", {shipID, techID});
    // The component rows lose the same systems, last first, so a rebuild does not bring them
    // back; a system repaired whole loses its partial damage too.
    int32_t left = std::max(n.value(), 0);
    const Counts damagedRows = counts("select d.DesignCompOrderID as id, d.NumberDamaged as n from DamagedDesignComp d"
                                      " join DesignCompOrder o on o.DesignCompOrderID = d.DesignCompOrderID"
                                      " where d.ShipID = ? and o.TechSystemID = ? and o.ShipDesignID = ?"
                                      " order by d.DesignCompOrderID desc",
                                      {shipID, techID, GetDesignIDFromShipID(shipID)});
    for (auto [comp, damaged] : damagedRows) {
        const int32_t k = std::min(left, damaged);
        left -= k;
        if (rest <= 0 || damaged - k <= 0)
            db().execute("delete from DamagedDesignComp where ShipID = ? and DesignCompOrderID = ?", {shipID, comp});
        else
            db().execute("update DamagedDesignComp set NumberDamaged = ? where ShipID = ? and DesignCompOrderID = ?",
                         {damaged - k, shipID, comp});
    }
    storeRepairCost(shipID);
}

CommandRefusal DamageAll::check() const { return shipThere(shipID); }
void DamageAll::apply() {
    for (const PanelRow& r : intactSystems(shipID, designID)) damageSystemRows(shipID, r.techID, r.count);
    storeRepairCost(shipID);
}

CommandRefusal RepairAll::check() const { return shipThere(shipID); }
void RepairAll::apply() {
    db().execute("delete from DamagedComponent where ShipID = ?", {shipID});
    db().execute("delete from DamagedDesignComp where ShipID = ?", {shipID});
    sheet.clear();
    const Variant code =
        db().scalar("select c.DesignCode from Ship s join ShipClass c on c.ShipClassID = s.ShipClassID where s.ShipID = ?", {shipID});
    db().execute("update Ship set DamagedXO = 0, DamagedXOG = 0, RepairCost = 0, DamagedHull = 0, Destroyed = 0 where ShipID = ?",
                 {shipID});
    if (code.isEmpty()) {
        notice = "ERROR: Unable to read the class of ship " + std::to_string(shipID.value());
        return;
    }
    sheet = code.toTextOr("");
    supply::storeControlSheet(db(), shipID, sheet);
}

void SetNoRep::apply() { db().execute("update Ship set NoRep = ? where ShipID = ?", {on ? 1 : 0, shipID}); }

CommandRefusal ApplyDamage::check() const { return shipThere(shipID); }
void ApplyDamage::apply() {
    int32_t P = points;
    DamageTally tally;
    sheet = cmdApplyDamage(shipID, type, P, markShields ? 1 : 0, true, true, &tally);
    notices = std::move(tally.notices);
    nothingLeft = CheckForDestruction(shipID);
}

std::string nothingLeftQuestion(ShipId shipID) {
    return "All systems on board " + GetNameFromShipID(shipID) + " have been eliminated. Do you wish to destroy this unit?";
}

CommandRefusal MarkDestroyed::check() const { return shipThere(shipID); }
void MarkDestroyed::apply() { MarkAsDestroyed(shipID); }

namespace {
struct DamagedShipQuery {
    ShipId ship;
    std::string name, className, fleet, system;
    double hull{}, cost{};
    VT_COLUMNS(DamagedShipQuery, ship, name, className, fleet, system, hull, cost)
};
}  // namespace

std::vector<DamagedShipRow> damagedShips(const RaceAccess& access, RaceId raceID) {
    access.require(raceID, kDamagedShipsRefused);
    std::vector<DamagedShipRow> out;
    for (const DamagedShipQuery& r : rows::query<DamagedShipQuery>(
             db(),
             "select s.ShipID as ship, s.ShipName as name, c.ClassName as className, f.FleetName as fleet, y.Name as system,"
             " s.DamagedHull as hull, s.RepairCost as cost from Ship s"
             " join ShipClass c on c.ShipClassID = s.ShipClassID join Fleet f on f.FleetID = s.FleetID"
             " join RaceSysSurvey y on y.SystemID = f.SystemID and y.RaceID = ?"
             " where s.RaceID = ? and s.RepairCost > 0",
             {raceID, raceID}))
        // The cost as the unit window and the ledger show money, so one figure reads alike in both.
        out.push_back({r.ship, r.name, r.className, r.fleet, r.system, FixedText(r.hull, 1), MoneyText(r.cost)});
    return out;
}


}  // namespace vt::damage

#include "damage/damage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/gamesettings.h"
#include "core/lookups.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/text.h"
#include "row/Fleet.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "row/TechSystem.h"
#include "core/shorthand.h"
#include "damage/repaircost.h"

namespace vt::damage {

namespace {

using vt::shorthand::db;

constexpr int32_t kMilitaryEngine = 22, kCommercialEngine = 19, kJEngine = 169, kEngineTuner = 74;
constexpr int32_t kEcm = 73, kEcm4 = 241, kEmWeaponType = 8;

// The id columns read here are all NOT NULL.
struct CompRow {
    int32_t id = 0, tech = 0, number = 0;
    VT_COLUMNS(CompRow, id, tech, number)
};

struct TechInfo {
    std::string name, code;
    int32_t htk = 0, collapse = 0, note = 0;
    bool byL = false, byE = false, byP = false, antiLaser = false, engine = false;
};

struct Record {
    bool exists = false, dirty = false;
    int32_t damaged = 0, sub = 0;
};

std::vector<CompRow> componentRows(ShipDesignId designID) {
    return rows::query<CompRow>(db(),
                                "select DesignCompOrderID as id, TechSystemID as tech, NumberOfSystems as number from DesignCompOrder"
                                " where ShipDesignID = ? order by DesignCompOrderID",
                                {designID});
}

std::map<int32_t, TechInfo> techOfDesign(ShipDesignId designID) {
    std::map<int32_t, TechInfo> info;
    const auto tech = rules<row::TechSystem>();
    for (const CompRow& row : componentRows(designID))
        if (const row::TechSystem* t = tech->find(TechSystemId(row.tech)))
            info[row.tech] = {t->Name,         t->Code,        t->HTK,         t->CollapsePoints, t->NoteID.value(),
                              t->AffectedByL,  t->AffectedByE, t->AffectedByP, t->AntiLaser,      t->Engine};
    return info;
}

struct DamageRow {
    int32_t id = 0, damaged = 0, sub = 0;
    VT_COLUMNS(DamageRow, id, damaged, sub)
};

std::map<int32_t, Record> designDamage(ShipId shipID) {
    std::map<int32_t, Record> recs;
    for (const DamageRow& r : rows::query<DamageRow>(
             db(), "select DesignCompOrderID as id, NumberDamaged as damaged, SubDamage as sub from DamagedDesignComp where ShipID = ?",
             {shipID}))
        recs[r.id] = {true, false, r.damaged, r.sub};
    return recs;
}

struct TechCount {
    int32_t tech = 0, n = 0;
    VT_COLUMNS(TechCount, tech, n)
};

// Destroyed systems per tech system (DamagedComponent).
std::map<int32_t, int32_t> componentDamage(ShipId shipID) {
    std::map<int32_t, int32_t> d;
    for (const TechCount& r :
         rows::query<TechCount>(db(), "select ComponentID as tech, Number as n from DamagedComponent where ShipID = ?", {shipID}))
        d.emplace(r.tech, r.n);
    return d;
}

// A design's systems summed per tech system (tech systems missing from the catalogue do not count),
// those `keep` takes.
struct TechTotal {
    int32_t tech = 0, total = 0;
    const row::TechSystem* sys = nullptr;
};
std::vector<TechTotal> designTotals(ShipDesignId designID, const std::function<bool(const row::TechSystem&)>& keep,
                                    const char* table = "DesignCompOrder") {
    std::vector<TechTotal> out;
    const auto tech = rules<row::TechSystem>();
    for (const TechCount& r : rows::query<TechCount>(db(),
                                                     std::string("select TechSystemID as tech, sum(NumberOfSystems) as n from ") + table +
                                                         " where ShipDesignID = ? group by TechSystemID order by TechSystemID",
                                                     {designID})) {
        const row::TechSystem* t = tech->find(TechSystemId(r.tech));
        if (t && keep(*t)) out.push_back({r.tech, r.n, t});
    }
    return out;
}

int32_t intactOf(const TechTotal& t, const std::map<int32_t, int32_t>& damaged) {
    auto d = damaged.find(t.tech);
    return d == damaged.end() ? t.total : t.total - d->second;
}

}  // namespace

std::string cmdApplyDamage(ShipId shipID, int32_t type, int32_t& P, int32_t markShields, bool updateSheet, bool showSummary,
                           DamageTally* tally) {
    const int32_t p0 = P;
    DamageTally untold;
    if (!tally) tally = &untold;
    auto say = [&](const std::string& text) { tally->notices.push_back({text, {}}); };
    int32_t roll = 0, collapseKills = 0, absorbed = 0;
    int32_t skip = type == 3 ? RollDice(10) : 0;
    const ShipDesignId designID = GetDesignIDFromShipID(shipID);
    const auto rows = componentRows(designID);
    const auto tech = techOfDesign(designID);
    auto recs = designDamage(shipID);

    enum class Next { Again, Leave };
    size_t i = 0;
    while (i < rows.size() && (P > 0 || roll > 0)) {
        const CompRow& row = rows[i];
        Next next = Next::Leave;
        auto t = tech.find(row.tech);
        bool skipped = false;
        if (t != tech.end()) {
            const TechInfo& sys = t->second;
            bool affected = false;
            switch (type) {
                case 0:
                case 4: affected = true; break;
                case 1: affected = sys.byL; break;
                case 2: affected = sys.byE; break;
                case 3: affected = sys.byP; break;
                case 5: affected = sys.engine; break;
                default: affected = false;
            }
            const int32_t c = sys.collapse;
            if (c == 0) roll = 0;
            Record& rec = recs[row.id];
            const int32_t u = row.number - (rec.exists ? rec.damaged : 0);
            auto destroy = [&](int32_t k) {
                rec.damaged += k;
                rec.exists = rec.dirty = true;
            };
            if (!affected || (rec.exists && u <= 0)) {
                next = Next::Leave;
            } else if (skip >= u) {
                skip -= u;
                skipped = true;
            } else if (sys.note == static_cast<int32_t>(NoteKind::Shields) && markShields != 1) {
                const int32_t a = std::min(P, u);
                P -= a;
                absorbed += a;
            } else if (c >= 1) {
                if (roll == 0) {
                    roll = RollDice(10);
                    P -= 1;
                }
                if (roll == 1) {
                    destroy(1);
                    ++collapseKills;
                    roll = 0;
                    next = (u - 1 > 0 && P > 0) ? Next::Again : Next::Leave;
                } else if (static_cast<double>(roll) / c >= u) {
                    destroy(u);
                    collapseKills += u;
                    roll -= c * u;
                } else {
                    const int32_t k = roll / c;
                    destroy(k);
                    collapseKills += k;
                    roll = 0;
                    next = P >= 1 ? Next::Again : Next::Leave;
                }
            } else if (P == 0) {
                next = Next::Leave;
            } else if (type == 1 && sys.antiLaser) {
                P /= 2;
                if (P >= 1) {
                    P -= 1;
                    destroy(1);
                    next = Next::Again;
                }
            } else if (sys.htk > 1) {
                const int32_t h = sys.htk;
                if (rec.exists && rec.sub > 0) {
                    const int32_t d = rec.sub;
                    if (P >= h - d) {
                        say(sys.name + " was already partially damaged. It has been destroyed by an additional " +
                            std::to_string(h - d) + " points of damage");
                        P -= h - d;
                        destroy(1);
                        rec.sub = 0;
                        next = Next::Again;
                    } else {
                        rec.sub = d + P;
                        rec.dirty = true;
                        P = 0;
                        say(sys.name + " was already partially damaged. It has been damaged even further and has only " +
                            std::to_string(h - rec.sub) + " hits remaining");
                    }
                } else if (P < h) {
                    say("A " + sys.name + " received " + std::to_string(P) + " hits but was only partially damaged.");
                    destroy(0);
                    rec.sub = P;
                    P = 0;
                } else if (P >= h * u) {
                    destroy(u);
                    P -= h * u;
                } else {
                    const int32_t k = P / h;
                    destroy(k);
                    P -= k * h;
                    next = P > 0 ? Next::Again : Next::Leave;
                }
            } else {
                const int32_t k = std::min(P, u);
                destroy(k);
                P -= k;
                if (sys.note == static_cast<int32_t>(NoteKind::Shields) && tally) tally->totalDamage += k;
            }
        }
        if (skipped) {
            ++i;
            continue;
        }
        if (next == Next::Again) continue;
        if (type == 5 && P < p0) break;
        ++i;
    }

    for (const auto& [compID, rec] : recs) {
        if (!rec.dirty) continue;
        db().execute("insert or replace into DamagedDesignComp (ShipID, DesignCompOrderID, NumberDamaged, SubDamage)"
                     " values (?, ?, ?, ?)",
                     {shipID, compID, rec.damaged, rec.sub});
    }
    const CompDamageSums sums = UpdateCompDamage(shipID);
    const int64_t normal = absorbed + sums.added - sums.removed - collapseKills;
    if (showSummary && collapseKills > 0 && normal + collapseKills > p0) {
        const std::string source = tally->source;
        tally->notices.push_back({std::to_string(normal) + " components were destroyed normally and " + std::to_string(collapseKills) +
                              " components were destroyed by " + std::to_string(p0 - normal - P) +
                              " collapsible damage rolls. Total components destroyed: " + std::to_string(normal + collapseKills),
                          source.empty() ? "Collapsible Damage" : "Collapsible Damage - " + source});
    }
    return updateSheet ? UpdateControlSheet(shipID) : std::string();
}

bool CheckForDestruction(ShipId shipID) {
    const auto damaged = componentDamage(shipID);
    const auto parts = designTotals(
        GetDesignIDFromShipID(shipID), [](const row::TechSystem& t) { return !(t.NoteID == NoteKind::Shields); }, "ShipComponent");
    return std::all_of(parts.begin(), parts.end(), [&](const TechTotal& t) {
        auto d = damaged.find(t.tech);
        return d != damaged.end() && t.total <= d->second;
    });
}

bool LifeSupportAvailable(ShipId shipID, ShipDesignId designID) {
    auto intact = [&](NoteKind kind) {
        return !intactSystems(shipID, designID, [&](const row::TechSystem& t) { return t.NoteID == kind; }).empty();
    };
    if (intact(NoteKind::QuartersAndLifeSupport)) return true;
    if (!intact(NoteKind::Quarters)) return false;
    return intact(NoteKind::LifeSupport);
}

// The owner hears of the loss from the ship's fleet, once: a ship marked again writes nothing.
void MarkAsDestroyed(ShipId shipID) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    db().execute("update Ship set Destroyed = 1 where ShipID = ?", {shipID});
    if (!ship || ship->Destroyed != 0 || !ship->RaceID) return;
    const auto cls = rows::find<row::ShipClass>(db(), ship->ShipClassID);
    const auto fleet = rows::find<row::Fleet>(db(), ship->FleetID);
    const std::string author = fleet ? GetFullCommanderName(ship->FleetID, true) : std::string("Chief of Naval Operations");
    std::string text = std::string("Sir,\r\n\r\n") + ship->ShipName + (cls ? " (" + cls->ClassName + " class)" : std::string());
    if (fleet) text += ", assigned to " + fleet->FleetName + ",";
    text += " has been destroyed";
    // A system the race has no record of goes unnamed ("0" is no name).
    const std::string place = fleet && fleet->SystemID ? GetSystemName(ship->RaceID, fleet->SystemID) : std::string("0");
    if (place != "0") text += " in " + theSystem(place);
    text += ".\r\n\r\nRespectfully, \r\n" + author;
    AddRaceMessage(ship->RaceID, msgtype::FleetArrivals, author, ship->ShipName + " Destroyed", text,
                   "Turn " + NumberText(game().nGameTurn) + ", Imp " + NumberText(game().nGameImpulse), static_cast<int16_t>(game().nGameTurn));
}

std::vector<std::pair<int32_t, int32_t>> intactSystems(ShipId shipID, ShipDesignId designID,
                                                       const std::function<bool(const row::TechSystem&)>& keep) {
    const auto damaged = componentDamage(shipID);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& t : designTotals(designID, keep))
        if (const int32_t n = intactOf(t, damaged); n > 0) out.emplace_back(t.tech, n);
    return out;
}

int32_t CheckforEMPoints(ShipId shipID, ShipDesignId designID) {
    const auto tech = rules<row::TechSystem>();
    int32_t points = 0, best = 0;
    for (auto [id, n] : intactSystems(shipID, designID, [](const row::TechSystem&) { return true; })) {
        if (id == kEcm) points = std::max(points, 3);
        if (id == kEcm4) points = 4;
        const row::TechSystem* t = tech->find(TechSystemId(id));
        if (t->WeaponType == kEmWeaponType) best = std::max(best, t->EMBonus);
    }
    if (best >= 1) {
        const int32_t turnMode = supply::GetCurrentTurnMode(shipID);
        if (best >= turnMode) points = std::max(points, 1 + (best - turnMode) / 2);
    }
    return points;
}

}  // namespace vt::damage

#include "combat/firesetup.h"

#include <algorithm>
#include <cstdlib>

#include "combat/calcinput.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/action.h"
#include "core/lookups.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/shorthand.h"
#include "damage/damage.h"
#include "ordnance/ewchecks.h"
#include "row/PointDefence.h"
#include "row/Ship.h"
#include "row/ShipXO.h"
#include "row/TechSystem.h"
#include "row/Weapons.h"
#include "supply/controlsheet.h"
#include "tactical/geometry.h"

namespace vt::combat {

namespace {

using vt::shorthand::db;

using Kinds = std::vector<std::pair<int32_t, int32_t>>;

Kinds intactKinds(ShipId shipID, const std::function<bool(const row::TechSystem&)>& keep) {
    return damage::intactSystems(shipID, GetDesignIDFromShipID(shipID), keep);
}

const row::TechSystem& techOf(int32_t id) { return *rules<row::TechSystem>()->find(TechSystemId(id)); }

// The slot that fires `weapon`: one already holding it, else the first free one; -1 when none.
int claimSlot(FireSetup& v, int32_t weapon) {
    for (int k = 0; k < 4; ++k)
        if (v.slotUsed[static_cast<size_t>(k)] && v.weapons[static_cast<size_t>(k)] == weapon) return k;
    for (int k = 0; k < 4; ++k)
        if (!v.slotUsed[static_cast<size_t>(k)]) {
            // A weapon the rules do not list leaves the slot's box without a choice.
            v.weapons[static_cast<size_t>(k)] = rules<row::Weapons>()->find(WeaponId(weapon)) ? weapon : 0;
            v.slotUsed[static_cast<size_t>(k)] = true;
            return k;
        }
    return -1;
}

}  // namespace

bool HasCrewQuarters(ShipId shipID) {
    const auto has = [&](NoteKind k) { return !intactKinds(shipID, [&](const row::TechSystem& t) { return t.NoteID == k; }).empty(); };
    if (has(NoteKind::QuartersAndLifeSupport)) return true;
    return has(NoteKind::Quarters) && has(NoteKind::LifeSupport);
}

void AddIndShipWeapons(FireSetup& v, ShipId shipID, Side attacking, int group, const FireInput& in,
                       std::optional<std::pair<double, double>> target, int32_t& bestFireControl, int32_t& bestEccm,
                       std::string& attackers) {
    AttackGroup& g = v.groups[static_cast<size_t>(group)];
    g.shipID = shipID;
    g.crewGradeID = CrewGradeId(GetGradeFromShipID(shipID));
    g.used = true;
    attackers += (group == 0 ? ":  " : ",  ") + GetHullAbbrFromShipID(shipID) + " " + GetNameFromShipID(shipID);
    if (in.position && target) {
        // Each firer is found in its own race's side of the map.
        auto at = in.position(GetRaceIDFromShipID(shipID), shipID);
        if (!at) {
            v.notes.push_back(kShipNotOnMap);
            at = std::pair<double, double>{0, 0};
        }
        g.range = std::to_string(tactical::GetRangeBand(target->first, target->second, at->first, at->second));
    }
    g.noQuarters = !HasCrewQuarters(shipID);

    const auto add = [&](int32_t weapon, int32_t count) {
        const int k = claimSlot(v, weapon);
        if (k < 0) {
            v.notes.push_back(kFourWeaponTypes);
            return false;
        }
        g.numbers[static_cast<size_t>(k)] += count;
        return true;
    };
    const size_t side = attacking == kFleetOne ? 0 : 1;
    for (const auto& [tech, intactCount] :
         intactKinds(shipID, [](const row::TechSystem& t) { return t.WeaponType > 0 && t.WeaponType < 5; })) {
        const row::TechSystem& t = techOf(tech);
        int32_t missiles = 0, weapon = 0, count = intactCount;
        switch (t.WeaponType) {
        case 1:
            weapon = GetShipMissile(shipID, 1, missiles);
            if (weapon == 0) weapon = in.defaultOneSpace[side];
            break;
        case 2:
            weapon = GetShipMissile(shipID, 2, missiles);
            if (weapon == 0) weapon = in.defaultTwoSpace[side];
            break;
        case 3:
            for (const row::Weapons& w : rules<row::Weapons>()->rows())
                if (w.TechSystemID.value() == tech) {
                    weapon = w.WeaponID.value();
                    break;
                }
            if (weapon == 0) v.notes.push_back(t.Name + kUnknownWeapon);
            break;
        default: v.notes.push_back(kNoHBM); break;
        }
        if (missiles > 0 && missiles < count) count = missiles;
        if (!add(weapon, count)) return;
    }
    if (in.fireXO)
        for (const row::ShipXO& x : rows::select<row::ShipXO>(db(), "WHERE ShipID = ? AND Defensive = 0 ORDER BY rowid", {shipID}))
            if (!add(x.WeaponID.value(), x.Number)) return;
    const Kinds fireControl = intactKinds(shipID, [](const row::TechSystem& t) { return t.AttDefBonus > 0; });
    if (!fireControl.empty()) bestFireControl = std::max(bestFireControl, techOf(fireControl.front().first).AttDefBonus);
    const Kinds eccm = intactKinds(shipID, [](const row::TechSystem& t) { return t.WeaponType == 7; });
    if (!eccm.empty()) bestEccm = std::max(bestEccm, std::abs(techOf(eccm.front().first).EMBonus));
}

void AddDatalinkedPD(ShipId shipID, std::array<PDCombination, 5>& pd, std::vector<std::string>* notes) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship || ship->DatagroupID.value() == 0) return;
    bool dl = false, cdl = false;
    int32_t ignored = 0;
    ordnance::CheckForIndividualDatalink(shipID, dl, cdl, ignored);
    if (!dl && !cdl) return;
    struct Member {
        int32_t id = 0;
        bool dl = false, cdl = false;
    };
    std::vector<Member> others;
    int32_t totalFirst = 0, totalSecond = 0;
    for (const row::Ship& s : rows::select<row::Ship>(db(), "WHERE DatagroupID = ? AND ShipID <> ? ORDER BY ShipID",
                                                      {ship->DatagroupID, shipID})) {
        Member m{s.ShipID.value()};
        int32_t count = 0;
        ordnance::CheckForIndividualDatalink(ShipId(m.id), m.dl, m.cdl, count);
        if (m.dl && dl) totalFirst += count;
        if (m.cdl && cdl) totalSecond += count;
        others.push_back(m);
    }
    if (totalFirst == 0 && totalSecond == 0) return;
    const bool first = totalFirst > totalSecond;
    for (const Member& m : others) {
        if (!(first ? m.dl : m.cdl)) continue;
        const int32_t grade = GetGradeFromShipID(ShipId(m.id)) - 4;
        const int32_t noQuarters = HasCrewQuarters(ShipId(m.id)) ? 0 : 1;
        for (const auto& [tech, count] : intactKinds(ShipId(m.id), [](const row::TechSystem& t) { return t.WeaponType == 6; })) {
            PDCombination* slot = nullptr;
            for (size_t i = 0; i < 4 && !slot; ++i)
                if (pd[i].techSystemID.value() == tech && pd[i].grade == grade && pd[i].noQuarters == noQuarters) slot = &pd[i];
            if (slot) {
                slot->number += count;
                continue;
            }
            for (size_t i = 0; i < 4 && !slot; ++i)
                if (!pd[i].techSystemID) slot = &pd[i];
            if (!slot) {
                if (notes) notes->push_back(kDatagroupCombinations);
                continue;
            }
            *slot = {TechSystemId(tech), grade, noQuarters, count};
        }
    }
}

DefenceSetup SetupDefender(ShipId shipID, bool inTransit, std::vector<std::string>* notes) {
    DefenceSetup d;
    d.shipID = shipID;
    d.text = GetHullAndNameFromShipID(shipID);
    d.caption = "Defending Ship: " + d.text;
    const int32_t grade = GetGradeFromShipID(shipID) - 4;
    const int32_t noQuarters = HasCrewQuarters(shipID) ? 0 : 1;
    std::array<PDCombination, 5> pd{};
    size_t next = 0;
    // A sixth kind of its own finds no entry and is left out; the fifth is kept but not shown.
    for (const auto& [tech, count] :
         intactKinds(shipID, [](const row::TechSystem& t) { return t.WeaponType == 5 || t.WeaponType == 6; }))
        if (next < pd.size()) pd[next++] = {TechSystemId(tech), grade, noQuarters, count};
    if (!inTransit) AddDatalinkedPD(shipID, pd, notes);

    // The rows: best to-hit first, ties in entry order, the blank rows last.
    struct Ranked {
        DefenceRow row;
        bool blank = true;
    };
    std::vector<Ranked> ranked;
    for (size_t i = 0; i < 4; ++i) {
        Ranked r;
        const PDCombination& c = pd[i];
        if (c.techSystemID) {
            r.blank = false;
            r.row.techSystemID = c.techSystemID;
            r.row.crewGradeID = CrewGradeId(c.grade + 4);
            r.row.noQuarters = c.noQuarters == 1;
            r.row.number = c.number;
            for (const row::PointDefence& p : rules<row::PointDefence>()->rows())
                if (p.TechSystemID == c.techSystemID) {
                    r.row.pointDefenceID = p.PointDefenceID;
                    r.row.toHit = p.ToHit + c.grade - (c.noQuarters == 1 ? 2 : 0);
                    break;
                }
        }
        ranked.push_back(r);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.blank != b.blank) return !a.blank;
        return a.row.toHit > b.row.toHit;
    });
    for (size_t i = 0; i < 4; ++i) d.pd[i] = ranked[i].row;

    if (!inTransit) {
        const auto has = [&](int32_t id) { return !intactKinds(shipID, [&](const row::TechSystem& t) { return t.TechSystemID.value() == id; }).empty(); };
        // The resolver keeps its countermeasures apart: either ECM box clears the other and the EM
        // points, and EM points above 0 clear both boxes.
        if (has(ordnance::kEcm3)) d.ecm = true;
        if (has(ordnance::kEcm4)) d.ecm4 = true, d.ecm = false;
        const Kinds em = intactKinds(shipID, [](const row::TechSystem& t) { return t.WeaponType == ordnance::kEmWeaponType; });
        const int32_t bonus = em.empty() ? 0 : std::max(0, techOf(em.front().first).EMBonus);
        if (bonus > 0) {
            const int32_t turnMode = supply::GetCurrentTurnMode(shipID);
            d.emPoints = bonus < turnMode ? 0 : 1 + (bonus - turnMode) / 2;
        }
        if (d.emPoints > 0) d.ecm = d.ecm4 = false;
    }
    if (const auto s = rows::find<row::Ship>(db(), shipID))
        d.edms = (s->EDM1 > 0) + (s->EDM2 > 0) + (s->EDM3 > 0);
    return d;
}

namespace {

// The target's position on the open battle map ({0, 0} with a note when it is not there).
std::optional<std::pair<double, double>> targetPosition(const FireInput& in, std::vector<std::string>* notes) {
    if (!in.position) return std::nullopt;
    const ShipId targetID = in.targets.front();
    auto target = in.position(GetRaceIDFromShipID(targetID), targetID);
    if (!target) {
        if (notes) notes->push_back(kShipNotOnMap);
        target = std::pair<double, double>{0, 0};
    }
    return target;
}

CommandRefusal fireRefusal(const RaceAccess& access, const FireInput& in) {
    if (in.targets.empty()) return "Please select a target ship from Fleet " + sideNumber(otherSide(in.attacking));
    if (in.targets.size() > 1) return std::string(kOneTarget);
    if (CommandRefusal r = attackersRefusal(in.firers)) return r;
    if (in.targetAccess)
        if (const RaceId race = GetRaceIDFromShipID(in.targets.front()); race && !in.targetAccess->covers(race)) return std::string(kTargetIsContact);
    if (CommandRefusal r = shipsRefusal(access, in.firers)) return r;
    return twoSystemsRefusal(in.firers, in.targets.front());
}

}  // namespace

FirePreface prepareFire(const RaceAccess& access, const FireInput& in) {
    FirePreface p;
    p.refusal = fireRefusal(access, in);
    if (p.refusal) return p;
    targetPosition(in, &p.notes);
    if (in.firers.size() > 1) {
        if (!CheckForDatalink(in.firers)) p.questions.push_back(kNoDatalinkFire);
        if (boxValue(in.rangeText) < 6 && CheckForJammer(in.targets.front())) p.questions.push_back(kJammer);
    }
    return p;
}

std::optional<FireSetup> setupFire(const RaceAccess& access, const FireInput& in) {
    if (fireRefusal(access, in)) return std::nullopt;
    const ShipId targetID = in.targets.front();
    const std::optional<std::pair<double, double>> target = targetPosition(in, nullptr);
    FireSetup v;
    v.attacking = in.attacking;
    v.attackerText = in.attacking == kFleetOne ? "Fleet One Attacking:  " : "Fleet Two Attacking:  ";
    int32_t bestFireControl = 0, bestEccm = 0;
    std::string attackers;
    for (size_t k = 0; k < in.firers.size(); ++k) {
        const ShipId ship = in.firers[k];
        if (k > 0) v.attackerText += ", ";
        v.attackerText += GetHullAndNameFromShipID(ship);
        v.firingShipIDs[k] = ship;
        AddIndShipWeapons(v, ship, in.attacking, static_cast<int>(k), in, target, bestFireControl, bestEccm, attackers);
    }
    v.attackerCaption = "Attacking Ships" + attackers;
    const size_t a = in.attacking == kFleetOne ? 0 : 1, d = 1 - a;
    v.defender = SetupDefender(targetID, in.transit[d], &v.notes);
    for (AttackGroup& g : v.groups) {
        if (!g.used) continue;
        g.transit = in.transit[a];
        g.detune = in.detune[a];
        g.fireControl = bestFireControl;
        g.eccm = bestEccm;
        if (!in.position) g.range = NumberText(boxValue(in.rangeText));
    }
    for (DefenceRow& r : v.defender.pd)
        if (r.techSystemID.real()) r.transit = in.transit[d];
    if (in.transit[d]) v.defender.ecm = v.defender.ecm4 = false, v.defender.emPoints = 0;
    return v;
}

void fillResolver(const FireSetup& v, ResolverSetup& s, const ResolverLists& lists) {
    clearAttackGrid(s);
    for (size_t k = 0; k < v.weapons.size(); ++k)
        s.weapons[k].weapon = v.slotUsed[k] && v.weapons[k] ? lists.weaponPosition(v.weapons[k]) : -1;
    for (size_t g = 0; g < v.groups.size(); ++g) {
        const AttackGroup& a = v.groups[g];
        if (!a.used) continue;
        GradeGroup& to = s.groups[g];
        to.grade = a.crewGradeID.real() ? a.crewGradeID.value() - 1 : -1;
        to.range = a.range;
        to.fireControl = std::to_string(a.fireControl);
        to.eccm = std::to_string(a.eccm);
        to.noCrewQuarters = a.noQuarters;
        to.transit = a.transit;
        to.detuning = a.detune;
        for (size_t k = 0; k < a.numbers.size(); ++k) s.weapons[k].numbers[g] = std::to_string(a.numbers[k]);
    }
    for (size_t r = 0; r < v.defender.pd.size(); ++r) {
        const DefenceRow& from = v.defender.pd[r];
        PDRow& to = s.defender.pd[r];
        to.type = from.pointDefenceID.real() ? from.pointDefenceID.value() - 1 : -1;
        to.number = std::to_string(from.number);
        to.grade = from.crewGradeID.value() - 1;
        to.noCrewQuarters = from.noQuarters;
        to.transit = from.transit;
    }
    s.defender.ecm = v.defender.ecm;
    s.defender.ecm4 = v.defender.ecm4;
    s.defender.emPoints = std::to_string(v.defender.emPoints);
    s.defender.edMissiles = std::to_string(v.defender.edms);
}

VolleyTarget volleyTarget(const FireSetup& v, std::optional<int32_t> battleTurn) {
    VolleyTarget t;
    t.targetShipID = v.defender.shipID;
    for (size_t g = 0; g < t.firingShipID.size(); ++g) t.firingShipID[g] = v.firingShipIDs[g];
    t.attackerText = v.attackerText;
    t.defenderText = v.defender.text;
    t.battleTurn = battleTurn;
    return t;
}

}  // namespace vt::combat

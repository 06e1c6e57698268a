#include "combat/volley.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "combat/battlecommands.h"
#include "core/action.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/lookups.h"
#include "core/shorthand.h"
#include "damage/damage.h"
#include "damage/repair.h"
#include "damage/repaircost.h"
#include "ordnance/combatlog.h"
#include "ordnance/heldrounds.h"
#include "ordnance/loadouttexts.h"
#include "ordnance/lookups.h"
#include "ordnance/magazines.h"
#include "row/Ship.h"
#include "row/ShipWeapon.h"
#include "row/ShipXO.h"

namespace vt::combat {

namespace {

using std::to_string;
using vt::shorthand::db;

bool weaponChosen(const WeaponRow& w, const ResolverLists& lists) {
    return w.weapon >= 0 && static_cast<size_t>(w.weapon) < lists.weapons.size();
}

// The damage of one weapon type into the target: hit by hit when the weapon's damage must be
// taken one hit at a time (primary damage, lasers against intact anti-laser armour) or is the same
// for every hit, else in one lump.
void applyWeaponDamage(ShipId t, const VolleyWeapon& w, int32_t damage, damage::DamageTally& tally, int32_t& type3) {
    tally.source = w.Name;
    bool perHit = false;
    if (w.DamageType == 3) {
        perHit = true;
        type3 += damage;
    }
    if (damage::CheckForALArmour(t, &tally.notices) && w.DamageType == 1) perHit = true;
    if (perHit || w.StaticDamage > 0) {
        for (size_t g = 0; g < kGradeGroups; ++g) {
            const int32_t d = w.StaticDamage > 0 ? w.StaticDamage : w.groupDamagePerHit[g];
            for (int32_t h = 0; h < w.groupHits[g]; ++h) {
                int32_t points = d;
                damage::cmdApplyDamage(t, w.DamageType, points, 1, false, true, &tally);
            }
        }
    } else {
        int32_t points = damage;
        damage::cmdApplyDamage(t, w.DamageType, points, 1, false, true, &tally);
    }
    tally.source.clear();
}

// The lost-ordnance draw: `hits` different racks among the intact ones, and the items on them.
void drawLostOrdnance(ShipId t, int32_t intact, int32_t hits) {
    const auto loaded = rows::select<row::ShipXO>(db(), "WHERE ShipID = ? ORDER BY ShipXOID", {t});
    if (loaded.empty()) return;
    struct Rack {
        ShipXOId xo;
        int32_t size = 0, position = 0;
        bool hit = false;
    };
    std::vector<Rack> racks(static_cast<size_t>(intact));
    size_t next = 0;
    for (const row::ShipXO& x : loaded) {
        const int32_t size = whole(x.XOSize);
        for (int32_t item = 0; item < x.Number && next < racks.size(); ++item)
            for (int32_t p = 1; p <= size && next < racks.size(); ++p) racks[next++] = {x.ShipXOID, size, p, false};
    }
    for (int32_t i = 0; i < std::min(hits, intact); ++i) {
        size_t e = 0;
        do e = static_cast<size_t>(RollDice(intact) - 1);
        while (racks[e].hit);
        racks[e].hit = true;
    }
    for (const row::ShipXO& x : loaded) {
        int32_t items = 0;
        for (size_t e = 0; e < racks.size(); ++e) {
            if (racks[e].xo != x.ShipXOID || !racks[e].hit) continue;
            ++items;
            // An item with several hit racks is lost once: go on after its last rack.
            if (racks[e].position < racks[e].size) e += static_cast<size_t>(racks[e].size - racks[e].position);
        }
        if (items <= 0) continue;
        if (items >= x.Number)
            db().execute("DELETE FROM ShipXO WHERE ShipXOID = ?", {x.ShipXOID});
        else
            db().execute("UPDATE ShipXO SET Number = Number - ? WHERE ShipXOID = ?", {items, x.ShipXOID});
    }
}

// The damage that got past the shields into the XO and XOG racks.
void damageXORacksOf(ShipId t, int32_t leftover) {
    const int32_t xo = whole(boxValue(ordnance::GetClassXONumber(t, false)));
    const int32_t intact = xo - damage::GetDamagedXO(t, false);
    if (intact > 0) {
        int32_t rackDamage = leftover;
        if (ordnance::GetXOTypeFromShipID(t) != 0) rackDamage = leftover / 3;  // armoured racks
        if (rackDamage >= intact) {
            damage::DamageXORacks(t, intact, false);
            db().execute("DELETE FROM ShipXO WHERE ShipID = ?", {t});
        } else if (rackDamage > 0) {
            damage::DamageXORacks(t, rackDamage, false);
            drawLostOrdnance(t, intact, rackDamage);
        }
    }
    const int32_t xog = whole(boxValue(ordnance::GetClassXONumber(t, true)));
    const int32_t intactXOG = xog - damage::GetDamagedXO(t, true);
    if (intactXOG > 0) damage::DamageXORacks(t, std::min(leftover, intactXOG), true);
}

}  // namespace

std::optional<std::string> checkRounds(const ResolverSetup& s, const ResolverLists& lists, const VolleyTarget& target) {
    if (!target.targetShipID) return std::nullopt;
    for (size_t g = 0; g < kGradeGroups; ++g) {
        const ShipId firer = target.firingShipID[g];
        if (!firer.real()) continue;
        // Another race's magazine is not told here; firing it needs the Space Master (applyVolley).
        const auto ship = rows::find<row::Ship>(db(), firer);
        if (!ship || !target.access.covers(ship->RaceID)) continue;
        // Rounds by the row they come from, as expending them takes them.
        std::map<int32_t, int32_t> wanted;
        for (size_t k = 0; k < kWeaponTypes; ++k) {
            const WeaponRow& w = s.weapons[k];
            if (!weaponChosen(w, lists) || w.doNotFire) continue;
            const int32_t rounds = whole(boxValue(w.numbers[g]));
            if (rounds > 0) wanted[lists.weapons[static_cast<size_t>(w.weapon)].data] += rounds;
        }
        for (const auto& [weaponID, rounds] : wanted) {
            const int32_t mode = ordnance::GetFiringMode(WeaponId(weaponID));
            std::optional<int32_t> held;
            std::string name;
            if (mode == ordnance::kXOLaunch) {
                if (auto r = ordnance::racksRow(firer, WeaponId(weaponID)))
                    held = r->Number, name = r->OrdnanceName;
            } else {
                const int32_t magazine = mode == ordnance::kSprintMode ? ordnance::GetFiringModeEquivalent(WeaponId(weaponID), ordnance::kMagazineLaunch).value() : weaponID;
                if (auto r = ordnance::magazineRow(firer, WeaponId(magazine)))
                    held = r->Number, name = r->OrdnanceName;
            }
            if (held && rounds > *held)
                return "The salvo cannot fire: " + GetNameFromShipID(firer) + " holds only " + to_string(*held) + " rounds of " +
                       name + ", not the " + to_string(rounds) + " its group " + to_string(g + 1) +
                       " would fire. Lower the number fired or reload the magazine.";
        }
    }
    return std::nullopt;
}

CommandRefusal ApplyVolley::check() const {
    if (!target.targetShipID) return std::string(kVolleyNeedsTarget);
    // A player fires his own ships: a volley without firers is the referee's.
    const bool anyFirer = std::any_of(target.firingShipID.begin(), target.firingShipID.end(), [](ShipId id) { return bool(id); });
    if (!access.spaceMaster() && !anyFirer) return std::string(kFireNeedsRights);
    // The hits are rolled in the window: a volley is taken only as its weapons and shots allow.
    for (size_t k = 0; k < kWeaponTypes; ++k)
        if (result.weaponSlots[k].WeaponID)
            if (auto refused = slotRefusal(setup, k, result.weaponSlots[k])) return refused;
    // The referee's volley too is of ships in the target's system.
    ShipIds firers;
    for (ShipId id : target.firingShipID)
        if (id.real()) firers.push_back(id);
    return twoSystemsRefusal(firers, target.targetShipID);
}

void ApplyVolley::apply() {
    const VolleyResult& r = result;
    const ResolverSetup& s = setup;
    const ShipId t = target.targetShipID;
    VolleyApplied done;
    // The races that took part, read before the volley can destroy the target: each keeps the
    // report in its own log.
    std::vector<RaceId> tookPart{GetRaceIDFromShipID(t)};
    for (ShipId firer : target.firingShipID)
        if (firer.real()) tookPart.push_back(GetRaceIDFromShipID(firer));
    Report cr;
    cr.line(target.attackerText);
    cr.line("Target: " + target.defenderText + damage::AssessDamage(t, true));
    std::array<int32_t, kWeaponTypes> damages{};
    int64_t total = 0;
    for (size_t k = 0; k < kWeaponTypes; ++k) {
        if (!r.weaponSlots[k].WeaponID) continue;
        damages[k] = whole(static_cast<double>(weaponDamage(r.weaponSlots[k])));
        total += damages[k];
    }
    const int32_t volleyDamage = whole(static_cast<double>(total));
    if (volleyDamage > 0) {
        for (size_t k = 0; k < kWeaponTypes; ++k) {
            const VolleyWeapon& w = r.weaponSlots[k];
            if (!w.WeaponID) continue;
            cr.line(to_string(w.weaponsFired) + "x " + w.Name + ":  Hits: " + to_string(w.Hits) + "  Damage: " + to_string(damages[k]));
        }
        cr.line("Total Damage: " + to_string(volleyDamage));

        damage::DamageTally tally;
        int32_t type3 = 0;
        for (size_t k = 0; k < kWeaponTypes; ++k)
            if (damages[k] > 0) applyWeaponDamage(t, r.weaponSlots[k], damages[k], tally, type3);
        done.controlSheet = damage::UpdateControlSheet(t);
        if (damage::CheckForDestruction(t)) {
            done.destroyed = true;
            cr.line("Target is Destroyed");
            // Marked now; whether the unit goes from the database is asked once the volley is stored.
            damage::MarkAsDestroyed(t);
        } else {
            const int64_t leftover = static_cast<int64_t>(volleyDamage) - tally.totalDamage - type3;
            if (leftover > 0) damageXORacksOf(t, static_cast<int32_t>(std::min<int64_t>(leftover, INT32_MAX)));
            cr.line(target.defenderText + damage::AssessDamage(t, false));
            if (target.battleTurn) ShipDamageTurn(t, *target.battleTurn);
            damage::UpdateRepairCost(t, &tally.notices);
        }
        done.notices = std::move(tally.notices);
    } else {
        cr.line("No Damage");
        cr.blank();
    }

    // One round per weapon fired, whether or not it hit.
    for (size_t g = 0; g < kGradeGroups; ++g) {
        const ShipId firer = target.firingShipID[g];
        if (!firer.real()) continue;
        for (size_t k = 0; k < kWeaponTypes; ++k) {
            const WeaponRow& w = s.weapons[k];
            // The weapon the volley was resolved with (declared among its rows).
            const WeaponId fired = result.weaponSlots[k].WeaponID;
            if (!fired || w.doNotFire) continue;
            const int32_t rounds = whole(boxValue(w.numbers[g]));
            if (rounds > 0) ordnance::ExpendOrdnance(firer, fired, rounds);
        }
        if (target.battleTurn)
            db().execute("UPDATE Ship SET LastFired = ?, Active = 1 WHERE ShipID = ?", {target.battleTurn->value(), firer});
    }
    cr.blank();
    ordnance::AddToCombatLog(cr.text(), tookPart);
    done.combatReport = cr.text();
    done.applied = true;
    if (done.destroyed)
        done.deleteQuestion = "All systems on board " + GetNameFromShipID(t) +
                              " have been eliminated. Do you wish to delete this unit? If not, the unit will remain in "
                              "the database but be marked as destroyed in the battle window";
    applied = std::move(done);
}

}  // namespace vt::combat

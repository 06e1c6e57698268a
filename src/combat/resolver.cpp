#include "combat/resolver.h"
#include "combat/pdmultiple.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "core/dice.h"
#include "core/rules/catalogue.h"
#include "row/CrewGrade.h"
#include "row/PointDefence.h"
#include "row/Weapons.h"

namespace vt::combat {

namespace {

using std::to_string;

bool listChosen(int position, size_t count) { return position >= 0 && static_cast<size_t>(position) < count; }

// The to-hit ("R") or damage ("D") column of a weapon at a range: 0 to 31 or 41.
int32_t weaponRangeColumn(const row::Weapons& w, char prefix, int32_t range) {
    const std::string name = prefix + to_string(range);
    int32_t value = 0;
    row::Weapons::columns([&](const char* column, auto member, int) {
        using T = std::remove_cvref_t<decltype(w.*member)>;
        if constexpr (std::is_same_v<T, int32_t>)
            if (name == column) value = w.*member;
    });
    return value;
}

// The target's ECM or EM against the attackers' rolls: one source counts.
struct VolleyCountermeasures {
    int32_t modifier = 0;
    bool ecm = false, em = false;
};

VolleyCountermeasures volleyCountermeasures(const ResolverDefender& d) {
    if (d.ecm4) return {-4, true, false};
    if (d.ecm) return {-3, true, false};
    const double e = boxValue(d.emPoints);
    if (e > 0) return {-whole(e), false, true};
    return {};
}

// Weapon type k is fired when a weapon is chosen and "Do Not Fire" is clear.
bool weaponAdmitted(const WeaponRow& w, const ResolverLists& lists) {
    return listChosen(w.weapon, lists.weapons.size()) && !w.doNotFire;
}


// Loads the slot from the weapon's row and writes its heading; returns the ECM reduction.
int32_t openWeaponType(int k, const row::Weapons& row, const VolleyCountermeasures& cm, VolleyWeapon& slot, Report& rep) {
    slot.Name = row.Name;
    slot.WeaponID = row.WeaponID;
    slot.Hits = 0;
    slot.AttackMod = row.AttackMod;
    slot.DefenceMod = row.DefenceMod;
    slot.AffectedByPD = row.AffectedByPD;
    slot.AffectedByEDM = row.AffectedByEDM;
    slot.UnAffectedByECM = row.UnAffectedByECM;
    slot.StaticDamage = row.StaticDamage;
    slot.ECMMod = row.ECMMod;
    slot.MaxRange = row.MaxRange;
    slot.DamageType = row.DamageType;
    slot.FighterWeapon = row.FighterWeapon;
    slot.weaponsFired = 0;
    slot.MultipleShots = row.MultipleShots == 0 ? 1 : row.MultipleShots;

    rep.blank();
    rep.line(to_string(k + 1) + ") " + row.Name);
    rep.line("Attack Modifier: " + to_string(row.AttackMod));
    rep.line("Defence Modifier: " + to_string(row.DefenceMod));
    rep.line(std::string("Affected by Point Defence: ") + (row.AffectedByPD ? "Yes" : "No"));
    rep.line(std::string("Affected by EDM: ") + (row.AffectedByEDM ? "Yes" : "No"));

    const int32_t magnitude = std::abs(cm.modifier);
    int32_t r = 0;
    if (cm.ecm && slot.ECMMod > 0) {
        r = slot.ECMMod;
        rep.line("Reduced Effect of ECM: +" + to_string(r) + " to attack roll");
    }
    if (cm.em && slot.FighterWeapon) {
        // The fighter weapon keeps the smaller half of the EM penalty.
        slot.ECMMod = std::abs(cm.modifier - cm.modifier / 2);
        r = slot.ECMMod;
        rep.line("Reduced Effect of EM: +" + to_string(r) + " to attack roll");
    }
    if ((cm.ecm || cm.em) && slot.UnAffectedByECM) {
        slot.ECMMod = magnitude;
        r = magnitude;
        rep.line("This weapon is not affected by ECM: +" + to_string(r) + " to attack roll");
    }
    return r;
}

// The chance to hit of grade group g with the weapon type, with its block of lines.
int32_t chanceToHit(const row::Weapons& row, const ResolverSetup& s, const ResolverLists& lists, int g, int32_t range,
                    const VolleyCountermeasures& cm, int32_t reduction, const VolleyWeapon& slot, Report& rep) {
    const GradeGroup& grp = s.groups[static_cast<size_t>(g)];
    // Fire's checks refuse a firing grade group without a grade.
    const int32_t gradeMod = listChosen(grp.grade, lists.grades.size()) ? lists.grades[static_cast<size_t>(grp.grade)].data : 0;
    rep.blank();
    rep.line("Range Band " + to_string(g + 1) + ": ");
    rep.line("Range: " + to_string(range));
    rep.line("Grade Modifier: " + to_string(gradeMod));
    int32_t chance = weaponRangeColumn(row, 'R', range) + gradeMod + cm.modifier + reduction;
    const double fc = boxValue(grp.fireControl);
    if (fc > 0) {
        rep.line("Fire Control Bonus: +" + doubleText(fc) + " to attack");
        chance = whole(chance + fc);
    }
    const double eccmBox = boxValue(grp.eccm);
    if (eccmBox > 0) {
        int32_t eccm = whole(eccmBox);
        const int32_t remaining = std::abs(cm.modifier) - slot.ECMMod;
        if (eccm > remaining) eccm = remaining;
        if (eccm > 0) {
            rep.line("ECCM Bonus: +" + to_string(eccm) + " to attack");
            chance += eccm;
        }
    }
    if (grp.noCrewQuarters) {
        rep.line("No Crew Quarters: -2 to attack");
        chance -= 2;
    }
    if (grp.transit) {
        rep.line("First Turn of Transit: -3 to attack");
        chance -= 3;
    }
    if (grp.detuning) {
        const int32_t loss = row.Type == "B" ? 3 : 6;
        rep.line("Detuning: -" + to_string(loss) + " to attack");
        chance -= loss;
    }
    if (grp.noMultiplex) {
        rep.line("No Multiplex Tracking: -4 to attack");
        chance -= 4;
    }
    rep.line("Chance To Hit: " + to_string(chance));
    return chance;
}

// Shots, hits and damage per hit of grade group g.
void rollGroup(const row::Weapons& row, const std::string& typed, double number, int g, int32_t range, int32_t chance,
               VolleyWeapon& slot, Report& rep) {
    const auto G = static_cast<size_t>(g);
    rep.line("Shots: " + typed);
    if (slot.MaxRange < range) {
        slot.groupHits[G] = 0;
        rep.line("Hits: 0 (Weapon out of range)");
    } else {
        slot.weaponsFired = whole(slot.weaponsFired + number);
        const int32_t shots = whole(number * slot.MultipleShots);
        slot.groupHits[G] = RollHits(chance, shots);
        rep.line("Hits: " + to_string(slot.groupHits[G]));
    }
    if (slot.StaticDamage == 0) {
        slot.groupDamagePerHit[G] = weaponRangeColumn(row, 'D', range);
        rep.line("Damage per Hit: " + to_string(slot.groupDamagePerHit[G]));
    } else {
        rep.line("Damage per Hit: " + to_string(row.StaticDamage));
    }
}

struct VolleyPD {
    int32_t Shots = 0, ToHit = 0, Multiple = 0, gradeMod = 0;
};

void pointDefence(const ResolverSetup& s, const ResolverLists& lists, bool pdMod, int32_t H, int32_t systems, VolleyResult& r,
                  Report& rep) {
    rep.blank();
    rep.line("Total Interceptable Missile Hits: " + to_string(H));
    if (systems > 0 && H > 0) {
        std::array<VolleyPD, kPDRows> pd{};
        const auto types = rules<row::PointDefence>();
        for (size_t p = 0; p < kPDRows; ++p) {
            const PDRow& in = s.defender.pd[p];
            const double number = boxValue(in.number);
            // A row without a type or without a crew grade takes no part.
            if (!(number > 0) || !listChosen(in.type, lists.pointDefence.size()) || !listChosen(in.grade, lists.grades.size()))
                continue;
            const row::PointDefence* t = types->find(PointDefenceId(lists.pointDefence[static_cast<size_t>(in.type)].data));
            if (!t) continue;
            pd[p].ToHit = t->ToHit - (pdMod ? 1 : 0);
            pd[p].Multiple = t->Multiple;
            pd[p].Shots = whole(t->Shots * number);
            pd[p].gradeMod = lists.grades[static_cast<size_t>(in.grade)].data;
        }
        int64_t S = 0;
        for (const auto& p : pd) S += p.Shots;
        rep.line("Total Point Defence Shots: " + to_string(S));
        int64_t T = 0, D = 0;
        if (S > 2 * static_cast<int64_t>(H))
            T = S - 2 * static_cast<int64_t>(H), D = H;
        else if (S > H)
            D = S - H;
        rep.blank();
        rep.line("Maximum number of tripled PD Shots: " + to_string(T));
        rep.line("Maximum number of doubled PD Shots: " + to_string(D));
        rep.blank();
        rep.line("POINT DEFENCE");
        for (auto& w : r.weaponSlots) {
            if (!w.AffectedByPD || w.Hits <= 0) continue;
            rep.blank();
            rep.line(w.Name + ": ");
            for (size_t j = 0; j < kGradeGroups; ++j) {
                if (s.groups[j].blindSpot || w.groupHits[j] <= 0) continue;
                rep.blank();
                rep.line("Range Band " + to_string(j + 1) + ": ");
                const int32_t n = w.groupHits[j];
                rep.line("Hits before point defence: " + to_string(n));
                rep.blank();
                for (int32_t hit = 0; hit < n; ++hit) {
                    auto row = std::find_if(pd.begin(), pd.end(), [](const VolleyPD& p) { return p.Shots > 0; });
                    if (row == pd.end()) continue;  // shots gone: the hit stays
                    const auto p = static_cast<size_t>(row - pd.begin());
                    std::string line = "Shot by PD Type " + to_string(p + 1) + " ";
                    const PDMultiple m = multiplyPD(row->Shots, row->Multiple, T, D);
                    int32_t toHit = row->ToHit + w.DefenceMod + row->gradeMod + m.toHit;
                    line += m.note;
                    if (s.defender.pd[p].noCrewQuarters) {
                        line += " (No Q)";
                        toHit -= 2;
                    }
                    if (s.defender.pd[p].transit) {
                        line += " (Transit)";
                        toHit -= 1;
                    }
                    line += "  To Hit: " + to_string(toHit);
                    if (RollToHit(toHit)) {
                        --w.groupHits[j], --w.Hits;
                        line += "   Hit";
                    } else {
                        line += "   Miss";
                    }
                    row->Shots -= 1;
                    rep.line(line);
                }
            }
        }
    }
    rep.blank();
    for (size_t k = 0; k < kWeaponTypes; ++k) {
        if (!listChosen(s.weapons[k].weapon, lists.weapons.size())) continue;
        r.boxes[k].afterPD = to_string(r.weaponSlots[k].Hits);
        rep.line(r.weaponSlots[k].Name + " Total Hits: " + to_string(r.weaponSlots[k].Hits));
    }
}

void edmsAndDamage(const ResolverSetup& s, const ResolverLists& lists, VolleyResult& r, Report& rep) {
    const double edms = boxValue(s.defender.edMissiles);
    if (edms > 0) {
        const int32_t chance = whole(edms + 2);
        rep.blank();
        rep.line("EDMs");
        rep.line("Chance to stop missiles: " + to_string(chance));
        for (auto& w : r.weaponSlots) {
            if (!w.AffectedByEDM || w.Hits <= 0) continue;
            rep.blank();
            rep.line(w.Name + ": ");
            for (size_t g = 0; g < kGradeGroups; ++g) {
                if (w.groupHits[g] <= 0) continue;
                rep.blank();
                rep.line("Range Band " + to_string(g + 1) + ": ");
                const int32_t n = w.groupHits[g];
                rep.line("Hits before EDMs: " + to_string(n));
                for (int32_t i = 0; i < n; ++i)
                    if (RollDice(10) <= chance) --w.groupHits[g], --w.Hits;
                rep.line("Hits after EDMs: " + to_string(w.groupHits[g]));
            }
        }
    }
    const auto chosen = [&](size_t k) { return listChosen(s.weapons[k].weapon, lists.weapons.size()); };
    for (size_t k = 0; k < kWeaponTypes; ++k)
        if (chosen(k)) r.boxes[k].afterEDM = to_string(r.weaponSlots[k].Hits);

    rep.blank();
    rep.line("DAMAGE ");
    int64_t total = 0;
    for (size_t k = 0; k < kWeaponTypes; ++k) {
        if (!chosen(k)) continue;
        const VolleyWeapon& w = r.weaponSlots[k];
        rep.blank();
        const int64_t damage = weaponDamage(w);
        if (w.StaticDamage > 0) {
            rep.line(w.Name + ": " + to_string(w.Hits) + " (Total Hits) * " + to_string(w.StaticDamage) +
                     " (Damage at all ranges) = " + to_string(damage));
        } else {
            rep.line(w.Name);
            for (size_t g = 0; g < kGradeGroups; ++g) {
                if (w.groupHits[g] <= 0) continue;
                const int64_t d = static_cast<int64_t>(w.groupDamagePerHit[g]) * w.groupHits[g];
                rep.line("Range Band " + to_string(g + 1) + ":  " + to_string(w.groupHits[g]) + " (Hits) * " +
                         to_string(w.groupDamagePerHit[g]) + " (Damage) = " + to_string(d));
            }
            rep.line("Weapon Damage " + to_string(damage));
        }
        r.boxes[k].damage = to_string(damage);
        total += damage;
    }
    r.volleyDamage = whole(static_cast<double>(total));
    r.totalDamage = to_string(r.volleyDamage);
    rep.blank();
    rep.line("Total Damage " + to_string(r.volleyDamage));
}

}  // namespace

int64_t weaponDamage(const VolleyWeapon& w) {
    if (w.StaticDamage > 0) return static_cast<int64_t>(w.StaticDamage) * w.Hits;
    int64_t damage = 0;
    for (size_t g = 0; g < kGradeGroups; ++g)
        if (w.groupHits[g] > 0) damage += static_cast<int64_t>(w.groupDamagePerHit[g]) * w.groupHits[g];
    return damage;
}

std::optional<std::string> slotRefusal(const ResolverSetup& s, size_t k, const VolleyWeapon& w) {
    const row::Weapons* row = rules<row::Weapons>()->find(w.WeaponID);
    if (!row) return std::string(kVolleyNotResolved);
    const int32_t perWeapon = row->MultipleShots == 0 ? 1 : row->MultipleShots;
    if (w.StaticDamage != row->StaticDamage || w.DamageType != row->DamageType || w.MultipleShots != perWeapon)
        return std::string(kVolleyNotResolved);
    // The same steps as rollGroup takes for each group that fires.
    const WeaponRow& typed = s.weapons[k];
    double fired = 0;
    int64_t hits = 0;
    for (size_t g = 0; g < kGradeGroups; ++g) {
        const double number = typed.doNotFire ? 0 : boxValue(typed.numbers[g]);
        const int32_t range = whole(boxValue(s.groups[g].range));
        int32_t shots = 0;
        if (number > 0 && row->MaxRange >= range) {
            fired = whole(fired + number);
            shots = whole(number * perWeapon);
        }
        const int32_t h = w.groupHits[g];
        if (h < 0 || h > shots) return std::string(kVolleyNotResolved);
        if (h > 0 && row->StaticDamage == 0 && w.groupDamagePerHit[g] != weaponRangeColumn(*row, 'D', range))
            return std::string(kVolleyNotResolved);
        hits += h;
    }
    if (w.Hits != hits || w.weaponsFired != static_cast<int32_t>(fired)) return std::string(kVolleyNotResolved);
    return std::nullopt;
}

int ResolverLists::weaponPosition(int32_t weaponID) const {
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i].data == weaponID) return static_cast<int>(i);
    return -1;
}

ResolverLists readResolverLists() {
    ResolverLists lists;
    std::vector<const row::Weapons*> weapons;
    for (const row::Weapons& w : *rules<row::Weapons>()) weapons.push_back(&w);
    std::stable_sort(weapons.begin(), weapons.end(),
                     [](const row::Weapons* a, const row::Weapons* b) { return a->DisplayOrder < b->DisplayOrder; });
    for (const row::Weapons* w : weapons) lists.weapons.push_back({w->Name, w->WeaponID.value()});
    for (const row::CrewGrade& g : *rules<row::CrewGrade>()) lists.grades.push_back({g.CrewGrade_, g.AttackMod});
    for (const row::PointDefence& p : *rules<row::PointDefence>())
        lists.pointDefence.push_back({p.Name, p.PointDefenceID.value()});
    return lists;
}

ResolverSetup freshSetup(const ResolverLists& lists) {
    ResolverSetup s;
    const int grade = lists.grades.size() > 3 ? 3 : -1;
    for (auto& g : s.groups) g.grade = grade;
    for (auto& p : s.defender.pd) p.grade = grade;
    s.weapons[0].weapon = lists.weapons.empty() ? -1 : 0;
    s.defender.pd[0].type = lists.pointDefence.empty() ? -1 : 0;
    resetWeaponNumbers(s);
    return s;
}

void resetWeaponNumbers(ResolverSetup& s) {
    for (auto& w : s.weapons) w.numbers.fill("0");
}

void clearAttackGrid(ResolverSetup& s) {
    for (auto& w : s.weapons) {
        w.weapon = -1;
        w.numbers.fill("0");
    }
    for (auto& g : s.groups) {
        g.range = "0";
        g.fireControl = "0";
        g.blindSpot = g.noCrewQuarters = g.transit = g.detuning = g.noMultiplex = false;
        g.grade = 3;
    }
}

void tickECM(ResolverDefender& d, bool on) {
    d.ecm = on;
    if (on) d.ecm4 = false, d.emPoints = "0";
}

void tickECM4(ResolverDefender& d, bool on) {
    d.ecm4 = on;
    if (on) d.ecm = false, d.emPoints = "0";
}

void setEMPoints(ResolverDefender& d, const std::string& text) {
    d.emPoints = text;
    if (boxValue(text) > 0) d.ecm = d.ecm4 = false;
}

std::optional<Refusal> checkVolley(const ResolverSetup& s, const ResolverLists& lists) {
    for (int g = 0; g < kGradeGroups; ++g) {
        const double v = boxValue(s.groups[static_cast<size_t>(g)].range);
        if (v < 0 || (v > 31 && v != 41))
            return Refusal{"Invalid Range entered in column " + to_string(g + 1) + ". Use range 31 for 31-40 and 41 for 41-60.",
                           Field::GroupRange, 0, g};
    }
    if (boxValue(s.defender.edMissiles) > 3)
        return Refusal{"The maximum number of EDM is three. Additional EDM have no effect", Field::EDMs};
    const auto weapons = rules<row::Weapons>();
    for (int k = 0; k < kWeaponTypes; ++k) {
        const WeaponRow& w = s.weapons[static_cast<size_t>(k)];
        if (!weaponAdmitted(w, lists)) continue;
        const row::Weapons* row = weapons->find(WeaponId(lists.weapons[static_cast<size_t>(w.weapon)].data));
        const int64_t perWeapon = row && row->MultipleShots != 0 ? row->MultipleShots : 1;
        for (int g = 0; g < kGradeGroups; ++g) {
            const double number = boxValue(w.numbers[static_cast<size_t>(g)]);
            if (!(number > 0)) continue;
            if (!listChosen(s.groups[static_cast<size_t>(g)].grade, lists.grades.size()))
                return Refusal{"Choose the crew grade of grade group " + to_string(g + 1), Field::GroupGrade, 0, g};
            if (number * static_cast<double>(perWeapon) > static_cast<double>(kMaxShotsPerGroup))
                return Refusal{"Grade group " + to_string(g + 1) + " fires too many shots of weapon type " + to_string(k + 1) +
                                   ": at most " + to_string(kMaxShotsPerGroup) + " shots are rolled for one grade group",
                               Field::WeaponNumber, k, g};
        }
    }
    return std::nullopt;
}

bool asksZeroRanges(const ResolverSetup& s) {
    if (s.noZeroRangeWarnings) return false;
    return std::none_of(s.groups.begin(), s.groups.end(), [](const GradeGroup& g) { return whole(boxValue(g.range)) > 0; });
}

VolleyResult resolveVolley(const ResolverSetup& s, const ResolverLists& lists, bool pdMod) {
    VolleyResult r;
    Report rep;
    for (size_t g = 0; g < kGradeGroups; ++g) r.ranges[g] = whole(boxValue(s.groups[g].range));
    const VolleyCountermeasures cm = volleyCountermeasures(s.defender);
    rep.line("Target ECM\\EM Modifier: " + to_string(cm.modifier));
    rep.line("(not including any ECCM modifier)");
    rep.blank();
    rep.line("WEAPON FIRE");

    const auto weapons = rules<row::Weapons>();
    for (size_t k = 0; k < kWeaponTypes; ++k) {
        const WeaponRow& w = s.weapons[k];
        if (!weaponAdmitted(w, lists)) continue;
        const row::Weapons* row = weapons->find(WeaponId(lists.weapons[static_cast<size_t>(w.weapon)].data));
        if (!row) continue;
        VolleyWeapon& slot = r.weaponSlots[k];
        const int32_t reduction = openWeaponType(static_cast<int>(k), *row, cm, slot, rep);
        for (int g = 0; g < kGradeGroups; ++g) {
            const std::string& typed = w.numbers[static_cast<size_t>(g)];
            const double number = boxValue(typed);
            if (!(number > 0)) continue;
            const int32_t range = r.ranges[static_cast<size_t>(g)];
            const int32_t chance = chanceToHit(*row, s, lists, g, range, cm, reduction, slot, rep);
            rollGroup(*row, typed, number, g, range, chance, slot, rep);
        }
    }

    // Hit totals, and what point defence may engage.
    rep.blank();
    int32_t H = 0;
    for (size_t k = 0; k < kWeaponTypes; ++k) {
        if (!listChosen(s.weapons[k].weapon, lists.weapons.size())) continue;
        VolleyWeapon& slot = r.weaponSlots[k];
        int32_t total = 0;
        for (int32_t h : slot.groupHits) total += h;
        r.boxes[k].hits = to_string(total);
        slot.Hits = total;
        rep.line(slot.Name + " Total Hits: " + to_string(total));
        if (slot.AffectedByPD)
            for (size_t g = 0; g < kGradeGroups; ++g)
                if (!s.groups[g].blindSpot) H += slot.groupHits[g];
    }
    double systems = 0;
    for (const PDRow& p : s.defender.pd) systems += boxValue(p.number);

    pointDefence(s, lists, pdMod, H, whole(systems), r, rep);
    edmsAndDamage(s, lists, r, rep);
    r.report = rep.text();
    return r;
}

std::string resolverCaption(bool pdMod) {
    return pdMod ? "Advanced Weapon Resolver (Note: Point Defence -1 to hit)" : "Advanced Weapon Resolver";
}

}  // namespace vt::combat

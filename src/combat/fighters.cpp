#include "combat/fighters.h"

#include <algorithm>
#include <cmath>

#include <cctype>
#include <type_traits>

#include "core/dice.h"
#include "core/rules/catalogue.h"
#include "core/numbers.h"
#include "row/AntiFighter.h"
#include "row/Expendables.h"
#include "row/TechSystem.h"

namespace vt::combat {

const std::array<FighterGrade, 7> kFighterGrades = {{{"Inept", -3},
                                                     {"Poor", -2},
                                                     {"Green", -1},
                                                     {"Average", 0},
                                                     {"Crack", 1},
                                                     {"Elite", 2},
                                                     {"Ultra-Elite", 3}}};

std::vector<CraftType> readCraftTypes() {
    std::vector<CraftType> types{{{}, "Ship/PDC/SS", 0, {}}};
    const auto tech = rules<row::TechSystem>();
    std::vector<std::pair<double, CraftType>> craft;
    for (const row::Expendables& e : *rules<row::Expendables>()) {
        const row::TechSystem* t = tech->find(e.TechSystemID);
        if (e.Type >= 3 || !t || t->AdditionalInfo2 <= 0) continue;
        craft.push_back({t->AdditionalInfo2, {e.ExpendID, t->Code, e.SqnSize, e.AntiFighterID}});
    }
    std::stable_sort(craft.begin(), craft.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& c : craft) types.push_back(std::move(c.second));
    return types;
}

std::vector<AntiFighterType> readAntiFighterTypes() {
    std::vector<AntiFighterType> types;
    for (const row::AntiFighter& r : *rules<row::AntiFighter>()) {
        AntiFighterType t{r.AntiFighterID, r.Description, {}};
        // The to-hit columns R0, R1 ... in range order.
        row::AntiFighter::columns([&](const char* name, auto member, int) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(r.*member)>, int32_t>)
                if (name[0] == 'R' && std::isdigit(static_cast<unsigned char>(name[1]))) t.toHitAt.push_back(r.*member);
        });
        types.push_back({std::move(t)});
    }
    std::stable_sort(types.begin(), types.end(), [](const AntiFighterType& a, const AntiFighterType& b) {
        const auto af = rules<row::AntiFighter>();
        return af->find(a.id)->DisplayOrder < af->find(b.id)->DisplayOrder;
    });
    return types;
}

Checked<int> addEntry(FighterForces& forces, int force, const NewEntry& e) {
    using C = Checked<int>;
    const double fighters = boxValue(e.fighters), squadron = boxValue(e.squadron);
    if (fighters == 0) return C::refuse("Please select the number of fighters", Field::Fighters);
    if (squadron == 0)
        return C::refuse("Please select the number of fighters per squadron (this is the number that will fire at once)", Field::SquadronSize);
    const std::string most = std::to_string(kMostFighters);
    const int32_t strength = whole(fighters), size = whole(squadron);
    if (strength < 1 || strength > kMostFighters)
        return C::refuse("Please enter a number of fighters from 1 to " + most, Field::Fighters);
    if (size < 1 || size > kMostFighters) return C::refuse("Please enter a squadron size from 1 to " + most, Field::SquadronSize);
    std::array<int32_t, kWeaponSlots> counts{};
    for (int s = 0; s < kWeaponSlots; ++s) {
        const double n = boxValue(e.weapons[static_cast<size_t>(s)].number);
        if (n < 0 || whole(n) > kMostWeapons)
            return C::refuse("Please enter a number of weapons from 0 to " + std::to_string(kMostWeapons),
                             Field::SlotWeapons, s);
        counts[static_cast<size_t>(s)] = n > 0 ? whole(n) : 0;
    }

    FighterForce& f = forces[static_cast<size_t>(force)];
    auto free = std::find_if(f.begin(), f.end(), [](const FighterForceEntry& x) { return x.strength == 0; });
    if (free == f.end()) return C::of(-1);
    FighterForceEntry entry;
    entry.typeName = e.typeName;
    entry.strength = entry.unfired = strength;
    entry.gradeName = e.gradeName;
    entry.gradeMod = e.gradeMod;
    entry.squadronSize = size;
    for (size_t s = 0; s < kWeaponSlots; ++s)
        if (counts[s] > 0) entry.weaponSlots[s] = {e.weapons[s].name, e.weapons[s].antiFighterID, counts[s], 0};
    *free = entry;
    return C::of(static_cast<int>(free - f.begin()));
}

ForceLists forceLists(const FighterForces& forces, int force) {
    ForceLists lists;
    const FighterForce& f = forces[static_cast<size_t>(force)];
    for (int i = 0; i < kForceEntries; ++i) {
        const auto& e = f[static_cast<size_t>(i)];
        if (e.strength < 1) continue;
        std::string weapons;
        for (const auto& s : e.weaponSlots)
            if (s.weaponCount > 0) weapons += " " + std::to_string(s.weaponCount) + "x" + s.weaponName;
        const std::string rest =
            "x " + e.typeName + " (" + e.gradeName + ")" + weapons + " (" + std::to_string(e.squadronSize) + ")";
        if (e.unfired > 0) lists.unfired.push_back({std::to_string(e.unfired) + rest, i});
        if (e.fired > 0) lists.fired.push_back({std::to_string(e.fired) + rest, i});
        if (e.destroyed > 0) lists.destroyed.push_back({std::to_string(e.destroyed) + rest, i});
    }
    return lists;
}

void resetAll(FighterForces& forces) {
    for (auto& f : forces)
        for (auto& e : f) e.unfired = e.strength, e.fired = 0, e.destroyed = 0;
}

void nextTurn(FighterForces& forces) {
    for (auto& f : forces)
        for (auto& e : f) e.unfired += e.fired, e.fired = 0;
}

Checked<AttackResult> attack(FighterForces& forces, const AttackOrder& order, const std::vector<AntiFighterType>& types) {
    using C = Checked<AttackResult>;
    const int a = order.force, b = a == 0 ? 1 : 0;
    const char* names[] = {"Force A", "Force B"};
    if (!order.attacker || *order.attacker < 0 || *order.attacker >= kForceEntries)
        return C::refuse(std::string("Please select the attacking unit in the Not Fired list of ") + names[a]);
    if (!order.target || *order.target < 0 || *order.target >= kForceEntries)
        return C::refuse(std::string("Please select the target in the ") + (order.attackFired ? "Fired" : "Not Fired") +
                         " list of " + names[b]);
    const double squadrons = boxValue(order.squadrons);
    if (squadrons < 0 || !within(squadrons, kMostFighters))
        return C::refuse("Please enter a number of squadrons from 0 to " + std::to_string(kMostFighters), Field::Squadrons);

    AttackResult res;
    res.rangeText = order.range.empty() ? "0" : order.range;
    // Every weapon type has its to-hit numbers at whole ranges only; any other range is refused
    // before anything changes.
    const double rangeValue = boxValue(res.rangeText);
    const size_t columns = types.empty() ? 0 : types.front().toHitAt.size();
    if (rangeValue < 0 || rangeValue != std::floor(rangeValue) || rangeValue >= static_cast<double>(columns))
        return C::refuse("There are to hit numbers for engagement ranges 0 to " +
                             std::to_string(columns == 0 ? 0 : columns - 1) + " only",
                         Field::Range);
    const auto range = static_cast<size_t>(rangeValue);

    FighterForce& mine = forces[static_cast<size_t>(a)];
    for (auto& e : mine) {
        if (e.strength < 1) continue;
        for (auto& s : e.weaponSlots) {
            if (!s.antiFighterID.real()) continue;
            auto t = std::find_if(types.begin(), types.end(), [&](const AntiFighterType& x) { return x.id == s.antiFighterID; });
            if (t == types.end() || range >= t->toHitAt.size()) {
                res.messages.push_back("No record found for AntifighterID " + std::to_string(s.antiFighterID.value()));
                s.toHit = 0;
            } else {
                s.toHit = whole(static_cast<double>(t->toHitAt[range]) + e.gradeMod);
            }
        }
    }

    FighterForceEntry& at = mine[static_cast<size_t>(*order.attacker)];
    FighterForceEntry& tg = forces[static_cast<size_t>(b)][static_cast<size_t>(*order.target)];
    int32_t n = whole(at.squadronSize * squadrons);
    if (at.unfired < n) n = at.unfired;
    at.unfired -= n;
    at.fired += n;

    std::string shots;
    float miss = 100;
    if (n > 0)
        for (const auto& s : at.weaponSlots) {
            if (!s.antiFighterID.real()) continue;
            shots += std::to_string(s.weaponCount) + "x " + s.weaponName + "(TH:" + std::to_string(s.toHit) + ")  ";
            const double t = std::clamp(s.toHit, 0, 10);
            miss = static_cast<float>(miss * std::pow((10 - t) / 10, s.weaponCount));
        }
    shots += "Individual Hit Chance " + FixedText(static_cast<double>(static_cast<float>(100 - miss)), 1) + "%";

    int32_t k = 0;
    for (int32_t unit = 0; unit < n; ++unit) {
        bool hit = false;
        for (const auto& s : at.weaponSlots) {
            if (!s.antiFighterID.real()) continue;
            for (int32_t die = 0; die < s.weaponCount; ++die)
                if (RollDice(10) <= s.toHit) hit = true;
            if (hit) break;
        }
        if (hit) ++k;
    }
    res.log = std::to_string(n) + "x " + at.typeName + " (" + at.gradeName + ") destroyed " + std::to_string(k) + "x " +
              tg.typeName + "\r\n" + shots + "\r\n";

    auto takeFired = [&](int32_t kills) {
        const int32_t lost = std::min(kills, tg.fired);
        tg.fired -= lost;
        tg.destroyed += lost;
    };
    if (order.attackFired) {
        takeFired(k);
    } else if (tg.unfired > k) {
        tg.unfired -= k;
        tg.destroyed += k;
    } else {
        const int32_t rest = k - tg.unfired;
        tg.destroyed += tg.unfired;
        tg.unfired = 0;
        if (rest > 0) takeFired(rest);
    }
    return C::of(res);
}

}  // namespace vt::combat

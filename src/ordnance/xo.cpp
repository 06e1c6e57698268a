#include "ordnance/xo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/rows.h"
#include "ordnance/ammo.h"
#include "ordnance/loadouttexts.h"
#include "ordnance/heldrounds.h"
#include "ordnance/lookups.h"
#include "row/Ship.h"
#include "row/ShipWeapon.h"
#include "row/ShipXO.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

// What a move can do: the rounds that fit, the other launch's weapon, a refusal or the note of a cut.
struct XOPlan {
    CommandRefusal refusal;
    int32_t n = 0;
    int32_t weapon = 0;  // the receiving row's weapon
    float size = 0;      // rack space (onto the racks) or magazine space (into the magazine) per round
    std::string note;
    row::ShipXO xo;          // onto the racks: the new row's figures
    row::ShipWeapon magazine;  // into the magazine: the new row's figures
};

// The whole rounds that fit `free` at `size` each, said when fewer than asked; refused when not
// even one.
void fitting(XOPlan& p, int32_t asked, float free, const char* room) {
    if (free < p.size) {
        p.refusal = std::string("The ship does not have sufficient ") + room + " capacity to take even one of this type of ordnance.";
        return;
    }
    p.n = asked;
    if (p.size > 0 && static_cast<float>(p.size * asked) > free) {
        p.n = static_cast<int32_t>(std::floor(free / p.size));
        p.note = std::string("The ship only has sufficient ") + room + " capacity to take " + std::to_string(p.n) + " of this type of ordnance.";
    }
}

XOPlan planXO(ShipId shipID, int32_t weaponID, int32_t rounds, int fromList) {
    XOPlan p;
    if (rounds < 1) {
        p.refusal = std::string(kAtLeastOneRound);
        return p;
    }
    if (fromList == 0) {  // magazine -> racks
        p.weapon = GetFiringModeEquivalent(WeaponId(weaponID), kXOLaunch).value();
        if (!p.weapon) {
            p.refusal = std::string(kNoXOLaunch);
            return p;
        }
        const auto giving = magazineRow(shipID, WeaponId(weaponID));
        if (!giving) return p;
        p.size = static_cast<float>(GetWeaponXOInfo(WeaponId(p.weapon), p.xo.OrdnanceName, p.xo.Cost, p.xo.Defensive));
        fitting(p, std::min(rounds, giving->Number), static_cast<float>(GetAvailableXOSpace(shipID)), "XO");
        return p;
    }
    // racks -> magazine
    p.weapon = GetFiringModeEquivalent(WeaponId(weaponID), kMagazineLaunch).value();
    if (!p.weapon) {
        p.refusal = std::string(kNoMagazineLaunch);
        return p;
    }
    const auto giving = racksRow(shipID, WeaponId(weaponID));
    if (!giving) return p;
    p.size = static_cast<float>(GetWeaponInfo(WeaponId(p.weapon), p.magazine.OrdnanceName, p.magazine.Cost, p.magazine.LauncherType));
    const float free = static_cast<float>(shipMagazineCapacity(shipID).value_or(0) - GetAmmoCapacityUsed(shipID));
    fitting(p, std::min(rounds, giving->Number), free, "magazine");
    return p;
}

}  // namespace

std::vector<ListEntry> xoMagazineList(ShipId shipID) {
    std::vector<ListEntry> out;
    for (const row::ShipWeapon& w : rows::select<row::ShipWeapon>(db(), "WHERE ShipID = ? ORDER BY ShipWeaponID", {shipID}))
        out.push_back({std::to_string(w.Number) + "x " + w.OrdnanceName, w.WeaponID.value()});
    return out;
}

std::vector<ListEntry> xoRackList(ShipId shipID) {
    std::vector<ListEntry> out;
    for (const row::ShipXO& x : rows::select<row::ShipXO>(db(), "WHERE ShipID = ? ORDER BY ShipXOID", {shipID}))
        out.push_back({std::to_string(x.Number) + "x " + x.OrdnanceName, x.WeaponID.value()});
    std::stable_sort(out.begin(), out.end(), [](const ListEntry& a, const ListEntry& b) { return lessNoCase(a.text, b.text); });
    return out;
}

double GetAvailableXOSpace(ShipId shipID) {
    float used = 0;
    for (const row::ShipXO& x : rows::select<row::ShipXO>(db(), "WHERE ShipID = ?", {shipID}))
        used += static_cast<float>(x.Number * x.XOSize);
    const int32_t racks = designRacks(shipID, false).value_or(0) - damagedRacks(shipID, false);
    return static_cast<float>(racks - used);
}


CommandRefusal TransferXO::check() const {
    return planXO(shipID, weaponID.value(), rounds, fromList).refusal;
}

void TransferXO::apply() {
    XOPlan p = planXO(shipID, weaponID.value(), rounds, fromList);
    note = p.note;
    if (p.n < 1) return;
    const auto move = [&](auto& fresh, auto giving, const char* from, const char* into) {
        addRounds(shipID, WeaponId(p.weapon), p.n, fresh);
        takeRounds(*giving, p.n);
        done = "Moved " + std::to_string(p.n) + "x " + giving->OrdnanceName + " from " + from + shipNameOf(shipID) + into;
    };
    p.xo.XOSize = p.magazine.MgSpace = p.size;
    if (fromList == 0)  // magazine -> racks
        move(p.xo, magazineRow(shipID, weaponID), "the magazine of ", " onto its XO racks");
    else  // racks -> magazine
        move(p.magazine, racksRow(shipID, weaponID), "the XO racks of ", " into its magazine");
    moved = p.n;
}

}  // namespace vt::ordnance

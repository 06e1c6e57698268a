#include "ordnance/xo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "ordnance/loadouttexts.h"
#include "ordnance/lookups.h"
#include "row/ShipWeapon.h"
#include "row/ShipXO.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

template <class R>
std::optional<R> rowOf(ShipId shipID, int32_t weaponID) {
    return rows::first<R>(db(), "WHERE ShipID = ? AND WeaponID = ? ORDER BY rowid", {shipID, weaponID});
}

template <class R>
void lower(R& r, int32_t n) {
    if (n >= r.Number) db().execute(std::string("DELETE FROM ") + R::kTable + " WHERE rowid = ?", {(r.*R::kKey).value()});
    else {
        r.Number -= n;
        rows::update(db(), r, &R::Number);
    }
}

bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

// The whole rounds that fit `free` at `size` each, said when fewer than asked; 0 when not even one.
int32_t fitting(int32_t asked, float size, float free, const char* room) {
    if (free < size) {
        dialogs().message(std::string("The ship does not have sufficient ") + room + " capacity to take even one of this type of ordnance.");
        return 0;
    }
    if (size > 0 && static_cast<float>(size * asked) > free) {
        const int32_t n = static_cast<int32_t>(std::floor(free / size));
        dialogs().message(std::string("The ship only has sufficient ") + room + " capacity to take " + std::to_string(n) +
                          " of this type of ordnance.");
        return n;
    }
    return asked;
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

int32_t transferXO(ShipId shipID, int32_t weaponID, int32_t rounds, int fromList) {
    if (rounds < 1) {
        dialogs().message("The number of rounds to move must be at least 1");
        return 0;
    }
    int32_t moved = 0;
    runAction("TransferItems", [&] {
        if (fromList == 0) {  // magazine -> racks
            const int32_t xoWeapon = GetFiringModeEquivalent(weaponID, kXOLaunch);
            if (!xoWeapon) {
                dialogs().message(kNoXOLaunch);
                return;
            }
            auto giving = rowOf<row::ShipWeapon>(shipID, weaponID);
            if (!giving) return;
            row::ShipXO added;
            const float size = static_cast<float>(GetWeaponXOInfo(xoWeapon, added.OrdnanceName, added.Cost, added.Defensive));
            const int32_t n = fitting(std::min(rounds, giving->Number), size, static_cast<float>(GetAvailableXOSpace(shipID)), "XO");
            if (n < 1) return;
            if (auto racks = rowOf<row::ShipXO>(shipID, xoWeapon)) {
                racks->Number += n;
                rows::update(db(), *racks, &row::ShipXO::Number);
            } else {
                added.ShipID = shipID;
                added.WeaponID = WeaponId(xoWeapon);
                added.Number = n;
                added.XOSize = size;
                rows::insert(db(), added);
            }
            lower(*giving, n);
            moved = n;
            return;
        }
        // racks -> magazine
        const int32_t mgWeapon = GetFiringModeEquivalent(weaponID, kMagazineLaunch);
        if (!mgWeapon) {
            dialogs().message(kNoMagazineLaunch);
            return;
        }
        auto giving = rowOf<row::ShipXO>(shipID, weaponID);
        if (!giving) return;
        row::ShipWeapon added;
        const float space = static_cast<float>(GetWeaponInfo(mgWeapon, added.OrdnanceName, added.Cost, added.LauncherType));
        const float free = static_cast<float>(shipMagazineCapacity(shipID).value_or(0) - GetAmmoCapacityUsed(shipID));
        const int32_t n = fitting(std::min(rounds, giving->Number), space, free, "magazine");
        if (n < 1) return;
        if (auto magazine = rowOf<row::ShipWeapon>(shipID, mgWeapon)) {
            magazine->Number += n;
            rows::update(db(), *magazine, &row::ShipWeapon::Number);
        } else {
            added.ShipID = shipID;
            added.WeaponID = WeaponId(mgWeapon);
            added.Number = n;
            added.MgSpace = space;
            rows::insert(db(), added);
        }
        lower(*giving, n);
        moved = n;
    });
    return moved;
}

}  // namespace vt::ordnance

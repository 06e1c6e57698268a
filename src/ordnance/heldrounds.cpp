#include "ordnance/heldrounds.h"

#include <string>

#include "core/db/rows.h"
#include "core/shorthand.h"
#include "ordnance/countedrows.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

template <class R>
std::optional<R> firstHeld(ShipId shipID, WeaponId weaponID) {
    return rows::first<R>(db(), "WHERE ShipID = ? AND WeaponID = ? ORDER BY rowid", {shipID, weaponID});
}

template <class R>
void raiseHeld(ShipId shipID, WeaponId weaponID, int32_t n, R fresh) {
    fresh.ShipID = shipID;
    fresh.WeaponID = weaponID;
    counted::raise(firstHeld<R>(shipID, weaponID), &R::Number, n, std::move(fresh));
}

}  // namespace

std::optional<row::ShipWeapon> magazineRow(ShipId shipID, WeaponId weaponID) { return firstHeld<row::ShipWeapon>(shipID, weaponID); }
std::optional<row::ShipXO> racksRow(ShipId shipID, WeaponId weaponID) { return firstHeld<row::ShipXO>(shipID, weaponID); }

void takeRounds(row::ShipWeapon& held, int32_t n) { counted::lower(held, &row::ShipWeapon::Number, n); }
void takeRounds(row::ShipXO& held, int32_t n) { counted::lower(held, &row::ShipXO::Number, n); }

void addRounds(ShipId shipID, WeaponId weaponID, int32_t n, row::ShipWeapon fresh) {
    raiseHeld(shipID, weaponID, n, std::move(fresh));
}
void addRounds(ShipId shipID, WeaponId weaponID, int32_t n, row::ShipXO fresh) {
    raiseHeld(shipID, weaponID, n, std::move(fresh));
}

}  // namespace vt::ordnance

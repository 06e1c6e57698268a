#include "ordnance/heldrounds.h"

#include <string>

#include "core/db/rows.h"
#include "core/shorthand.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

template <class R>
std::optional<R> firstHeld(ShipId shipID, WeaponId weaponID) {
    return rows::first<R>(db(), "WHERE ShipID = ? AND WeaponID = ? ORDER BY rowid", {shipID, weaponID});
}

template <class R>
void lowerHeld(R& held, int32_t n) {
    if (n >= held.Number) {
        db().execute(std::string("DELETE FROM ") + R::kTable + " WHERE rowid = ?", {(held.*R::kKey).value()});
        held.Number = 0;
        return;
    }
    held.Number -= n;
    rows::update(db(), held, &R::Number);
}

template <class R>
void raiseHeld(ShipId shipID, WeaponId weaponID, int32_t n, R fresh) {
    if (auto held = firstHeld<R>(shipID, weaponID)) {
        held->Number += n;
        rows::update(db(), *held, &R::Number);
        return;
    }
    fresh.ShipID = shipID;
    fresh.WeaponID = weaponID;
    fresh.Number = n;
    rows::insert(db(), fresh);
}

}  // namespace

std::optional<row::ShipWeapon> magazineRow(ShipId shipID, WeaponId weaponID) { return firstHeld<row::ShipWeapon>(shipID, weaponID); }
std::optional<row::ShipXO> racksRow(ShipId shipID, WeaponId weaponID) { return firstHeld<row::ShipXO>(shipID, weaponID); }

void takeRounds(row::ShipWeapon& held, int32_t n) { lowerHeld(held, n); }
void takeRounds(row::ShipXO& held, int32_t n) { lowerHeld(held, n); }

void addRounds(ShipId shipID, WeaponId weaponID, int32_t n, row::ShipWeapon fresh) {
    raiseHeld(shipID, weaponID, n, std::move(fresh));
}
void addRounds(ShipId shipID, WeaponId weaponID, int32_t n, row::ShipXO fresh) {
    raiseHeld(shipID, weaponID, n, std::move(fresh));
}

}  // namespace vt::ordnance

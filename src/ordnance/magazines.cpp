#include "ordnance/magazines.h"
#include "ordnance/xo.h"

#include <algorithm>
#include <optional>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "ordnance/heldrounds.h"
#include "ordnance/lookups.h"
#include "row/ClassXO.h"
#include "row/Ship.h"
#include "row/ShipWeapon.h"
#include "row/ShipXO.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

[[noreturn]] void refuse(const std::string& text) { throw VtError::condition(err::InvalidArgument, kProgramSource, text); }

}  // namespace

void ExpendOrdnance(ShipId shipID, WeaponId weaponID, int32_t rounds) {
    if (rounds < 1) refuse("A volley must fire at least one round (" + std::to_string(rounds) + " given)");
    const auto spend = [&](auto row) {
        if (!row) return;
        if (rounds > row->Number)
            refuse("The ship holds only " + std::to_string(row->Number) + " rounds of " + row->OrdnanceName + ", not the " +
                   std::to_string(rounds) + " fired");
        takeRounds(*row, rounds);
    };
    const int32_t mode = GetFiringMode(weaponID);
    if (mode == kXOLaunch) {
        spend(racksRow(shipID, weaponID));
        return;
    }
    const WeaponId magazineWeapon = mode == kSprintMode ? GetFiringModeEquivalent(weaponID, kMagazineLaunch) : weaponID;
    if (magazineWeapon) spend(magazineRow(shipID, magazineWeapon));
}

void ReloadXOFromMagazine(ShipId shipID) {
    const auto ship = rows::find<row::Ship>(db(), shipID);
    if (!ship) return;
    for (const row::ClassXO& standard : rows::select<row::ClassXO>(db(), "WHERE ShipClassID = ? ORDER BY rowid", {ship->ShipClassID})) {
        auto racks = racksRow(shipID, standard.WeaponID);
        int32_t need = standard.Number - (racks ? racks->Number : 0);
        if (need <= 0) continue;
        const WeaponId magazineWeapon = FindXOMgVersion(standard.WeaponID);
        if (!magazineWeapon) continue;
        auto magazine = magazineRow(shipID, magazineWeapon);
        if (!magazine) continue;
        need = std::min(need, magazine->Number);
        takeRounds(*magazine, need);
        row::ShipXO added;
        added.XOSize = standard.XOSize;
        added.Cost = standard.Cost;
        added.OrdnanceName = standard.OrdnanceName;
        added.Defensive = standard.Defensive;
        addRounds(shipID, standard.WeaponID, need, std::move(added));
    }
}

CommandRefusal ReloadShipXO::check() const {
    if (!rows::find<row::Ship>(db(), shipID)) return std::string("The ship no longer exists");
    return std::nullopt;
}

}  // namespace vt::ordnance

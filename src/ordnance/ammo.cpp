#include "ordnance/ammo.h"

#include <algorithm>
#include <cmath>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "ordnance/heldrounds.h"
#include "ordnance/lookups.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipWeapon.h"

namespace vt::ordnance {

namespace {

using vt::shorthand::db;

std::string shipName(ShipId shipID) {
    const auto s = rows::find<row::Ship>(db(), shipID);
    return s ? s->ShipName : std::string();
}

void raise(ShipId shipID, WeaponId weaponID, int32_t n) {
    row::ShipWeapon added;
    added.MgSpace = GetWeaponInfo(weaponID, added.OrdnanceName, added.Cost, added.LauncherType);
    addRounds(shipID, weaponID, n, std::move(added));
}

}  // namespace

std::string shipNameOf(ShipId shipID) { return shipName(shipID); }

std::vector<ListEntry> raceShips(RaceId raceID) {
    std::vector<ListEntry> out;
    for (const row::Ship& s : rows::select<row::Ship>(db(), "WHERE RaceID = ? ORDER BY ShipName COLLATE NATURALSORT, ShipID", {raceID}))
        out.push_back({s.ShipName, s.ShipID.value()});
    return out;
}

std::optional<int32_t> shipMagazineCapacity(ShipId shipID) {
    const auto s = rows::find<row::Ship>(db(), shipID);
    if (!s) return std::nullopt;
    const auto c = rows::find<row::ShipClass>(db(), s->ShipClassID);
    if (!c) return std::nullopt;
    return static_cast<int32_t>(std::nearbyint(200.0 * (c->MagazineCapacity + c->MagazineCapacitySF)));
}

double GetAmmoCapacityUsed(ShipId shipID) {
    float used = 0;
    for (const row::ShipWeapon& w : rows::select<row::ShipWeapon>(db(), "WHERE ShipID = ?", {shipID}))
        used += static_cast<float>(w.MgSpace) * w.Number;
    return used;
}

std::vector<ListEntry> ammoLoadout(ShipId shipID, int32_t capacity) {
    std::vector<ListEntry> out;
    float used = 0;
    for (const row::ShipWeapon& w : rows::select<row::ShipWeapon>(db(), "WHERE ShipID = ? ORDER BY ShipWeaponID", {shipID})) {
        out.push_back({std::to_string(w.Number) + "x " + w.OrdnanceName, w.WeaponID.value()});
        used += static_cast<float>(w.MgSpace) * w.Number;
    }
    out.push_back({"Mg Space Used: " + GeneralText(used, 7) + "/" + std::to_string(capacity), 0});
    return out;
}

int32_t askedRounds(Step step, const std::string& entryText, bool hasCount) {
    const int32_t limit = step == Step::One ? 1 : step == Step::Ten ? 10 : step == Step::Hundred ? 100 : 1000;
    if (step == Step::One || !hasCount) return limit;
    const auto x = entryText.find('x');
    const double count = LeadingNumber(entryText.substr(0, x));
    return static_cast<int32_t>(std::min<double>(std::max(0.0, std::floor(count)), limit));
}

namespace {

// The free magazine space of the receiving ship and the space of one round.
struct Room {
    float free = 0, perRound = 0;
};

Room roomOn(ShipId taker, int32_t weaponID) {
    std::string name;
    double cost = 0;
    int32_t launcher = 0;
    Room r;
    r.perRound = static_cast<float>(GetWeaponInfo(WeaponId(weaponID), name, cost, launcher));
    r.free = static_cast<float>(shipMagazineCapacity(taker).value_or(0) - GetAmmoCapacityUsed(taker));
    return r;
}

}  // namespace

CommandRefusal TransferAmmo::check() const {
    if (rounds < 1) return std::string("The number of rounds to move must be at least 1");
    if (fromList == 0 && !sides.shipB) return std::nullopt;  // a removal always fits
    const ShipId giver = fromList == 0 ? sides.shipA : sides.shipB;
    const ShipId taker = fromList == 0 ? sides.shipB : sides.shipA;
    if (giver && !magazineRow(giver, weaponID)) return std::nullopt;
    const Room room = roomOn(taker, weaponID.value());
    if (room.free < room.perRound)
        return shipName(taker) + " does not have sufficient magazine capacity to take even one of this type of ordnance.";
    return std::nullopt;
}

void TransferAmmo::apply() {
    const WeaponId w = weaponID;
    if (fromList == 0 && !sides.shipB) {  // removal from ship A
        if (auto r = magazineRow(sides.shipA, w)) {
            moved = std::min(rounds.value(), r->Number);
            takeRounds(*r, moved);
            done = "Removed " + std::to_string(moved) + "x " + r->OrdnanceName + " from " + shipName(sides.shipA);
        }
        return;
    }
    const ShipId giver = fromList == 0 ? sides.shipA : sides.shipB;
    const ShipId taker = fromList == 0 ? sides.shipB : sides.shipA;
    int32_t n = rounds;
    std::optional<row::ShipWeapon> giving;
    if (giver) {
        giving = magazineRow(giver, w);
        if (!giving) return;
        n = std::min(n, giving->Number);
    }
    const Room room = roomOn(taker, w.value());
    if (room.free < room.perRound) return;
    if (room.perRound > 0 && static_cast<float>(room.perRound * n) > room.free) {
        n = static_cast<int32_t>(std::floor(room.free / room.perRound));
        note = shipName(taker) + " only has sufficient magazine capacity to take " + std::to_string(n) + " of this type of ordnance.";
    }
    raise(taker, w, n);
    if (giving) {
        // Re-read: the same ship may give and take.
        if (auto again = magazineRow(giver, w)) takeRounds(*again, n);
    }
    moved = n;
    if (n < 1) return;
    std::string name;
    double cost = 0;
    int32_t launcher = 0;
    GetWeaponInfo(w, name, cost, launcher);
    const std::string what = std::to_string(n) + "x " + (giving ? giving->OrdnanceName : name);
    done = giver ? "Moved " + what + " from " + shipName(giver) + " to " + shipName(taker)
                 : "Added " + what + " to " + shipName(taker);
}

}  // namespace vt::ordnance

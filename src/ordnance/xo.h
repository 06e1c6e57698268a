#pragma once
// The external ordnance window without the window: one ship's magazine and XO racks, and moves of
// ordnance between them. A magazine row names the magazine-launch weapon and a rack row the
// XO-launch weapon of the same ordnance and modification; every move converts one into the other.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "ordnance/ammo.h"
#include "row/ids.h"

namespace vt::ordnance {

inline const char* kNoXOLaunch = "There is no database information for an XO launch of this weapon type. Unable to transfer";
inline const char* kNoMagazineLaunch =
    "There is no database information for a magazine launch of this weapon type. Unable to transfer";

// "12x Name" per magazine row (as stored) and per rack row (ordered by text, case ignored).
std::vector<ListEntry> xoMagazineList(ShipId shipID);
std::vector<ListEntry> xoRackList(ShipId shipID);

// Intact XO racks (the design's less the damaged ones; XOG racks take no part) less the rack
// space the ship's rows take; below 0 when overfull.
double GetAvailableXOSpace(ShipId shipID);

// A double-click on `weaponID` in list `fromList` (0 the magazine, 1 the racks) asking for
// `rounds`: the receiving row is raised and the giving row lowered together, never beyond what the
// giving row holds, the free rack space (onto the racks) or the free magazine space (into the
// magazine). Refused when not even one round fits or the other launch is unknown; a cut is said
// in `note`. `moved` holds the rounds moved.
// At most a thousand rounds a move (the window's largest step); the lists are 0 and 1.
struct TransferXO {
    static constexpr const char* command = "ordnance.transferXO";
    static constexpr const char* noRace = "Please choose a ship";
    RaceAccess access;
    ShipId shipID;
    WeaponId weaponID;
    Typed<kXORoundsField, int32_t> rounds = 0;
    Typed<kXOListField, int> fromList = 0;
    int32_t moved = 0;
    std::string note{};
    std::string done{};  // what moved where; empty when nothing did
    NamedRows rows() const { return NamedRows().subject(shipID).named(weaponID); }
    auto typedNumbers() const { return typedMembers(rounds, fromList); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::ordnance

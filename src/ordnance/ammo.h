#pragma once
// The ammunition window without the window: two ships of a race side by side (or ship A alone,
// with the race's missile variants to add from), their magazine lists with the space line, and
// the moves between them within the receiving ship's magazine capacity.
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "row/ids.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt::ordnance {

struct ListEntry {
    std::string text;
    int32_t id = 0;  // ship, weapon or expendable; 0 for the space line
};

inline const char* kAddRemove = "Add/Remove (no other ship)";

// The ship's name; empty when it is missing.
std::string shipNameOf(ShipId shipID);
// The race's ships by name.
std::vector<ListEntry> raceShips(RaceId raceID);
// 200 magazine space per magazine of the ship's class (missile and fighter fund); nullopt when the
// ship or its class is missing.
std::optional<int32_t> shipMagazineCapacity(ShipId shipID);
// Magazine space the ship's rows take (single precision).
double GetAmmoCapacityUsed(ShipId shipID);
// One entry per magazine row ("20x Name", its weapon) and the line "Mg Space Used: used/capacity".
std::vector<ListEntry> ammoLoadout(ShipId shipID, int32_t capacity);

// The quantity steps of the windows: x1, x10, x100, x1000.
enum class Step { One, Ten, Hundred, Thousand };
// What a double-click asks for: 1 with x1; otherwise the count at the start of the entry (capped at
// the step), or the step itself where there is no count (the variant list).
int32_t askedRounds(Step step, const std::string& entryText, bool hasCount);

// The window's two sides; shipB 0 is the add/remove mode. The access must cover the race of each
// ship given.
struct AmmoSides {
    ShipId shipA, shipB;
    RaceAccess access;
};

// A double-click in list `fromList` (0 ship A, 1 ship B or the variant list) on `weaponID` asking
// for `rounds`: the receiving row is raised and the giving row lowered together. Nothing moves
// beyond what the giving row holds or the receiving magazine's free space (refused when not even
// one fits; `note` says when fewer fit), and a count below 1 is refused. `moved` is the rounds moved
// and `done` says what moved where ("Moved 10x Harpoon from Alpha to Beta"; empty when none did).
// The rounds a move asks for, at most a double-click's step, and the list it is asked in (0 or 1):
// those of the ammunition and the ordnance windows alike.
inline constexpr const char* kAtLeastOneRound = "The number of rounds to move must be at least 1";
inline constexpr NumberField kXORoundsField{"Rounds to move", 1, 1000, true, kAtLeastOneRound};
inline constexpr NumberField kXOListField{"List", 0, 1, true};
struct TransferAmmo {
    static constexpr const char* command = "ordnance.transferAmmo";
    RaceAccess access;
    AmmoSides sides;  // its access is the command's
    WeaponId weaponID;
    Typed<kXORoundsField, int32_t> rounds = 0;  // as an ordnance move's, a double-click's step at most
    Typed<kXOListField, int> fromList = 0;
    int32_t moved = 0;
    std::string note;
    std::string done{};
    NamedRows rows() const { return NamedRows().subject(sides.shipA).subject(sides.shipB).named(weaponID); }
    auto typedNumbers() const { return typedMembers(rounds, fromList); }
    CommandRefusal check() const;
    void apply();
};

}  // namespace vt::ordnance

#pragma once
// What a damaged ship is worth and what is left of it: the damage phrase, the repair cost, the
// rack damage and shield checks, removing a ship (destroyed or scrapped) with its fund
// settlement, shield recharge and repair, and the unit window's damage panel and its actions.
// Every command is one action; the commands that change damage need Space Master rights.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/numberbox.h"
#include "core/access.h"
#include "core/command.h"
#include "damage/repaircost.h"

namespace vt::damage {

inline const char* kNeedSMForDamage = "Only the Space Master may apply or repair damage, or destroy or scrap units";

// The ship's damage in one phrase: short " (...)" or the sentence form; "" without damage rows.
std::string AssessDamage(ShipId shipID, bool shortForm);

// Damaged XO racks (XOG racks when `xog`); 0 for a missing ship.
int32_t GetDamagedXO(ShipId shipID, bool xog);
// Adds `racks` newly damaged racks, held between 0 and the racks the design mounts.
void DamageXORacks(ShipId shipID, int32_t racks, bool xog);
// Intact shields / anti-laser armour left. A ship whose design cannot be read is reported and
// counts as having none.
bool CheckForShields(ShipId shipID);
bool CheckForALArmour(ShipId shipID);

// The unit window's damage panel: "3x Name" rows with the tech system (0 for racks).
struct PanelRow {
    std::string text;
    int32_t techID = 0;
    int32_t count = 0;
};
struct DamagePanel {
    std::vector<PanelRow> ok, damaged;
    bool shipFound = false;
    RepairFigures figures;  // stored on the ship when it was found
};
DamagePanel PopulateSystems(ShipId shipID, ShipDesignId designID);

// A removed ship counts as destroyed.
bool IsDestroyed(ShipId shipID);
// 0 when the ship was removed, 1 when nothing was done.
int32_t DestroyShip(ShipId shipID);
int32_t ScrapShip(ShipId shipID);
// The ordnance the class's magazine holds of the race's funds.
struct OrdnanceShare {
    double missile = 0, fighter = 0;
};
OrdnanceShare ordnanceShare(RaceId raceID, ShipClassId classID);

// Between battle turns: the first damaged shield row comes back by 1/Spaces systems.
void CheckShieldRecharge(ShipId shipID, int32_t battleTurn);
// "Rep All Shlds": the new control sheet, nullopt when refused.
std::optional<std::string> repairAllShields(ShipId shipID);
// "Rep. Shields": asks how many; true when the window is to show the ship again.
bool repairSomeShields(ShipId shipID, ShipDesignId designID);

// The step of a double-click: 1, 10 or 100, never more than the row's count.
int32_t stepCount(const std::string& rowText, bool x10, bool x100);
// Damage (or repair) of `n` systems of one tech system, not through the component order. The
// damage records are changed with them, so a later rebuild keeps them.
bool damageSystem(ShipId shipID, TechSystemId techID, int32_t n);
bool repairSystem(ShipId shipID, TechSystemId techID, int32_t n);
// Every listed intact system damaged.
bool damageAll(ShipId shipID, const std::vector<PanelRow>& intact);
// All damage gone, the destroyed mark cleared; the class's control sheet (nullopt when refused,
// "" when the class cannot be read).
std::optional<std::string> repairAll(ShipId shipID);
// No Auto Replenish: the ship's own setting, stored at once.
struct SetNoRep {
    static constexpr const char* command = "damage.setNoRep";
    RaceAccess access;
    ShipId shipID;
    bool on = false;
    RaceId race() const;
    CommandRefusal check() const;
    void apply();
};

// Apply Damage: `amount` as typed. The new control sheet and whether the user asked to remove a
// ship with nothing left; nullopt when refused.
struct AppliedDamage {
    std::string sheet;
    bool destroy = false;
};
inline const NumberField kDamageAmountField{"The amount of damage", -2147483648.0, 2147483647.0, true};
std::optional<AppliedDamage> applyDamage(ShipId shipID, int32_t type, const std::string& amount, bool markShields);

// The damaged ships window: a race's ships that need repair.
struct DamagedShipRow {
    ShipId shipID;
    std::string name, className, fleet, location, hull, cost;
};
inline const char* kDamagedShipsRefused = "You cannot view damaged ships of this race";
// Refused unless the access covers the race.
std::vector<DamagedShipRow> damagedShips(const RaceAccess& access, RaceId raceID);

}  // namespace vt::damage

#pragma once
// What a damaged ship is worth and what is left of it: the damage phrase, the repair cost, the
// rack damage and shield checks, removing a ship (destroyed or scrapped) with its fund
// settlement, shield recharge and repair, and the unit window's damage panel and its actions.
// The commands that change damage need Space Master rights.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/numberbox.h"
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "damage/repaircost.h"

namespace vt::damage {

inline constexpr const char* kNeedSMForDamage = "Only the Space Master may apply or repair damage, or destroy or scrap units";

// The ship's damage in one phrase: short " (...)" or the sentence form; "" without damage rows.
std::string AssessDamage(ShipId shipID, bool shortForm);

// Damaged XO racks (XOG racks when `xog`); 0 for a missing ship.
int32_t GetDamagedXO(ShipId shipID, bool xog);
// Adds `racks` newly damaged racks, held between 0 and the racks the design mounts.
void DamageXORacks(ShipId shipID, int32_t racks, bool xog);
// Intact shields / anti-laser armour left. A ship whose design cannot be read counts as having
// none, and `said` (when given) gets unreadableDesignText.
bool CheckForShields(ShipId shipID, Notices* said = nullptr);
bool CheckForALArmour(ShipId shipID, Notices* said = nullptr);
std::string unreadableDesignText(ShipId shipID);

// The unit window's damage panel: "3x Name" rows with the tech system (0 for racks).
struct PanelRow {
    std::string text;
    TechSystemId techID;  // none for racks
    int32_t count = 0;
};
struct DamagePanel {
    std::vector<PanelRow> ok, damaged;
    bool shipFound = false;
    RepairFigures figures;  // stored on the ship when it was found (its hullUnknown: kNoHullType)
};
DamagePanel PopulateSystems(ShipId shipID, ShipDesignId designID);
// The panel's undamaged rows: each tech system of the design with the count the ship has intact.
std::vector<PanelRow> intactSystems(ShipId shipID, ShipDesignId designID);

// A removed ship counts as destroyed.
bool IsDestroyed(ShipId shipID);
// The ordnance the class's magazine holds of the race's funds.
struct OrdnanceShare {
    double missile = 0, fighter = 0;
};
OrdnanceShare ordnanceShare(RaceId raceID, ShipClassId classID);

// Between battle turns: the first damaged shield row comes back by 1/Spaces systems.
void CheckShieldRecharge(ShipId shipID, int32_t battleTurn);

// The step of a double-click: 1, 10 or 100, never more than the row's count.
int32_t stepCount(const std::string& rowText, bool x10, bool x100);

// The commands below change damage or remove a ship: the referee's (kNeedSMForDamage). Each names
// the ship's race.

// Removes a ship, destroyed or scrapped (asked first: removeShipQuestion), with the ordnance fund
// settlement, a scrapping's income and history, and every row that names the ship. Refused while
// a shipyard task names it.
struct RemoveShip {
    static constexpr const char* command = "damage.removeShip";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    bool scrap = false;
    std::string told;  // out: what the scrapping booked
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check() const;
    void apply();
};
// "Are you sure you want to destroy this ship, Name?": the question names the ship (a battle may
// ask it for several in a row).
std::string removeShipQuestion(ShipId shipID, bool scrap);

// "Rep All Shlds": every shield row repaired; the new control sheet.
struct RepairAllShields {
    static constexpr const char* command = "damage.repairAllShields";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    std::string sheet;  // out
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check() const;
    void apply();
};

// "Rep. Shields": `count` shield systems repaired, the first rows first (asked by the window:
// kRepairShieldsPrompt through kRepairShieldsField). Refused beyond what the class mounts.
inline const char* kRepairShieldsPrompt = "How many shields do you wish to repair?";
inline const char* kRepairShieldsTitle = "Repair Partial Shields";
// Any count: one above what the class mounts has its own sentence, none below 1 repairs nothing.
inline constexpr NumberField kRepairShieldsField{"Number of shields", -2147483648.0, 2147483647, true};
struct RepairSomeShields {
    static constexpr const char* command = "damage.repairSomeShields";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    ShipDesignId designID;
    Typed<kRepairShieldsField, int32_t> count = 0;
    NamedRows rows() const { return NamedRows().subject(shipID).own(designID); }
    auto typedNumbers() const { return typedMembers(count); }
    CommandRefusal check() const;
    void apply();
};

// Damage (or repair) of `n` systems of one tech system, not through the component order. The
// damage records are changed with them, so a later rebuild keeps them. `n` is a double-click's
// step (1, 10 or 100) cut to the row's count; damage takes no more than the ship has intact of
// the panel's design, a repair no more than is damaged.
inline constexpr NumberField kSystemStepField{"Number of systems", 0, 100, true};
struct DamageSystem {
    static constexpr const char* command = "damage.damageSystem";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    TechSystemId techID;
    Typed<kSystemStepField, int32_t> n = 0;
    ShipDesignId designID;  // the panel's design, whose intact systems it lists
    NamedRows rows() const { return NamedRows().subject(shipID).named(techID).own(designID); }
    auto typedNumbers() const { return typedMembers(n); }
    CommandRefusal check() const;
    void apply();
};
struct RepairSystem {
    static constexpr const char* command = "damage.repairSystem";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    TechSystemId techID;
    Typed<kSystemStepField, int32_t> n = 0;
    NamedRows rows() const { return NamedRows().subject(shipID).named(techID); }
    auto typedNumbers() const { return typedMembers(n); }
    CommandRefusal check() const;
    void apply();
};
// Every system the panel lists intact (intactSystems of its design) damaged.
struct DamageAll {
    static constexpr const char* command = "damage.damageAll";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    ShipDesignId designID;
    NamedRows rows() const { return NamedRows().subject(shipID).own(designID); }
    CommandRefusal check() const;
    void apply();
};
// All damage gone, the destroyed mark cleared; the class's control sheet ("" when the class
// cannot be read, which `notice` then says).
struct RepairAll {
    static constexpr const char* command = "damage.repairAll";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    std::string sheet, notice;  // out
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check() const;
    void apply();
};

// No Auto Replenish: the ship's own setting, stored at once.
struct SetNoRep {
    static constexpr const char* command = "damage.setNoRep";
    static constexpr const char* noRace = "No Record of ship in chkNoRep_Click";
    RaceAccess access;
    ShipId shipID;
    bool on = false;
    NamedRows rows() const { return NamedRows().subject(shipID); }
    void apply();
};

// Apply Damage: `points` of damage type `type`. Out: the new control sheet, what the damage told,
// and whether nothing is left of the ship: the window then asks nothingLeftQuestion and either
// removes the ship or marks it destroyed (MarkDestroyed).
inline constexpr NumberField kDamageAmountField{"The amount of damage", -2147483648.0, 2147483647.0, true};
inline const char* kUnitDestroyedTitle = "Unit Destroyed";
// The "Type" options: 0 Standard, 1 Laser, 2 Energy Beam, 3 Primary.
inline constexpr NumberField kDamageTypeField{"The damage type", 0, 3, true};
struct ApplyDamage {
    static constexpr const char* command = "damage.applyDamage";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    Typed<kDamageTypeField, int32_t> type = 0;
    Typed<kDamageAmountField, int32_t> points = 0;
    bool markShields = false;
    std::string sheet;  // out
    Notices notices;    // out
    bool nothingLeft = false;  // out
    NamedRows rows() const { return NamedRows().subject(shipID); }
    // The amount is any 32-bit whole number, as the box takes it; the type one of the four options.
    auto typedNumbers() const { return typedMembers(type, points); }
    CommandRefusal check() const;
    void apply();
};
std::string nothingLeftQuestion(ShipId shipID);
struct MarkDestroyed {
    static constexpr const char* command = "damage.markDestroyed";
    static constexpr const char* refereeOnly = kNeedSMForDamage;
    RaceAccess access;
    ShipId shipID;
    NamedRows rows() const { return NamedRows().subject(shipID); }
    CommandRefusal check() const;
    void apply();
};

// The damaged ships window: a race's ships that need repair, the damaged hull spaces with one
// decimal and the repair cost in the ledger's form, as the unit window shows both.
struct DamagedShipRow {
    ShipId shipID;
    std::string name, className, fleet, location, hull, cost;
};
inline const char* kDamagedShipsRefused = "You cannot view damaged ships of this race";
// Refused unless the access covers the race.
std::vector<DamagedShipRow> damagedShips(const RaceAccess& access, RaceId raceID);

}  // namespace vt::damage

#pragma once
// Large fighter engagements: two forces of entries (craft type, grade, squadron size, up to four
// anti-fighter weapons), each counted as not fired, fired and destroyed, and the volley one
// entry fires at an entry of the other force.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/calcinput.h"
#include "row/ids.h"

namespace vt::combat {

constexpr int kForceEntries = 51;
constexpr int kWeaponSlots = 4;
constexpr int32_t kMostFighters = 100000;
constexpr int32_t kMostWeapons = 100;

struct FighterWeaponSlot {
    std::string weaponName;
    AntiFighterId antiFighterID;  // none: the slot is empty
    int32_t weaponCount = 0;
    int32_t toHit = 0;  // set by each attack of the entry's force
};

struct FighterForceEntry {
    std::string typeName;
    int32_t strength = 0;  // 0: the entry is free
    std::string gradeName;
    int32_t gradeMod = 0, squadronSize = 0;
    int32_t unfired = 0, fired = 0, destroyed = 0;
    std::array<FighterWeaponSlot, kWeaponSlots> weaponSlots{};
};

using FighterForce = std::array<FighterForceEntry, kForceEntries>;
using FighterForces = std::array<FighterForce, 2>;  // 0 Force A, 1 Force B

// The crew grades of the window with their modifiers, in list order.
struct FighterGrade {
    const char* name;
    int32_t mod;
};
extern const std::array<FighterGrade, 7> kFighterGrades;

// A craft type of the type list: "Ship/PDC/SS" (id 0) first, then the carried craft.
struct CraftType {
    ExpendId expendID;
    std::string code;
    int32_t sqnSize = 0;
    AntiFighterId antiFighterID;
};
std::vector<CraftType> readCraftTypes();

// An anti-fighter weapon type with its base to-hit number at each range (index = range).
struct AntiFighterType {
    AntiFighterId id;
    std::string description;
    std::vector<int32_t> toHitAt;
};
std::vector<AntiFighterType> readAntiFighterTypes();  // by DisplayOrder

struct NewWeapon {
    std::string name;
    AntiFighterId antiFighterID;
    std::string number;
};
struct NewEntry {
    std::string typeName, fighters, squadron, gradeName;
    int32_t gradeMod = 0;
    std::array<NewWeapon, kWeaponSlots> weapons;
};
// The entry's number, or -1 when all 51 entries of the force are in use (nothing is added and
// nothing said).
Checked<int> addEntry(FighterForces& forces, int force, const NewEntry& e);

struct ForceListItem {
    std::string text;
    int entry = 0;
};
struct ForceLists {
    std::vector<ForceListItem> unfired, fired, destroyed;
};
ForceLists forceLists(const FighterForces& forces, int force);

// Every entry back to full strength.
void resetAll(FighterForces& forces);
// Fired fighters ready again.
void nextTurn(FighterForces& forces);

struct AttackOrder {
    int force = 0;                        // the attacking force
    std::optional<int> attacker, target;  // entry numbers chosen in the lists
    bool attackFired = false;             // the target was chosen from the Fired list
    std::string range, squadrons;
};
struct AttackResult {
    std::string log;        // appended to the results log
    std::string rangeText;  // what the range box shows afterwards
    std::vector<std::string> messages;
};
Checked<AttackResult> attack(FighterForces& forces, const AttackOrder& order, const std::vector<AntiFighterType>& types);

}  // namespace vt::combat

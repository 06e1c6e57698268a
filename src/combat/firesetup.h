#pragma once
// "Setup Fire": one target and up to six firing ships become one volley of the weapon resolver:
// an attacking group per firer (its crew grade, crew quarters, range, intact weapons counted into
// four weapon slots, offensive external ordnance), the volley's best fire control and ECCM, and
// the target's defences (point defence shared over its datagroup's datalink, countermeasures, EM
// points, decoys). Only reads the game database.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/battlecommands.h"
#include "combat/resolver.h"
#include "combat/volley.h"

namespace vt::combat {

inline constexpr const char* kFourWeaponTypes = "More than four weapon types are being used. Please modify the AWR manually";
inline constexpr const char* kNoHBM = "HBM are not currently supported by the AWR";
inline constexpr const char* kUnknownWeapon = " on ship is a system not known in Weapons table";
inline constexpr const char* kShipNotOnMap = "ERROR: ShipID not found in FindShipCoordinates. Range will not be accurate";
inline constexpr const char* kDatagroupCombinations =
    "The defending datagroup has more than four combinations of grade, point defence type and crew quarter status. "
    "Please make manual adjustments to the defending ship as appropriate";

// One attacking group of the resolver: one firing ship.
struct AttackGroup {
    bool used = false;
    int32_t shipID = 0;
    int32_t crewGradeID = 0;  // 0: no grade chosen (a blank group shows the fourth grade)
    std::string range = "0";  // range bands as the group's box shows them
    bool noQuarters = false, transit = false, detune = false, blindSpot = false, multiple = false;
    int32_t fireControl = 0;  // the volley's best fire-control bonus
    int32_t eccm = 0;         // the volley's best ECCM
    std::array<int32_t, 4> numbers{};  // weapons fired per weapon slot
};

// One point defence row of the defender: a combination of point defence, grade and quarters.
struct DefenceRow {
    int32_t techSystemID = 0;     // 0: a blank row
    int32_t crewGradeID = 4;      // the ship's grade (a blank row shows the fourth grade)
    bool noQuarters = false;
    int32_t pointDefenceID = 0;   // 0: no type
    int32_t number = 0;
    int32_t toHit = 0;
    bool transit = false;
};

// A combination of the defender's point defence as the set-up gathers it.
struct PDCombination {
    int32_t techSystemID = 0, grade = 0, noQuarters = 0, number = 0;
};

struct DefenceSetup {
    int32_t shipID = 0;
    std::string text;     // hull abbreviation and name: follows "Target: " in the combat report
    std::string caption;  // "Defending Ship: " + text
    std::array<DefenceRow, 4> pd{};
    bool ecm = false, ecm4 = false;  // "Pre-KZR ECM", "Pre-KZR ECM4"
    int32_t emPoints = 0;
    int32_t edms = 0;
};

// A whole volley as the battle window hands it to the resolver.
struct FireSetup {
    Side attacking = kFleetOne;
    std::array<AttackGroup, 6> groups{};
    std::array<int32_t, 4> weapons{};   // WeaponID per slot, 0 for none
    std::array<bool, 4> slotUsed{};
    std::array<int32_t, 6> firingShipIDs{};
    std::string attackerText;     // "Fleet One Attacking:  DD Alpha, CA Beta"
    std::string attackerCaption;  // "Attacking Ships:  DD Alpha,  CA Beta"
    DefenceSetup defender;
};

// A ship's position on the open battle map, looked up in its own race's side; nullopt when the
// side holds no group with the ship.
using ShipPosition = std::function<std::optional<std::pair<double, double>>(RaceId raceID, ShipId shipID)>;

// What the window's controls say for a volley.
struct FireInput {
    Side attacking = kFleetOne;
    std::vector<int32_t> targets;  // the defending side's selection
    std::vector<int32_t> firers;   // the attacking side's selection
    std::string rangeText;         // "Range"
    std::array<bool, 2> transit{}, detune{};
    bool fireXO = false;
    std::array<int32_t, 2> defaultOneSpace{}, defaultTwoSpace{};  // WeaponIDs, 0 none
    ShipPosition position;  // empty while the battle map is closed
};

// The whole set-up: selection checks, rights, the datalink and jammer questions, the groups and
// the defender. nullopt when refused or declined.
std::optional<FireSetup> setupFire(const RaceAccess& access, const FireInput& in);

// The volley as the resolver's set-up: every grade group, weapon row and point defence row as its
// boxes show them (list positions for the lists), after the grid is cleared.
void fillResolver(const FireSetup& v, ResolverSetup& s, const ResolverLists& lists);
// Who fires at whom, for the resolver's application; `battleTurn` marks the firers.
VolleyTarget volleyTarget(const FireSetup& v, std::optional<int32_t> battleTurn);

// The parts, for the set-up and its tests.
// Adds firer `shipID` as group `group`, extending the attackers caption; `target` is the target's
// map position while the battle map is open.
void AddIndShipWeapons(FireSetup& v, ShipId shipID, Side attacking, int group, const FireInput& in,
                       std::optional<std::pair<double, double>> target, int32_t& bestFireControl, int32_t& bestEccm,
                       std::string& attackers);
DefenceSetup SetupDefender(ShipId shipID, bool inTransit);
// The datagroup's point defence shared with the target over a datalink.
void AddDatalinkedPD(ShipId shipID, std::array<PDCombination, 5>& pd);
// Whether the ship has crew quarters: intact note-8 systems, or intact note-7 and note-6 systems.
bool HasCrewQuarters(ShipId shipID);

}  // namespace vt::combat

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
    ShipId shipID;
    CrewGradeId crewGradeID;  // none: no grade chosen (a blank group shows the fourth grade)
    std::string range = "0";  // range bands as the group's box shows them
    bool noQuarters = false, transit = false, detune = false, blindSpot = false, multiple = false;
    int32_t fireControl = 0;  // the volley's best fire-control bonus
    int32_t eccm = 0;         // the volley's best ECCM
    std::array<int32_t, 4> numbers{};  // weapons fired per weapon slot
};

// One point defence row of the defender: a combination of point defence, grade and quarters.
struct DefenceRow {
    TechSystemId techSystemID;                // none: a blank row
    CrewGradeId crewGradeID = CrewGradeId(4);  // the ship's grade (a blank row shows the fourth grade)
    bool noQuarters = false;
    PointDefenceId pointDefenceID;            // none: no type
    int32_t number = 0;
    int32_t toHit = 0;
    bool transit = false;
};

// A combination of the defender's point defence as the set-up gathers it.
struct PDCombination {
    TechSystemId techSystemID;
    int32_t grade = 0, noQuarters = 0, number = 0;
};

struct DefenceSetup {
    ShipId shipID;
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
    std::array<ShipId, 6> firingShipIDs{};
    std::string attackerText;     // "Fleet One Attacking:  DD Alpha, CA Beta"
    std::string attackerCaption;  // "Attacking Ships:  DD Alpha,  CA Beta"
    DefenceSetup defender;
    std::vector<std::string> notes;  // what the window tells after the set-up, in order
};

// A ship's position on the open battle map, looked up in its own race's side; nullopt when the
// side holds no group with the ship.
using ShipPosition = std::function<std::optional<std::pair<double, double>>(RaceId raceID, ShipId shipID)>;

// What the window's controls say for a volley.
struct FireInput {
    Side attacking = kFleetOne;
    ShipIds targets;  // the defending side's selection
    ShipIds firers;   // the attacking side's selection
    std::string rangeText;         // "Range"
    std::array<bool, 2> transit{}, detune{};
    bool fireXO = false;
    std::array<int32_t, 2> defaultOneSpace{}, defaultTwoSpace{};  // WeaponIDs, 0 none
    ShipPosition position;  // empty while the battle map is closed
    // The defending side's access: a target of a race it does not cover is a contact, whose
    // defences (point defence, grades, ECM) the set-up would show; unset: not asked.
    std::optional<RaceAccess> targetAccess;
};
inline constexpr const char* kTargetIsContact =
    "The target is a contact of another race: its defences are the Space Master's to see. Ask the Space Master to resolve this fire";

// What comes before the set-up: the refusal (selection checks, rights), else the notes the
// window tells first (the target not on the map) and the questions it asks then (datalink,
// jammer); a No to any of them ends the fire.
struct FirePreface {
    CommandRefusal refusal;
    std::vector<std::string> notes;
    std::vector<std::string> questions;
};
FirePreface prepareFire(const RaceAccess& access, const FireInput& in);
// The whole set-up, after the preface: the groups and the defender, with the notes gathered on
// the way. nullopt when refused.
std::optional<FireSetup> setupFire(const RaceAccess& access, const FireInput& in);

// The volley as the resolver's set-up: every grade group, weapon row and point defence row as its
// boxes show them (list positions for the lists), after the grid is cleared.
void fillResolver(const FireSetup& v, ResolverSetup& s, const ResolverLists& lists);
// Who fires at whom, for the resolver's application; `battleTurn` marks the firers.
VolleyTarget volleyTarget(const FireSetup& v, std::optional<int32_t> battleTurn);

// The parts, for the set-up and its tests.
// Adds firer `shipID` as group `group`, extending the attackers caption; `target` is the target's
// map position while the battle map is open.
// Its notes go into v.notes.
void AddIndShipWeapons(FireSetup& v, ShipId shipID, Side attacking, int group, const FireInput& in,
                       std::optional<std::pair<double, double>> target, int32_t& bestFireControl, int32_t& bestEccm,
                       std::string& attackers);
DefenceSetup SetupDefender(ShipId shipID, bool inTransit, std::vector<std::string>* notes = nullptr);
// The datagroup's point defence shared with the target over a datalink; a combination that
// finds no row adds kDatagroupCombinations to `notes`.
void AddDatalinkedPD(ShipId shipID, std::array<PDCombination, 5>& pd, std::vector<std::string>* notes = nullptr);
// Whether the ship has crew quarters: intact note-8 systems, or intact note-7 and note-6 systems.
bool HasCrewQuarters(ShipId shipID);

}  // namespace vt::combat

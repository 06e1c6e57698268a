#pragma once
// The advanced weapon resolver without its window: one volley of up to four weapon types fired by
// up to six grade groups (ships of one crew grade at one range) at one defending ship. The set-up
// is the window's model (`ResolverSetup`: the texts of its boxes, the ticks of its check boxes and
// the list positions of its lists); `resolveVolley` turns it into hits, damage and the volley
// report, rolling every die through core/dice, and writes nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/calcinput.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt::combat {

constexpr int kWeaponTypes = 4;  // rows of the attack grid
constexpr int kGradeGroups = 6;  // columns of the attack grid
constexpr int kPDRows = 4;       // point defence rows of the defender

// The battle turn a command marks ships with: 0 clears the mark ("Turn Zero"); the up-down box
// has no upper limit of its own, and a million turns keep a turn plus a decoy's duration inside
// 32 bits.
inline constexpr NumberField kBattleTurnField{"Battle turn", 0, 1e6, true, nullptr,
                                          "the next turn and a decoy's expiry are counted on from it in 32 bits"};

// One entry of a resolver list: its text and item data (a WeaponID, a grade's AttackMod, a
// PointDefenceID).
struct ListEntry {
    std::string text;
    int32_t data = 0;
};

// The three kinds of lists of the window, in the order they show: weapons by DisplayOrder, crew
// grades and point defence types by key (grade G and type P stand at position G - 1 and P - 1).
struct ResolverLists {
    std::vector<ListEntry> weapons, grades, pointDefence;
    // The position of the weapon in the weapon lists; -1 when it is not there.
    int weaponPosition(int32_t weaponID) const;
};
ResolverLists readResolverLists();

// A weapon type (a row of the attack grid).
struct WeaponRow {
    int weapon = -1;         // list position in the weapon list; -1 none
    bool doNotFire = false;  // "Do Not Fire"
    std::array<std::string, kGradeGroups> numbers;  // weapons fired by each grade group, as typed
    bool operator==(const WeaponRow&) const = default;
};

// A grade group (a column of the attack grid).
struct GradeGroup {
    int grade = 3;  // list position in the grade list
    std::string range, fireControl = "0", eccm = "0";
    bool blindSpot = false, noCrewQuarters = false, transit = false, detuning = false, noMultiplex = false;
    bool operator==(const GradeGroup&) const = default;
};

// A point defence row of the defender.
struct PDRow {
    int type = -1;  // list position in the point defence list; -1 none
    std::string number;
    int grade = 3;  // list position in the grade list
    bool noCrewQuarters = false, transit = false;
    bool operator==(const PDRow&) const = default;
};

struct ResolverDefender {
    std::array<PDRow, kPDRows> pd;
    bool ecm = false, ecm4 = false;  // "Pre-KZR ECM", "Pre-KZR ECM4"
    std::string emPoints, edMissiles;
    bool operator==(const ResolverDefender&) const = default;
};

// Everything the window holds of a volley before it is fired.
struct ResolverSetup {
    std::array<WeaponRow, kWeaponTypes> weapons;
    std::array<GradeGroup, kGradeGroups> groups;
    ResolverDefender defender;
    bool noZeroRangeWarnings = false;
    bool operator==(const ResolverSetup&) const = default;
};

// The set-up of a freshly opened window: the first weapon in row 1, the fourth grade everywhere,
// the first point defence type in PD row 1, "0" in the weapon numbers of grade groups 1 to 4.
ResolverSetup freshSetup(const ResolverLists& lists);
// Reset: "0" into every weapon number (all six grade groups).
void resetWeaponNumbers(ResolverSetup& s);
// What the battle window clears before it hands a volley over: every grade group's numbers,
// range and fire control to "0", its boxes unticked and its grade to position 3; no weapon chosen.
void clearAttackGrid(ResolverSetup& s);

// The countermeasure boxes exclude one another; each call is one change by the user.
void tickECM(ResolverDefender& d, bool on);
void tickECM4(ResolverDefender& d, bool on);
void setEMPoints(ResolverDefender& d, const std::string& text);

// The slot of one weapon type in one volley.
struct VolleyWeapon {
    std::string Name;
    WeaponId WeaponID;
    bool AffectedByPD = false, AffectedByEDM = false, UnAffectedByECM = false;
    int32_t AttackMod = 0, DefenceMod = 0;
    int32_t Hits = 0;
    int32_t StaticDamage = 0, ECMMod = 0;
    std::array<int32_t, kGradeGroups> groupHits{};
    std::array<int32_t, kGradeGroups> groupDamagePerHit{};
    int32_t MaxRange = 0, DamageType = 0;
    bool FighterWeapon = false;
    int32_t weaponsFired = 0;
    int32_t MultipleShots = 0;
};

// The damage one weapon type deals with its hits: each hit's damage at all ranges, else each
// grade group's hits at that group's damage per hit.
int64_t weaponDamage(const VolleyWeapon& w);

inline constexpr const char* kVolleyNotResolved = "The volley's hits or damage are not what its weapons and shots give";
// Whether the slot of weapon type `k` is what resolving `s` with the slot's weapon could have
// given: the weapon's damage figures, each grade group's damage per hit at its range, the weapons
// fired, and no more hits in a group than its shots (none out of range). kVolleyNotResolved when not.
std::optional<std::string> slotRefusal(const ResolverSetup& s, size_t k, const VolleyWeapon& w);

// What a fired volley writes into the window and hands to the application.
struct VolleyResult {
    std::array<VolleyWeapon, kWeaponTypes> weaponSlots;
    // The result boxes of each weapon type: "On Target", "After PD", "After EDM", "Damage".
    struct Boxes {
        std::string hits, afterPD, afterEDM, damage;
    };
    std::array<Boxes, kWeaponTypes> boxes;
    int32_t volleyDamage = 0;
    std::string totalDamage;  // the "Total Damage" box
    std::string report;       // the volley report (CR LF lines)
    // The grade group ranges the checks accepted.
    std::array<int32_t, kGradeGroups> ranges{};
};

// The most shots one grade group may roll with one weapon type.
constexpr int64_t kMaxShotsPerGroup = 100000;

// The checks of Fire in their order: ranges of the six columns, the EDM count, then for each
// weapon type that fires the grade and the shots of each grade group that fires it. A refusal
// names its message and the figure whose box takes the focus.
std::optional<Refusal> checkVolley(const ResolverSetup& s, const ResolverLists& lists);
// Whether Fire asks "All ranges are set to zero. Is this correct?" before it resolves.
bool asksZeroRanges(const ResolverSetup& s);
inline const char* kAllRangesZero = "All ranges are set to zero. Is this correct?";

// Resolves a checked volley: to-hit, shots and hits, point defence, EDMs and damage. `pdMod` is
// the game's rule "Point Defence -1 to hit".
VolleyResult resolveVolley(const ResolverSetup& s, const ResolverLists& lists, bool pdMod);

// The window's caption under the game's point defence rule.
std::string resolverCaption(bool pdMod);

}  // namespace vt::combat

#pragma once
// The battle window without the window: two sides, each a race's fleet (or the ships the battle
// map hands over), their grid rows, the ordered ship selections, and every command the window
// runs on the selected ships. Each command takes the access of the side it acts for and requires
// the race of every ship it acts on (the Space Master's access covers them all).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/calcinput.h"
#include "combat/massmines.h"
#include "combat/resolver.h"
#include "core/access.h"
#include "core/command.h"
#include "core/typednumber.h"
#include "core/owners.h"
#include "core/numberbox.h"
#include "damage/repaircost.h"
#include "tactical/battlemap.h"

namespace vt::combat {

// ---- Texts ---------------------------------------------------------------------------------------

inline constexpr const char* kSelectAttacker = "Please select at least one attacking ship";
inline constexpr const char* kSixShips =
    "No more than six ships may be selected as attacking units (and even then only if they have command datalink)";
inline constexpr const char* kOneTarget = "Only one ship may be selected as a target";
inline constexpr const char* kNoDatalinkFire =
    "One or more ships do not have datalink. Do you wish to continue with the selected firing units?";
inline constexpr const char* kNoDatalinkActivate =
    "One or more ships do not have datalink. Do you wish to continue with the attempted activation?";
inline constexpr const char* kJammer =
    "The defending ship is equipped with Jammer ECM and the attacking units are within the jammer's range. Do you "
    "wish to continue with the selected firing units?";
inline constexpr const char* kNotYourShips = "Only the Space Master or the owner of these ships may act on them";
inline constexpr const char* kNoEDMs = "This ship has no available EDMs";
inline constexpr const char* kThreeEDMs =
    "Three EDMs have already been deployed. The newly launched EDM will make no difference to the ship's defences";
inline constexpr const char* kEDMProtectLauncher =
    "Will this EDM protect the launching ship? (Press No to select a different target ship";
inline constexpr const char* kClearLog = "Are you sure you want to clear the combat log?";

// ---- Sides ---------------------------------------------------------------------------------------

enum Side : int { kFleetOne = 0, kFleetTwo = 1 };
inline Side otherSide(Side s) { return s == kFleetOne ? kFleetTwo : kFleetOne; }
// "1" or "2" as the messages name a side.
inline std::string sideNumber(Side s) { return s == kFleetOne ? "1" : "2"; }

// The ships of a grid, a selection or a command, by id.
using ShipIds = std::vector<ShipId>;

// Raises the refusal kNotYourShips unless the access covers the race of every listed ship
// (missing ones aside).
void requireShips(const RaceAccess& access, const ShipIds& shipIDs);
// A command's refusal of its ships: kBattleShipGone for a ship no longer there (a window's list may be
// older than the battle), kNotYourShips for one the access does not cover, or none.
inline constexpr const char* kBattleShipGone = "A ship chosen is no longer there: show the battle again and choose once more";
inline constexpr const char* kBattleFleetGone = "This fleet is no longer in the game: show the battle again";
CommandRefusal shipsRefusal(const RaceAccess& access, const ShipIds& shipIDs);
// The race of the first listed ship that is there (none without one): the race a command on the
// ships acts for.
RaceId raceOfShips(const ShipIds& shipIDs);

struct Entry {
    int32_t id = 0;
    std::string text;
};
// The current game's races by title, a race's fleets by name (subfleets included); with `in`, the
// battle's system, only the race's fleets there.
std::vector<Entry> battleRaceList();
std::vector<Entry> battleFleetList(const RaceAccess& access, RaceId raceID, SystemId in = {});
// The system a fleet is in (none for a fleet gone). Side one's fleet sets the battle's system:
// side two is offered only fleets there.
SystemId fleetSystem(FleetId fleetID);
// Ships fight in one system: the refusal of a volley whose firer is in another system than its
// target names the two ships and their systems, each as the ship's race knows it (by its number
// when the race has no name for it). None when every firer is with the target (or a ship's
// fleet is in no system).
CommandRefusal twoSystemsRefusal(const ShipIds& firers, ShipId target);

// The two sides as the last "Close" left them (App row); zeros without the row.
struct RememberedSides {
    int32_t race1 = 0, fleet1 = 0, race2 = 0, fleet2 = 0;
};
RememberedSides readRememberedSides();
void rememberSides(const RememberedSides& s);
// The size layout (BMResolution) and storing it.
int32_t readWindowSize();
void storeWindowSize(int32_t size);

// ---- Grid rows -----------------------------------------------------------------------------------

// Width of a text in twips in the window's font.
using TextWidth = std::function<int(const std::string&)>;

struct BattleShipRow {
    ShipId shipID;
    std::string dg, className, shipName, grade, sheet, fired, magazine, xo, edm;
    int lines = 1;  // the row's height in rows
};
// "  (EDM)", "  (EDMx2)", "  (EDMx3)" or "".
std::string edmMarker(int32_t edm1, int32_t edm2, int32_t edm3);
// The control sheet cell: "Destroyed", or the sheet with its marker, cut after every 95th
// character into at most four lines when wider than 8500 twips. `lines` is set.
std::string sheetCell(bool destroyed, const std::string& sheet, const std::string& marker, const TextWidth& width,
                      int& lines);
// Ships a grid leaves out for want of a crew grade in the grade table (a ship on shakedown sits
// below it), and how many of them are on shakedown.
struct LeftOut {
    int32_t ships = 0, onShakedown = 0;
};
// The ships of one fleet (not its subfleets) in the grid's order: datagroup, larger hulls,
// higher class ids, names. A ship whose class or crew grade is missing is not listed (counted in
// `leftOut`).
std::vector<BattleShipRow> fleetRows(const RaceAccess& access, FleetId fleetID, const TextWidth& width,
                                     LeftOut* leftOut = nullptr);
// The listed ships in the order given (the battle map's hand-over); missing ships are left out.
// A ship of a race the access does not cover shows only what `seen` (the viewer's contacts on the
// map) tells of it: contactRows.
std::vector<BattleShipRow> shipRows(const RaceAccess& access, const ShipIds& shipIDs, const std::vector<tactical::SeenShip>& seen,
                                    const TextWidth& width, LeftOut* leftOut = nullptr);
// Another race's ships as the viewer's contacts show them: nothing of a group not detected; one
// row for a group seen as a drive field alone; a row a ship once the count is known, with its
// drive field and then its class where detected. Never a name, a grade, a sheet or a magazine.
std::vector<BattleShipRow> contactRows(const std::vector<tactical::SeenShip>& seen);
inline constexpr const char* kContactUnknown = "Drive field contact, number of units unknown";
inline constexpr const char* kTypeUnknown = "Drive field, type of unit unknown";
// The note of a side's left-out ships ("" when none): how many and why.
std::string leftOutNote(Side side, const LeftOut& leftOut);

// ---- Selection -----------------------------------------------------------------------------------

// The ships selected in one grid, in the order of selection, by ship id.
class ShipSelection {
public:
    const ShipIds& ids() const { return ids_; }
    bool empty() const { return ids_.empty(); }
    bool contains(ShipId shipID) const;
    // A click on the row of `shipID`; `order` is the grid's ships top to bottom. Ctrl toggles the
    // ship; Alt selects from the anchor to it; a plain click selects it alone and anchors there.
    void click(ShipId shipID, const ShipIds& order, bool ctrl, bool alt);
    void clear() { ids_.clear(); }
    // Ships no longer in the grid leave the selection.
    void keepOnly(const ShipIds& order);

private:
    ShipIds ids_;
    ShipId anchor_;
};

// What the window says when a command needs one selected ship and none is: "Please select a ship
// from Fleet N <purpose>" ("to launch an EDM", "for ammo management").
std::string selectShipText(Side side, const std::string& purpose);
// The minefield's: nothing selected to be attacked by mines.
std::string selectMineTargetsText(Side side);

// ---- Fired status and activation -----------------------------------------------------------------

// The refusal of a command on the attacking selection: none selected, or more than six.
CommandRefusal attackersRefusal(const ShipIds& shipIDs);

// "Fired": the ships marked with the battle turn and made active.
struct SetFired {
    static constexpr const char* command = "combat.setFired";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    ShipIds ships;
    Typed<kBattleTurnField, int32_t> turn = 0;
    NamedRows rows() const { return NamedRows().subject(ships); }
    auto typedNumbers() const { return typedMembers(turn); }
    CommandRefusal check() const;
    void apply();
};

// The ships of a "Fire Ammo" that are asked for their shots: those with a current magazine row.
struct ShotsAsked {
    ShipId ship;
    std::string question;  // "Please enter the number of shots fired by <name>"
};
std::vector<ShotsAsked> shotsAsked(const ShipIds& shipIDs);
// The field of the shots box: rounded, a half to the even number; a negative count puts rounds back.
inline constexpr NumberField kShotsField{"Shots fired", -2147483648.0, 2147483647.0, false};
// The refusal of shots that would leave a magazine row more rounds than its 32-bit count holds.
inline constexpr const char* kMagazineOverfull = "That many rounds put back would overfill the magazine";

// "Fire Ammo": as "Fired", and each ship's answered shots taken off its current magazine row (the
// row goes when nothing is left). The window asks every answer before it runs.
struct SetFiredWithAmmo {
    static constexpr const char* command = "combat.setFiredWithAmmo";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    ShipIds ships;
    Typed<kBattleTurnField, int32_t> turn = 0;
    struct Shots {
        ShipId ship;
        Typed<kShotsField> shots = 0;  // as typed: apply rounds it
        auto typedNumbers() const { return typedMembers(shots); }
    };
    std::vector<Shots> shots;  // per ship asked; a ship not listed spends none
    NamedRows rows() const;
    auto typedNumbers() const { return typedMembers(turn, each(shots)); }
    CommandRefusal check() const;
    void apply();
};

// The fleet-wide menu entries: the fleet's own ships only, their fired turn or their activation.
struct SetFleetFired {
    static constexpr const char* command = "combat.setFleetFired";
    static inline const char* const noRace = kBattleFleetGone;
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    FleetId fleetID;
    Typed<kBattleTurnField, int32_t> turn = 0;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    auto typedNumbers() const { return typedMembers(turn); }
    CommandRefusal check() const;
    void apply();
};
struct SetFleetActive {
    static constexpr const char* command = "combat.setFleetActive";
    static inline const char* const noRace = kBattleFleetGone;
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    FleetId fleetID;
    bool active = true;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    CommandRefusal check() const;
    void apply();
};
// The firers of a volley, marked after the resolver has fired (missing ships passed over).
void markFired(const ShipIds& shipIDs, int32_t turn);

// "Activate": one d10 against each ship's turn + 2 + grade modifier + base modifier; " activated"
// lines go to the combat log and the ships' race's. Asked first when the ships lack a common datalink
// (kNoDatalinkActivate, see CheckForDatalink). `summary` is the box the window shows after,
// titled kActivationTitle.
inline constexpr const char* kActivationTitle = "Activation Roll";
struct Activate {
    static constexpr const char* command = "combat.activate";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    ShipIds ships;
    Typed<kBattleTurnField, int32_t> turn = 0;
    std::string summary;  // out
    NamedRows rows() const { return NamedRows().subject(ships); }
    auto typedNumbers() const { return typedMembers(turn); }
    CommandRefusal check() const;
    void apply(RaceId race);
};
// Every ship has an intact datalink of one set (an empty list has none).
bool CheckForDatalink(const ShipIds& shipIDs);
bool CheckForJammer(ShipId shipID);

// ---- Ammunition ----------------------------------------------------------------------------------

// The default-missile lists: one-space (size 1) or two-space missiles by DisplayOrder.
std::vector<Entry> missileTypes(int32_t size);
// The weapon the ship's launchers of the type fire and the rounds aboard (`rounds` untouched when
// the ship has no row of the type); 0 without a row.
int32_t GetShipMissile(ShipId shipID, int32_t launcherType, int32_t& rounds);
// The ammunition frame of one ship: entries per launcher type and which is chosen (-1 none).
struct AmmoChoices {
    bool hasMagazine = false;
    std::vector<Entry> one, two;
    int chosenOne = -1, chosenTwo = -1;
};
// Nothing for a ship of a race the access does not cover: its magazine is its race's to see.
AmmoChoices ammoChoices(const RaceAccess& access, ShipId shipID);
// A choice in the frame: `weaponID` becomes the ship's current row of the launcher type (a sprint-
// mode entry makes its plain row current in sprint mode). With `wholeClass` every ship of the
// ship's class in its fleet takes it.
// Launcher type 1 fires one-space missiles, 2 two-space ones.
inline constexpr NumberField kLauncherTypeField{"Launcher type", 1, 2, true};
struct ChooseAmmo {
    static constexpr const char* command = "combat.chooseAmmo";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    ShipId shipID;
    Typed<kLauncherTypeField, int32_t> launcherType = 1;
    WeaponId weaponID;
    bool wholeClass = false;
    NamedRows rows() const { return NamedRows().subject(shipID).named(weaponID); }
    auto typedNumbers() const { return typedMembers(launcherType); }
    CommandRefusal check() const;
    void apply();
};

// ---- EDM launches --------------------------------------------------------------------------------

// The turns the EDM a ship would launch now lasts (rack first, then magazine); 0 when it has none.
// Above one turn the window asks kEDMProtectLauncher, and on No picks the protected ship.
int32_t edmDuration(ShipId shipID);

// The ship launches one EDM (rack first, then magazine) to protect `protectedShip` (itself when
// none). The expiry turn is `turn` - 1 + the duration. `note` is what the window shows after:
// kNoEDMs (a rack EDM without a duration is spent for nothing), kThreeEDMs, or "".
struct LaunchEDM {
    static constexpr const char* command = "combat.launchEDM";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    ShipId shipID;
    ShipId protectedShip;
    Typed<kBattleTurnField, int32_t> turn = 0;
    std::string note;  // out
    bool launched = false;  // out
    NamedRows rows() const { return NamedRows().subject(shipID).own(protectedShip); }
    auto typedNumbers() const { return typedMembers(turn); }
    CommandRefusal check() const;
    void apply();
};
// The picker's list: the fleet's ships by name.
std::vector<Entry> pickerShips(FleetId fleetID);

// ---- Damage from outside ---------------------------------------------------------------------------

// "Sim Transit": pairs (an odd tail of three) roll a d10, 1-3 destroys the group. Destroyed and
// missing ships take no part. `report` is shown after, titled kSimTransitTitle.
inline constexpr const char* kSimTransitTitle = "Sim Transit Losses";
struct SimTransit {
    static constexpr const char* command = "combat.simTransit";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    ShipIds ships;
    std::string report;  // out
    NamedRows rows() const { return NamedRows().subject(ships); }
    CommandRefusal check() const;
    void apply();
};
// "Burnout": each live ship rolls a d10, 1-2 burns out 50 points of engines. `report` (shown
// after, titled kBurnoutTitle, unless empty) names the affected ships.
inline constexpr const char* kBurnoutTitle = "Affected Ships";
struct Burnout {
    static constexpr const char* command = "combat.burnout";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    ShipIds ships;
    Side side = kFleetOne;
    std::string report;       // out
    damage::Notices notices;  // out: what the damage told
    NamedRows rows() const { return NamedRows().subject(ships); }
    CommandRefusal check() const;
    void apply();
};

// The IDEW types (Weapons marked IDEW).
std::vector<Entry> idewTypes();
inline constexpr const char* kIDEWZeroRange = "Range is set to zero. Is this correct?";
// The IDEW fire at the selected ships, with the boxes' range and number as typed (read with
// LeadingNumber). At range 0 the window asks kIDEWZeroRange first. `focus` names the box that
// takes the focus on a refusal; `report` is the damage report shown after.
// The range band as typed, rounded by the command (a band from 0 to 31, or 41), and the number of
// IDEW, rounded: any the ships' 32-bit share of them holds (a share below none fires nothing).
inline constexpr NumberField kIDEWRangeField{"Firing Range of IDEW", 0, 41, false, nullptr, nullptr,
                                         "Invalid Range entered. Use range 31 for 31-40 and 41 for 41-60."};
inline constexpr NumberField kIDEWNumberField{"Number of IDEW", -2147483648.0, 2147483647.0, false};
struct FireIDEW {
    static constexpr const char* command = "combat.fireIDEW";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;
    WeaponId weaponID;
    std::string idewName;
    Typed<kIDEWRangeField> range = 0;
    Typed<kIDEWNumberField> number = 0;
    ShipIds ships;
    Side side = kFleetOne;
    bool inTransit = false;
    mutable Field focus = Field::None;  // out, with the refusal
    std::string report;                 // out
    damage::Notices notices;            // out: what the damage told
    bool zeroRange() const;
    NamedRows rows() const { return NamedRows().subject(ships).named(weaponID); }
    auto typedNumbers() const { return typedMembers(range, number); }
    // The box a refusal of its values points to (check() names its own).
    Field valueFocus() const;
    CommandRefusal check() const;
    void apply();
};

// The minefield's targets: the live selected ships with their hull spaces and usable systems.
std::vector<MineTargetShip> mineTargets(const ShipIds& shipIDs);
// Systems of the ship usable against mines and intact.
int32_t usableVsMines(ShipId shipID);

// ---- Next turn and the combat log ----------------------------------------------------------------

// Frees the EDM slots of turn `turn` and recharges shields on the ships of both sides (those the
// grids show); `next` is the next turn. The battle turn is the battle's: the side that presses it
// moves the other side's ships on too, though a player sees them as contacts only. So the other
// side's ships need no right of their own, only to be in the battle: each in a system where a ship
// of the acting side is (the referee's access covers any). Of them the turn changes their decoy
// slots of that turn and their recharged shields, nothing else.
inline constexpr const char* kNotInThisBattle =
    "A ship of the other side is not in a system with this side's ships: show the battle again";
struct NextTurn {
    static constexpr const char* command = "combat.nextTurn";
    static constexpr const char* notCovered = kNotYourShips;
    RaceAccess access;  // the acting side's
    ShipIds ships, otherShips;
    Typed<kBattleTurnField, int32_t> turn = 0;
    int32_t next = 0;  // out
    NamedRows rows() const { return NamedRows().subject(ships).named(otherShips); }
    auto typedNumbers() const { return typedMembers(turn); }
    CommandRefusal check() const;
    void apply();
};
// The combat log `access` reads: for the referee the game's whole log, for a player his race's
// own (the volleys its ships fired or took, the headings of its battles), for no access none.
std::string combatLog(const RaceAccess& access);
// A race's own log: its player writes it (a turn's heading, a clearing, what he typed), before he
// has chosen a side too, and the referee any race's; no player another race's.
struct WriteCombatLog {
    static constexpr const char* command = "combat.writeCombatLog";
    RaceAccess access;
    RaceId raceID;  // whose log
    std::string text;
    bool append = true;  // else the log becomes `text`
    NamedRows rows() const { return NamedRows().subject(raceID); }
    void apply();
};
// The game's log, the referee's alone. An appended turn's heading goes to the logs of the races
// in the battle too (`races`); a clearing or what he typed is of his log alone.
struct WriteGameCombatLog {
    static constexpr const char* command = "combat.writeGameCombatLog";
    RaceAccess access;
    std::string text;
    bool append = true;  // else the log becomes `text`
    std::vector<RaceId> races;
    NamedRows rows() const { return NamedRows().named(races); }
    void apply();
};
// "Turn 3" and two line breaks.
std::string turnHeading(int32_t turn);

}  // namespace vt::combat

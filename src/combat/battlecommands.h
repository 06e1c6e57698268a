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
#include "core/access.h"

namespace vt::combat {

// ---- Texts ---------------------------------------------------------------------------------------

inline constexpr const char* kBattleIncorrectPassword = "Incorrect Password";
inline constexpr const char* kSelectAttacker = "Please select at least one attacking ship";
inline constexpr const char* kSixShips =
    "No more than six ships may be selected as attacking units (and even then only if they have command datalink)";
inline constexpr const char* kOneTarget = "Only one ship may be selected as a target";
inline constexpr const char* kNoDatalinkFire =
    "One or more ships does not have datalink. Do you wish to continue with the selected firing units?";
inline constexpr const char* kNoDatalinkActivate =
    "One or more ships does not have datalink. Do you wish to continue with the attempted activation?";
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

// Raises the refusal kNotYourShips unless the access covers the race of every listed ship
// (missing ones aside).
void requireShips(const RaceAccess& access, const std::vector<int32_t>& shipIDs);

struct Entry {
    int32_t id = 0;
    std::string text;
};
// The current game's races by title, a race's fleets by name (subfleets included).
std::vector<Entry> battleRaceList();
std::vector<Entry> battleFleetList(const RaceAccess& access, RaceId raceID);
// Opening a race's side gives the side its access: the default race and the Space Master at once,
// another race after its password. Refused: "Incorrect Password" and an access that covers nothing.
RaceAccess openSideRace(RaceId raceID);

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
    int32_t shipID = 0;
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
std::vector<BattleShipRow> shipRows(const std::vector<int32_t>& shipIDs, const TextWidth& width, LeftOut* leftOut = nullptr);
// The note of a side's left-out ships ("" when none): how many and why.
std::string leftOutNote(Side side, const LeftOut& leftOut);

// ---- Selection -----------------------------------------------------------------------------------

// The ships selected in one grid, in the order of selection, by ship id.
class ShipSelection {
public:
    const std::vector<int32_t>& ids() const { return ids_; }
    bool empty() const { return ids_.empty(); }
    bool contains(int32_t shipID) const;
    // A click on the row of `shipID`; `order` is the grid's ships top to bottom. Ctrl toggles the
    // ship; Alt selects from the anchor to it; a plain click selects it alone and anchors there.
    void click(int32_t shipID, const std::vector<int32_t>& order, bool ctrl, bool alt);
    void clear() { ids_.clear(); }
    // Ships no longer in the grid leave the selection.
    void keepOnly(const std::vector<int32_t>& order);

private:
    std::vector<int32_t> ids_;
    int32_t anchor_ = 0;
};

// The first ship of a selection, or 0 after "Please select a ship from Fleet N <purpose>"
// ("to launch an EDM", "for ammo management").
int32_t firstSelected(const std::vector<int32_t>& shipIDs, Side side, const std::string& purpose);
// The minefield's selection check: false after its message when nothing is selected.
bool mineTargetsChosen(const std::vector<int32_t>& shipIDs, Side side);

// ---- Fired status and activation -----------------------------------------------------------------

// "Fired": the ships marked with the battle turn and made active. Refusals said; false then.
bool setFired(const RaceAccess& access, const std::vector<int32_t>& shipIDs, int32_t turn);
// "Fire Ammo": as "Fired", and each ship with a current magazine row is asked for its shots
// (a whole number from 0), taken off that row (the row goes when nothing is left). Every answer
// is asked before anything is written.
bool setFiredWithAmmo(const RaceAccess& access, const std::vector<int32_t>& shipIDs, int32_t turn);
// The fleet-wide menu entries: the fleet's own ships only.
bool setFleetFired(const RaceAccess& access, FleetId fleetID, int32_t turn);
bool setFleetActive(const RaceAccess& access, FleetId fleetID, bool active);
// The firers of a volley, marked after the resolver has fired (missing ships passed over).
void markFired(const std::vector<int32_t>& shipIDs, int32_t turn);

// "Activate": one d10 against each ship's turn + 2 + grade modifier + base modifier. The summary
// box is shown and " activated" lines go to the combat log. False when refused or declined.
bool activate(const RaceAccess& access, const std::vector<int32_t>& shipIDs, int32_t turn);
// Every ship has an intact datalink of one set (an empty list has none).
bool CheckForDatalink(const std::vector<int32_t>& shipIDs);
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
AmmoChoices ammoChoices(ShipId shipID);
// A choice in the frame: `weaponID` becomes the ship's current row of the launcher type (a sprint-
// mode entry makes its plain row current in sprint mode). With `wholeClass` every ship of the
// ship's class in its fleet takes it.
bool chooseAmmo(const RaceAccess& access, ShipId shipID, int32_t launcherType, int32_t weaponID, bool wholeClass);

// ---- EDM launches --------------------------------------------------------------------------------

// The defending ship launches one EDM (rack first, then magazine). `pick` is the ship picker over
// the fleet (0 when cancelled). The expiry turn is `turn` - 1 + the duration. False when nothing
// was launched.
bool launchEDM(const RaceAccess& access, ShipId shipID, FleetId fleetID, int32_t turn,
               const std::function<int32_t(FleetId fleetID)>& pick);
// The picker's list: the fleet's ships by name.
std::vector<Entry> pickerShips(FleetId fleetID);

// ---- Damage from outside ---------------------------------------------------------------------------

// "Sim Transit": pairs (an odd tail of three) roll a d10, 1-3 destroys the group. Destroyed and
// missing ships take no part. Shows "Sim Transit Losses".
bool simTransit(const RaceAccess& access, const std::vector<int32_t>& shipIDs);
// "Burnout": each live ship rolls a d10, 1-2 burns out 50 points of engines. Shows "Affected Ships".
bool burnout(const RaceAccess& access, const std::vector<int32_t>& shipIDs, Side side);

// The IDEW types (Weapons marked IDEW).
std::vector<Entry> idewTypes();
// The IDEW fire at the selected ships. `focus` names the figure whose box takes the focus on a refusal.
// The report on success (nullopt when refused or declined).
std::optional<std::string> fireIDEW(const RaceAccess& access, int32_t weaponID, const std::string& idewName,
                                    const std::string& rangeText, const std::string& numberText,
                                    const std::vector<int32_t>& shipIDs, Side side, bool inTransit, Field& focus);

// The minefield's targets: the live selected ships with their hull spaces and usable systems.
std::vector<MineTargetShip> mineTargets(const std::vector<int32_t>& shipIDs);
// Systems of the ship usable against mines and intact.
int32_t usableVsMines(ShipId shipID);

// ---- Next turn and the combat log ----------------------------------------------------------------

// Frees the EDM slots of turn `turn` and recharges shields on the ships of both sides (those the
// grids show); the next turn.
int32_t nextTurn(int32_t turn, const std::vector<int32_t>& shipIDs);
// The current game's combat log, and appending to it (written at once).
std::string combatLog();
void appendCombatLog(const std::string& text);
void replaceCombatLog(const std::string& text);
// "Turn 3" and two line breaks.
std::string turnHeading(int32_t turn);

}  // namespace vt::combat

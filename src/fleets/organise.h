#pragma once
// The fleet window's commands on fleets and ships. Each is one action: it asks what it must ask
// before writing, writes in one transaction and reports refusals with the program's messages.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/db/variant.h"
#include "fleets/fleetdata.h"

namespace vt::fleets {

inline const char* kEnterUniqueName = "Please enter a unique fleet name";
inline const int kMaxFleetName = 50;

// Save Fleet: what the window's boxes hold.
struct FleetEdits {
    FleetId FleetID;
    RaceId RaceID;
    std::string FleetName;
    FleetId HigherFleetID;
    long HigherCommandID = 0;
    SystemId SystemID;
    std::string importanceText = "0";  // txtImp
    bool visible = false;
    std::string History, Orders;
    int readinessIndex = -1;     // chosen entry of cboReadiness; -1 typed over
    std::string obMaintText;     // txtOBMaint
    std::optional<row::Fleet> shown;  // the fleet as the window read it (History as shown)
};
struct SaveResult {
    bool saved = false;
    std::string name;  // the name stored (cut to 50)
    double OBMaint = 0;  // the onboard maintenance and location now stored: what a later save
    SystemId SystemID;   // measures its changes against, whether or not the list shows the fleet
    bool changedElsewhere = false;  // refused: the window is to show the fleet as stored now
};
// Checks the name (empty or placeholder refused; longer than 50 cut after the message), refuses
// a typed-over readiness, writes the row, moves the map groups (or makes the main one), books an onboard
// maintenance change against `loadedOBMaint` in the month's ledger and adds the manual move line
// when the location differs from `loadedSystemID`. Only what the user changed from `e.shown` (or,
// without it, the stored row with those two loaded values) is written; when another copy changed
// one of those columns meanwhile, nothing is.
SaveResult saveFleet(const FleetEdits& e, double loadedOBMaint, SystemId loadedSystemID);

// The fleet's main map group, made at the system when it has none.
void createMainGroup(FleetId fleetID, SystemId systemID, const std::string& name);
MapGroupId mainGroupID(FleetId fleetID);
// Every map group of the fleet to `systemID`: its ships sail in them, so wherever the fleet goes
// (a move, a survey step, a changed location) its groups go too.
void moveMapGroupsWithFleet(FleetId fleetID, SystemId systemID);

// New Fleet: an empty fleet at the system; its id (0 when refused).
FleetId newFleet(const RaceAccess& access, RaceId raceID, SystemId systemID);

// Copy Fleet: Space Master rights (or the password) checked as it acts, then asks about small
// craft and the name and builds the copy; its id (0 when refused or the source is gone).
inline const char* kNeedSMForFleetCopy = "Only the Space Master may copy fleets and their ships";
FleetId copyFleet(FleetId sourceFleetID);

// Delete Fleet after the question (the longer one when `shipsListed`). Removes the fleet, its
// ships and every row that depends on them; subordinate fleets and commanders are kept, unlinked.
bool deleteFleet(FleetId fleetID, bool shipsListed);

// Removes every small craft of type `expendID` from the fleet's ships (0: nothing).
void deleteAllSC(FleetId fleetID, ExpendId expendID);

// Moves the ships (of the race) to `toFleetID` (a fleet of the same race), out of their datagroups,
// into its main group.
void transferShips(const RaceAccess& access, RaceId raceID, const std::vector<ShipId>& shipIDs, FleetId toFleetID);

// Combine: moves the fleet's ships and datagroups into the target and deletes the emptied fleet
// unless it has shipyard tasks. A fleet combined with itself or with none is refused. True when
// anything was moved.
bool combineFleets(FleetId fleetID, FleetId targetFleetID);

// Destroy Ships after the question; each refused ship is named. Returns the ships removed.
std::vector<ShipId> destroyShips(const RaceAccess& access, RaceId raceID, const std::vector<ShipId>& shipIDs);

// Govt Pool after the question: each ship (of the race, without yard task, whose class has spare
// holds or quarters) leaves the game into the race's government pool, adding its class's spare
// holds and quarters to the month's ledger and a line to the race's history. Returns the ships
// transferred. The race's CFN income is recomputed by the economy when it exists.
std::vector<ShipId> govtPool(const RaceAccess& access, RaceId raceID, const std::vector<ShipId>& shipIDs);

// Destroy Fleet: the fleet (of the race) and its ships are lost as in battle. Refused while a ship
// of it has a shipyard task; asks first. Each ship takes its share of its race's missile and fighter
// funds (at the loadouts from before the command), the ledger's old fund balances follow from turn
// 1 on, the loadouts are worked out again, subordinate fleets and commanders are set free, and the
// fleet, its ships and what depends on them are removed. True when the fleet went.
bool destroyFleet(const RaceAccess& access, RaceId raceID, FleetId fleetID);

// A race's magazine costs (ships in fleets that are not mothballed) and the loadouts its funds
// pay for, stored in its Race row. `stored` is false when the race has no row.
struct LoadoutCosts {
    bool stored = false;
    float missileCost = 0, fighterCost = 0;
    double missileLoadout = 0, fighterLoadout = 0;
    double missileFund = 0, fighterFund = 0;
};
// Works out the race's missile and fighter loadouts again from its funds and the full magazine
// value of its ships in fleets above mothballed readiness.
LoadoutCosts UpdateLoadoutCosts(RaceId raceID);

// The race's CFN income from its freight pools and the holds and quarters its freight tasks of the
// current game use, stored in its ledger row (nothing without one).
void CalculateCFNIncome(RaceId raceID);

// The select buttons' test of each listed ship: kind 0 "damaged" (its current control sheet is not
// its class's), 1 due for refit (a refit class and no yard task), 2 in a shipyard (its first yard
// task repairs, assembles, refits or reactivates). Ships without a class row are left out for
// kinds 0 and 1, so the list keeps their selection.
std::map<ShipId, bool> selectTest(int kind, const std::vector<ShipId>& shipIDs);

// Set All SC: every ship of the fleet gets its class's standard small craft (and no other).
void setAllSC(FleetId fleetID);

// Save Changes of the drill list: at most ten ticked ships drill. Returns the entries as stored
// (ticks past the tenth cleared).
std::vector<ShipLine> saveDrills(const RaceAccess& access, RaceId raceID, FleetId fleetID, std::vector<ShipLine> entries);

// Record Battle for the fleet's own ships (prefabricated ones excepted): the battle in each
// ship's details, one roll per ship for a crew grade rise at the difficulty's chance (grade 7 at
// most), advance kind 4, the rises in the race's history, and, when the user agrees, the battle
// in the fleet commander's record. A race with a static grade is refused; a battle of the race's
// last recorded name is recorded again only when the user says so. `notes` is the report for the
// notes window, empty when no crew rose.
struct BattleResult {
    bool recorded = false;
    std::string notes;
};
inline const char* kBattleDifficulties[] = {"Cakewalk", "Easy", "Average", "Hard", "Impossible"};
// The chance in percent that a crew of the effective grade (its grade less the race's base grade,
// plus 4) rises after a battle of the difficulty (an index into kBattleDifficulties); 0 without a row.
int32_t gradeAdvanceChance(long effectiveGrade, int difficulty);
BattleResult recordBattle(const RaceAccess& access, RaceId raceID, FleetId fleetID, const std::string& fleetName, int difficulty, const std::string& battleName);

// The race's commanders without fleet or command, by rank priority and seniority.
std::vector<ListEntry> unassignedCommanders(const RaceAccess& access, RaceId raceID);
// Makes the commander (of the race) the fleet's own commander; the fleet's former commander is
// released and its datagroups keep theirs. A note goes into the commander's record.
void assignCommander(const RaceAccess& access, RaceId raceID, FleetId fleetID, const std::string& fleetName, CommanderId commanderID);

// Rep. Shields: Space Master only. Removes shield damage of the ships; a ship left without damage
// gets its class's control sheet back.
bool repairShields(const RaceAccess& access, const std::vector<ShipId>& shipIDs);

// Removes the ships (a sub-select on bound values) with everything that names them; a yard task
// still naming one raises a plain condition, so callers check those first.
void deleteShipsAndDependants(const std::string& shipSelect, const Params& ps);

}  // namespace vt::fleets

#pragma once
// The fleet window's commands on fleets and ships. The window asks their questions and runs them;
// each refuses with the program's messages.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/typednumber.h"
#include "core/db/variant.h"
#include "economy/figurebounds.h"
#include "fleets/fleetchoices.h"
#include "fleets/fleetdata.h"

namespace vt::fleets {

inline const char* kEnterUniqueName = "Please enter a unique fleet name";
inline const int kMaxFleetName = 50;

// Save Fleet: what the window holds besides its number boxes.
struct FleetEdits {
    FleetId FleetID;
    RaceId RaceID;
    std::string FleetName;
    FleetId HigherFleetID;
    AdminCommandId HigherCommandID;
    SystemId SystemID;
    bool visible = false;
    std::string History, Orders;
    ReadinessId readinessID;     // the state chosen in cboReadiness (its position + 1); none typed over
    std::optional<row::Fleet> shown;  // the fleet as the window read it (History as shown)
};
struct SaveResult {
    bool saved = false;
    std::string name;  // the name stored (cut to 50)
    double OBMaint = 0;  // the onboard maintenance and location now stored: what a later save
    SystemId SystemID;   // measures its changes against, whether or not the list shows the fleet
    bool changedElsewhere = false;  // nothing written: the window is to show the fleet as stored now
    std::string note;               // the message saying so
};
// The fleet name box's field: a longer name is cut (the window tells so before it saves).
inline const char* kFleetNameThing = "fleet";
// The fleet's store of maintenance: its change is booked in the month's maintenance, so a store
// below 0 would pay its race, and one whose booking the ledger cannot hold is refused by the save.
inline constexpr const char* kNegativeOBMaintWhy = "below 0 its change would be booked as maintenance paid back to its race";
inline constexpr NumberField kOBMaintField{"The onboard maintenance", 0, kLargestLedgerLine, false, nullptr, kNegativeOBMaintWhy};
inline constexpr const char* kOBMaintNotBooked =
    "The onboard maintenance cannot be saved: the month's maintenance would be larger than a figure can hold";
// The store the window read, what a change is booked against: any figure an older game holds.
inline constexpr NumberField kLoadedOBMaintField{"The onboard maintenance as read", -kLargestShownFigure, kLargestShownFigure, false};
inline const char* kChooseReadiness = "Please choose a readiness state from the list";

// The figures of the fleet's number boxes, each through its box's field: the onboard maintenance
// (txtOBMaint) and the importance (txtImp).
struct FleetFigures {
    Typed<kOBMaintField> obMaint = 0;
    Typed<kFleetImportanceField> importance = 0;
    auto typedNumbers() const { return typedMembers(obMaint, importance); }
};
// Both boxes read; the refusal of the last one that cannot be stored (figures then unset).
struct FleetBoxes {
    FleetFigures figures;
    std::string refusal;
};
FleetBoxes readFleetBoxes(const std::string& obMaintText, const std::string& importanceText);

// Save Fleet. Refuses an empty or placeholder name, a typed-over readiness, a bad onboard
// maintenance or importance, a change of the onboard maintenance the month's maintenance cannot
// hold (kOBMaintNotBooked) and a fleet that is gone; writes the row (the name cut to 50), moves
// the map groups (or makes the main one), books an onboard maintenance change against
// `loadedOBMaint` in the month's ledger and adds the manual move line when the location differs
// from `loadedSystemID`. Only what the user changed from `edits.shown` (or, without it, the stored
// row with those two loaded values) is written; when another copy changed one of those columns
// meanwhile, nothing is (`result.changedElsewhere`).
struct SaveFleet {
    static constexpr const char* command = "fleets.saveFleet";
    RaceAccess access;
    FleetEdits edits;
    FleetFigures figures;
    Typed<kLoadedOBMaintField> loadedOBMaint = 0;
    SystemId loadedSystemID;
    SaveResult result{};
    // The location and the one the window read: where the fleet stands is the race's to keep; the
    // readiness state chosen, a row of the rules.
    NamedRows rows() const;
    // The figures the window read from its boxes, and the maintenance a change is booked against.
    auto typedNumbers() const { return typedMembers(figures, loadedOBMaint); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// What the save refuses before it reads its boxes' figures (the month, the rows, the rights, the
// name, the readiness state): the window tells it ahead of a box that cannot be stored. Read in
// an action.
CommandRefusal refusalBeforeFigures(SaveFleet save);

// The fleet's main map group, made at the system when it has none.
void createMainGroup(FleetId fleetID, SystemId systemID, const std::string& name);
MapGroupId mainGroupID(FleetId fleetID);
// Every map group of the fleet to `systemID`: its ships sail in them, so wherever the fleet goes
// (a move, a survey step, a changed location) its groups go too.
void moveMapGroupsWithFleet(FleetId fleetID, SystemId systemID);

// New Fleet: an empty fleet of the race at the system (`made`).
inline const char* kChooseRace = "Please choose a Race";
struct NewFleet {
    static constexpr const char* command = "fleets.newFleet";
    static inline const char* const noRace = kChooseRace;
    RaceAccess access;
    RaceId raceID;
    SystemId systemID;
    FleetId made{};
    NamedRows rows() const { return NamedRows().subject(raceID).known(systemID); }
    CommandRefusal check() const;
    void apply();
};

// Copy Fleet: the referee's (copies make ships out of nothing). The copy (`made`) takes the
// source's standing settings and a new ship of each of its ships' classes, with the classes'
// standard small craft when `withSC`; `name` empty names it "Copy of ...".
inline constexpr const char* kNeedSMForFleetCopy = "Only the Space Master may copy fleets and their ships";
inline const char* kCopyWithSCQuestion = "Do you want the ships in the new fleet to include the class standard small craft and/or fighters";
inline const char* kChooseFleetToCopy = "Please choose a fleet to copy";
struct CopyFleet {
    static constexpr const char* command = "fleets.copyFleet";
    static constexpr const char* refereeOnly = kNeedSMForFleetCopy;
    RaceAccess access;
    FleetId sourceFleetID;
    bool withSC = false;
    std::string name;
    FleetId made{};
    NamedRows rows() const { return NamedRows().subject(sourceFleetID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// Delete Fleet (asked first: deleteFleetQuestion, the longer question when ships are listed).
// Removes the fleet, its ships and every row that depends on them; subordinate fleets and
// commanders are kept, unlinked. Refused while the fleet has shipyard tasks.
std::string deleteFleetQuestion(bool shipsListed);
struct DeleteFleet {
    static constexpr const char* command = "fleets.deleteFleet";
    RaceAccess access;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// Removes every small craft of type `expendID` from the fleet's ships.
struct DeleteAllSC {
    static constexpr const char* command = "fleets.deleteAllSC";
    static constexpr const char* noRace = "Please choose a fleet";
    RaceAccess access;
    FleetId fleetID;
    ExpendId expendID;
    NamedRows rows() const { return NamedRows().subject(fleetID).named(expendID); }
    void apply();
};

// Moves the ships (all of one race) to `toFleetID` (a fleet of the same race), out of their
// datagroups, into its main group.
inline const char* kTransferToOwnFleet = "Please choose a fleet of the same race to move the ships to";
// Ships named together are of one race and still there (a list shown before another copy moved
// or removed one is refused, not half done).
inline const char* kChooseShipsOfOneRace = "Please choose ships of one race that are still in the game";
struct TransferShips {
    static constexpr const char* command = "fleets.transferShips";
    static inline const char* const noRace = kChooseShipsOfOneRace;
    RaceAccess access;
    std::vector<ShipId> shipIDs;
    FleetId toFleetID;
    NamedRows rows() const { return NamedRows().subject(shipIDs).own(toFleetID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// Combine (asked first: combineQuestion): moves the fleet's ships and datagroups into the target
// and deletes the emptied fleet unless it has shipyard tasks (`note` then says so). A fleet
// combined with itself, with none or with another race's fleet is refused.
struct CombineFleets {
    static constexpr const char* command = "fleets.combineFleets";
    RaceAccess access;
    FleetId fleetID, targetFleetID;
    std::string note{};
    NamedRows rows() const { return NamedRows().subject(fleetID).own(targetFleetID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};
std::string combineQuestion(FleetId fleetID, FleetId targetFleetID);

// Destroy Ships (asked first: kDestroyShipsQuestion): the ships (all of one race) without a yard
// task go (`gone`), each taking its share of the ordnance funds; `notes` names each refused ship.
inline const char* kDestroyShipsQuestion = "Are you sure you want to destroy the selected ships";
struct DestroyShips {
    static constexpr const char* command = "fleets.destroyShips";
    static inline const char* const noRace = kChooseShipsOfOneRace;
    RaceAccess access;
    std::vector<ShipId> shipIDs;
    std::vector<ShipId> gone{};
    std::vector<std::string> notes{};
    NamedRows rows() const { return NamedRows().subject(shipIDs); }
    void apply(RaceId race);
};

// Govt Pool (asked first: kGovtPoolQuestion): each ship (all of one race, without yard task, whose
// class has spare holds or quarters) leaves the game into the race's government pool, adding its
// class's spare holds and quarters to the month's ledger and a line to the race's history
// (`moved`; `notes` names each ship left out). The race's CFN income is worked out again. Refused
// without the race's ledger row.
inline const char* kGovtPoolQuestion = "Are you sure you want to transfer the selected ships to the government pool?";
struct GovtPool {
    static constexpr const char* command = "fleets.govtPool";
    RaceAccess access;
    std::vector<ShipId> shipIDs;
    std::vector<ShipId> moved{};
    std::vector<std::string> notes{};
    NamedRows rows() const { return NamedRows().subject(shipIDs); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};

// Destroy Fleet (asked first: kDestroyFleetQuestion): the fleet and its ships are
// lost as in battle. Refused while a ship of it has a shipyard task. Each ship takes its share of
// its race's missile and fighter funds (at the loadouts from before the command), the ledger's old
// fund balances follow from turn 1 on, the loadouts are worked out again, subordinate fleets and
// commanders are set free, and the fleet, its ships and what depends on them are removed.
inline const char* kDestroyFleetQuestion = "Are you sure you want to destroy this fleet";
struct DestroyFleet {
    static constexpr const char* command = "fleets.destroyFleet";
    static constexpr const char* noRace = "Please choose a fleet";
    RaceAccess access;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    CommandRefusal check() const;
    void apply(RaceId race);
};

// A race's magazine costs (ships in fleets that are not mothballed) and the loadouts its funds
// pay for, stored in its Race row. `stored` is false when the race has no row.
struct LoadoutCosts {
    bool stored = false;
    float missileCost = 0, fighterCost = 0;
    double missileLoadout = 0, fighterLoadout = 0;
    double missileFund = 0, fighterFund = 0;
};
// Takes ships' shares of the loadouts off the race's missile and fighter funds, and off the
// month's opening balances once the campaign is under way (month 1 on).
void takeLoadoutShares(RaceId raceID, double missile, double fighter);
// Works out the race's missile and fighter loadouts again from its funds and the full magazine
// value of its ships in fleets above mothballed readiness.
LoadoutCosts UpdateLoadoutCosts(RaceId raceID);

// The select buttons' test of each listed ship: kind 0 "damaged" (its current control sheet is not
// its class's), 1 due for refit (a refit class and no yard task), 2 in a shipyard (its first yard
// task repairs, assembles, refits or reactivates). Ships without a class row are left out for
// kinds 0 and 1, so the list keeps their selection.
std::map<ShipId, bool> selectTest(int kind, const std::vector<ShipId>& shipIDs);

// Set All SC: every ship of the fleet gets its class's standard small craft (and no other).
struct SetAllSC {
    static constexpr const char* command = "fleets.setAllSC";
    static constexpr const char* noRace = "Please choose a fleet";
    RaceAccess access;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    void apply();
};

// Save Changes of the drill list: at most ten ticked ships drill. `entries` end as stored (ticks
// past the tenth cleared, `capped` then set: the window says so with kDrillCap).
inline const char* kDrillCap =
    "A maximum of ten ships may be selected to be drilled by the fleet commander. Any ships beyond that number have been deselected";
struct SaveDrills {
    static constexpr const char* command = "fleets.saveDrills";
    RaceAccess access;
    FleetId fleetID;
    std::vector<ShipLine> entries;
    bool capped = false;
    NamedRows rows() const;  // the fleet, and its ships in the list
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};

// Record Battle for the fleet's own ships (prefabricated ones excepted): the battle in each
// ship's details, one roll per ship for a crew grade rise at the difficulty's chance (grade 7 at
// most), advance kind 4, the rises in the race's history, and, with `creditCommander`, the battle
// in the fleet commander's record. A race with a static grade is refused. The window asks first
// what battleQuestions gives (and cuts the name to kMaxBattleName). `result.notes` is the report
// for the notes window, empty when no crew rose (`result.messages` then says so).
struct BattleResult {
    bool recorded = false;
    std::string notes;
    struct Shown {
        std::string text, title;
    };
    std::vector<Shown> messages;  // for the window to show, in order
};
inline const char* kBattleDifficulties[] = {"Cakewalk", "Easy", "Average", "Hard", "Impossible"};
inline constexpr NumberField kBattleDifficultyField{"Battle difficulty", 0, 4, true};
// The chance in percent that a crew of the effective grade (its grade less the race's base grade,
// plus 4) rises after a battle of the difficulty (an index into kBattleDifficulties); 0 without a row.
int32_t gradeAdvanceChance(long effectiveGrade, int difficulty);
struct BattleQuestions {
    std::optional<std::string> again;  // the battle was the race's last recorded one
    bool commander = false;            // the fleet has a commander to credit (kCreditCommander)
};
inline const char* kCreditCommanderQuestion =
    "Do you want to add this battle to the history of the fleet commander and adjust his grade if required?";
inline const char* kCreditCommanderTitle = "Fleet Commander";
BattleQuestions battleQuestions(const RaceAccess& access, RaceId raceID, FleetId fleetID, const std::string& battleName);
struct RecordBattle {
    static constexpr const char* command = "fleets.recordBattle";
    RaceAccess access;
    FleetId fleetID;
    std::string fleetName;
    Typed<kBattleDifficultyField, int> difficulty = 2;
    std::string battleName;
    bool creditCommander = false;
    BattleResult result{};
    NamedRows rows() const { return NamedRows().subject(fleetID); }
    auto typedNumbers() const { return typedMembers(difficulty); }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
};

// The race's commanders without fleet or command, by rank priority and seniority.
std::vector<ListEntry> unassignedCommanders(const RaceAccess& access, RaceId raceID);
// Makes the commander (of the fleet's race) the fleet's own commander; the fleet's former
// commander is released and its datagroups keep theirs. A note goes into the commander's record.
struct AssignCommander {
    static constexpr const char* command = "fleets.assignCommander";
    static constexpr const char* noRace = "Please choose a fleet";
    RaceAccess access;
    FleetId fleetID;
    std::string fleetName;
    CommanderId commanderID;
    NamedRows rows() const { return NamedRows().subject(fleetID).own(commanderID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// Rep. Shields: the referee's. Removes shield damage of the ships; a ship left without damage
// gets its class's control sheet back.
struct RepairShields {
    static constexpr const char* command = "fleets.repairShields";
    RaceAccess access;
    std::vector<ShipId> shipIDs;
    NamedRows rows() const { return NamedRows().subject(shipIDs); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

// Removes the ships (a sub-select on bound values) with everything that names them; a yard task
// still naming one raises a plain condition, so callers check those first.
void deleteShipsAndDependants(const std::string& shipSelect, const Params& ps);

}  // namespace vt::fleets

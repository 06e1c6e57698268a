#pragma once
// The shipyard complexes window without its widgets: the race and complex choice, the complex's
// modules and free capacities, the task grid, the task panel with its lists, figures and options,
// and the commands on tasks and complexes. The window mirrors this state into its controls and
// calls one handler per control event; a handler that "sets a control" runs that control's
// handler here, as the window's events chain. Each command the window calls runs in one action.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/fillers.h"
#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/typednumber.h"
#include "core/owners.h"
#include "shipyards/lookups.h"

namespace vt::row {
struct ShipyardTask;
}

namespace vt::shipyards {

// A combo or list: its entries and the one chosen (-1 none).
struct Choice {
    std::vector<FillItem> items;
    int current = -1;
    int32_t id() const { return current >= 0 && current < static_cast<int>(items.size()) ? items[current].itemData : 0; }
    std::string text() const { return current >= 0 && current < static_cast<int>(items.size()) ? items[current].text : std::string(); }
    bool chosen() const { return current >= 0 && current < static_cast<int>(items.size()); }
    void clear() { items.clear(); current = -1; }
    int find(int32_t data) const;
};

// One line of the task grid.
struct TaskLine {
    TaskId taskID;
    std::string description, unitName, cost, size, rate, completed, fleet;
};

// The texts of the window's boxes.
struct Boxes {
    std::string TL;                                 // race's tech level
    std::string SY, SYM, MS;                        // modules
    std::string CC, RC, AC, FAC, RFC, RAC, PF;      // available capacity
    std::string SCSystem, GSV, Supply, Available;   // the complex's system
    std::string Ship, Num, Rate, Spaces, Cost, Refit;
    std::string costTag, spacesTag;                 // one craft's cost and spaces
};

// Which task panel controls show (the task type choice sets them).
struct Shown {
    bool taskFrame = false;
    bool cboClass = true, lblClass = true, lblAssignClass = false;
    bool txtShip = true, lblShip = true, cboShip = false, lblShipAssign = false;
    bool fleet = true, refit = false, cmdRefit = false, num = false, sc = false;
    bool first = true, hull = true, schedSC = true, missiles = true;
    bool names = false;   // the pool name list
    bool refitDetails = false;  // the refit breakdown laid over the grid
};

// Which buttons are live.
struct Enabled {
    bool cmdNew = true, cmdUpdate = false, cmdDelete = false, cmdTask = false, cmdClose = true, cmdName = false;
};

// Options ticked.
struct Ticks {
    bool first = false, hull = false, sc = false, missiles = false, names = false, planet = false;
};

inline constexpr const char* kRefusedRace = "You are not authorised to view the shipyard complexes of this race";
inline const char* kNoRaceRecord = "No Record of Race in cboRace_Click";
inline const char* kNoFacilities =
    "No construction facilities exist in this complex: add shipyard modules or a planetary yard to it, or choose another task type";
inline const char* kGotoRefused = "This function will only work if the selected race is the current default race";
inline const char* kPlaceholder = "Enter Complex Name";
inline const char* kUniqueName = "Please enter a unique shipyard complex name";
inline const char* kNoTaskSelected = "No task selected: click a task in the task list first";
inline const char* kNoTaskRecord = "Cannot find task record";
inline const char* kBelowZero = "Build rate cannot be reduced below zero";
inline const char* kNotEditable = "This task type cannot be edited";
inline const char* kNoUnitName = "No unit name chosen";
inline const char* kInsufficientSupply = "There is insufficient supply available in this system to create this task";
inline const char* kComplexNowhere = "The complex's fleet is gone: choose the fleet holding its modules and save the complex first";

// ---- commands on tasks ----------------------------------------------------------------------

// A new task as the panel's choices describe it (ShipyardPanel::taskToAdd reads them, refusing a
// missing choice or an unreadable figure first). The window asks addTaskQuestions() before it
// runs it. The task's system is the complex's as its rows say. Cost, spaces and rate are the
// referee's to type: a player's task takes the figures the panel shows for its choices, worked
// out again from the rows inside the action (choices the panel would not offer are refused), so
// the three it carries are declared for the referee only. A ship or fleet away from the complex is
// the window's question, not a refusal. check() refuses a rate beyond the complex's free capacity,
// a cost beyond the system's supply (both read from the rows, not the panel's boxes), and craft or
// stores that do not fit the ship;
// apply() draws the supply, counts the class's new unit, stores the task, its child tasks and its
// history.
// The referee's figures are what the task's single-precision columns hold; the cost and the rate
// stay at 0 or above, the number of items at 1 or above, for the harm each names.
inline constexpr const char* kNegativeCostWhy = "below 0 the task would pay its race and its system's supply";
inline constexpr const char* kNegativeRateWhy = "below 0 the task would give its complex capacity and undo its own work";
inline constexpr NumberField kCostField{"Task cost", 0, kLargestSingleFigure, false, nullptr, kNegativeCostWhy};
inline constexpr NumberField kSpacesField{"Total spaces", -kLargestSingleFigure, kLargestSingleFigure, false};
inline constexpr NumberField kRateField{"Build rate", 0, kLargestSingleFigure, false, nullptr, kNegativeRateWhy};
inline constexpr NumberField kNumberField{"Number", 1, 2147483647, true, nullptr, "below 1 the delivery would take items away"};
struct AddTask {
    static constexpr const char* command = "shipyards.addTask";
    static constexpr const char* notCovered = kRefusedRace;
    RaceAccess access;
    ShipyardId shipyardID;     // the task's system is the complex's, read from its rows
    std::string shipyardName;
    TaskTypeId taskType;       // the kind of task (kBuild, kRefit ...)
    bool toSystem = false;     // small craft or stores for the system, not a ship
    bool planetary = false;    // built on planetary industry (no yard capacity bound)
    bool planetTick = false;   // what the complex remembers for its next tasks
    ShipClassId classID;       // none for a kind without a class
    ShipClassId refitID;       // the class a refit converts to
    FleetId fleetID;           // none for a kind without a fleet choice
    ShipId shipID;             // none for a kind without a ship, or for the system
    ExpendId expendID;         // the craft or stores built
    Typed<kNumberField, int32_t> number = 0;  // how many craft or stores
    std::string unitName, description;
    Typed<kCostField, double, TypedBy::Referee> cost = 0;
    Typed<kSpacesField, double, TypedBy::Referee> spaces = 0;
    Typed<kRateField, double, TypedBy::Referee> rate = 0;
    bool firstInClass = false, prototypeHull = false, withSC = false, withMissiles = false;
    std::string nextName;      // set by apply(): the name for the next unit of the class ("" none)
    NamedRows rows() const {
        return NamedRows().subject(shipyardID).named(taskType).own(classID).own(refitID).own(fleetID).own(shipID).named(expendID);
    }
    // The typed figures: the number of craft or stores of a kind that builds them, and the
    // referee's cost, spaces and rate.
    auto typedNumbers() const {
        return typedMembers(when(taskType.value() >= kSmallCraft && taskType.value() <= kMiscBuild, number), cost, spaces, rate);
    }
    CommandRefusal check(RaceId race) const;
    void apply(RaceId race);
    // The rules of the task with its figures as they are stored.
    CommandRefusal checkStored(RaceId race) const;
};
// The questions Add Task asks, in order (a fleet or ship away from the yard, the first of a class
// without First in Class ticked); each must be answered Yes.
std::vector<std::string> addTaskQuestions(const AddTask& add);

// One step up or down the build rate ladder (tenths below 1, whole units above); up refuses a
// step beyond the free capacity of the task's kind unless the task is built on planetary industry
// (as its row says). A player's step up also stops at the rate Add Task would give the task now,
// with its own share of the complex counted free (rateAboveYard), and at the complex's room for it;
// his step down is always made.
struct ChangeTaskRate {
    static constexpr const char* command = "shipyards.changeTaskRate";
    static inline const char* const noRace = kNoTaskSelected;
    static constexpr const char* notCovered = kRefusedRace;
    RaceAccess access;
    TaskId taskID;
    bool up = true;
    bool planetary = false;  // "Use Planetary Industry" ticked in the window: a rise takes no yard capacity
    NamedRows rows() const { return NamedRows().subject(taskID); }
    CommandRefusal check() const;
    void apply();
};

// Deletes a task (asked first: kDeleteTaskQuestion) with its child tasks; this month's history of
// each goes with it, and the supply it drew comes back.
inline const char* kDeleteTaskQuestion = "Are you sure you want to delete this task?";
struct DeleteTask {
    static constexpr const char* command = "shipyards.deleteTask";
    static inline const char* const noRace = kNoTaskSelected;
    static constexpr const char* notCovered = kRefusedRace;
    RaceAccess access;
    TaskId taskID;
    NamedRows rows() const { return NamedRows().subject(taskID); }
    void apply();
};

// ---- commands on complexes ------------------------------------------------------------------

inline const char* kNoComplexToSave = "No Record of shipyard complex in cmdUpdate_click";
inline const char* kNoComplexSelected = "No shipyard complex selected";

// A complex made from nothing, named kPlaceholder, around the fleet that holds its modules. It is
// the referee's.
struct NewComplex {
    static constexpr const char* command = "shipyards.newComplex";
    RaceAccess access;
    RaceId raceID;
    FleetId complexFleetID;  // a fleet of the race
    NamedRows rows() const { return NamedRows().subject(raceID).own(complexFleetID); }
    CommandRefusal check() const;
    void apply();
};

// The stored counts only order the complex list: the capacities count the complex fleet's ships.
inline constexpr NumberField kModulesField{"Shipyard modules", -2147483648.0, 2147483647, true};
inline constexpr NumberField kMobilesField{"Mobile shipyards", -2147483648.0, 2147483647, true};
inline constexpr NumberField kMachinesField{"Machine shops", -2147483648.0, 2147483647, true};
// Save of the complex: its name as typed (another complex may bear it), its modules as the panel counts
// them, the planetary tick and the fleet holding the modules. The module counts are the
// referee's: a player's Save that changes them is refused (kRefereeOnly); his window passes the
// stored ones and shows the counts' boxes greyed.
struct SaveComplex {
    static constexpr const char* command = "shipyards.saveComplex";
    static constexpr const char* notCovered = kRefusedRace;
    RaceAccess access;
    ShipyardId shipyardID;
    std::string name;
    Typed<kModulesField, int32_t> modules = 0;
    Typed<kMobilesField, int32_t> mobiles = 0;
    Typed<kMachinesField, int32_t> machines = 0;
    bool planetary = false;
    FleetId complexFleetID;
    NamedRows rows() const { return NamedRows().subject(shipyardID).own(complexFleetID); }
    auto typedNumbers() const { return typedMembers(modules, mobiles, machines); }
    RefereeFields refereeFields() const;
    CommandRefusal check(RaceId race) const;
    void apply();
};

// Deletes the complex with its tasks (asked first: deleteComplexQuestions).
struct DeleteComplex {
    static constexpr const char* command = "shipyards.deleteComplex";
    static inline const char* const noRace = kNoComplexSelected;
    static constexpr const char* notCovered = kRefusedRace;
    RaceAccess access;
    ShipyardId shipyardID;
    NamedRows rows() const { return NamedRows().subject(shipyardID); }
    void apply();
};

// The race's choices in the shipyard window: the order its complexes are listed in (0 as made,
// 1 by name, 2 by size, 3 by sector) and whether a new unit takes a name from the class's pool.
enum class YardChoice { Sort, Names };
// The sort is one of the four orders of the list; the names choice is ticked (1) or not (0).
inline constexpr NumberField kYardSortField{"Sort order", 0, 3, true};
inline constexpr NumberField kYardNamesField{"Ship names", 0, 1, true};
inline constexpr auto kYardChoiceFields = fieldChoices(FieldChoice{YardChoice::Sort, &kYardSortField}, FieldChoice{YardChoice::Names, &kYardNamesField});
struct SetYardChoice {
    static constexpr const char* command = "shipyards.setYardChoice";
    static constexpr const char* notCovered = kRefusedRace;
    RaceAccess access;
    RaceId raceID;
    YardChoice which = YardChoice::Sort;
    int value = 0;
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(chosenBy<kYardChoiceFields>(which, value)); }
    CommandRefusal check() const { return raceID ? std::nullopt : CommandRefusal("Please choose a race"); }
    void apply();
};

// The fleet new units of the complex join unless a task names another.
struct SetDefaultFleet {
    static constexpr const char* command = "shipyards.setDefaultFleet";
    static constexpr const char* notCovered = kRefusedRace;
    RaceAccess access;
    ShipyardId shipyardID;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(shipyardID).own(fleetID); }
    CommandRefusal check(RaceId race) const;
    void apply();
};

class ShipyardPanel {
public:
    // Window state, by the names the rules use.
    RaceId nRaceID;
    ShipyardId nShipyardID;
    SystemId nSystemID;
    double nConstMod = 0;
    TaskTypeId nTaskTypeID;
    bool bShowObsolete = false;
    ShipClassId nClassID, nRefitID;
    ShipId nShipID;
    FleetId nFleetID;
    ExpendId nExpendID;
    int32_t nExpendType = 0;
    int32_t nModuleRate = 0, nMobileRate = 0, nPlanetaryRate = 0, nTaskRate = 0;
    bool bPlanetary = false;
    TaskId nTaskID;
    bool bNewRace = false, bRaceLoading = false;
    ShipyardId nOpenShipyardID;  // the complex to select on the next complex list fill
    TaskId nLeftOutTaskID;       // a task whose capacity counts as free (an edited task's rate worked out again)
    // The ship of a task worked out again: the repair, refit and reactivation lists take it though
    // its fleet left the complex's system after the lists were filled.
    ShipId nTaskShipID;
    // What the race's choice was granted with; every command below refuses, writing nothing,
    // unless it covers the race shown (and the complex is that race's).
    RaceAccess access;

    Choice race, shipyard, complexFleet, fleet, taskType, cls, refit, sc, ship, sort;
    std::string shipyardText;  // what the complex list's edit field shows
    std::vector<std::string> poolNames;
    std::string lblSC = "S. Craft or Fighter";
    Boxes box;
    Shown shown;
    Enabled enabled;
    Ticks tick;
    std::vector<TaskLine> tasks;

    // Opening: the task types and the races; the race shown next opens on its first complex (or
    // `openShipyardID`).
    void load(ShipyardId openShipyardID = ShipyardId());

    // The race and complex side. The window's race chooser asks the access of a race; the race
    // is shown with it (an access that does not cover it leaves no race shown).
    void PopulateRaceList();
    void showRace(RaceId raceID, const RaceAccess& granted);
    void chooseSort(int index);
    void PopulateShipyards();
    void chooseComplex(int index);
    void chooseComplexFleet(int index);
    void pickComplexFleet(int index);  // the user's choice: the lists of ships worked on follow it
    void DisplayComplexInfo();
    void PopulateTaskGrid();
    void PopulateFleetList();
    void BlankFields();
    // Shows the complex again keeping the panel's choices and the selected task (after other
    // windows changed tasks, ships or fleets).
    void refreshFigures();
    // The race shown as stored now: a tech level or government changed elsewhere (the month's
    // end) goes into the tech level box and the figures.
    void followRace();
    // "&Goto System": refused (kGotoRefused in `refusal`) unless the race shown is the default
    // race; the system to centre the maps on, 0 when refused.
    SystemId gotoSystem(std::string& refusal) const;

    // The task panel.
    void PopulateTaskType();
    void chooseTaskType(int index);
    void chooseFleet(int index);
    void PopulateClassList();
    void chooseClass(int index);
    void PopulateRefitClasses(ShipClassId classID);
    void chooseRefit(int index);
    void PopulateSCList(int scType);
    void chooseSC(int index);
    void PopulateShipList();
    void chooseShip(int index);
    void setNumber(const std::string& text);
    void setFirst(bool on);
    void setHull(bool on);
    void setPlanet(bool on);
    void setNames(bool on);
    void newName();
    void pickName(int index);
    void toggleRefitDetails() { shown.refitDetails = !shown.refitDetails; }
    // The free capacity box that a task of the kind is checked against ("" for none).
    std::string capacityBoxOf(int32_t kind) const;

    // The commands on tasks, built from the panel's state. taskToAdd refuses (in `refusal`) the
    // first choice missing or figure unreadable.
    std::optional<AddTask> taskToAdd(std::string& refusal) const;
    ChangeTaskRate rateChange(bool up) const { return ChangeTaskRate{access, nTaskID, up, bPlanetary}; }
    DeleteTask taskToDelete() const { return DeleteTask{access, nTaskID}; }
    // After a command on tasks ran: the figures and grid again, the task kept selected (none
    // after a delete), the next unit's name after an add.
    void taskAdded(const std::string& nextName);
    void taskChanged(bool deleted);
    // The task to open in the task editor, or 0 with the refusal ("This task type cannot be
    // edited" when its kind may not be edited).
    TaskId editTask(TaskId taskID, std::string& refusal);
    void selectTask(TaskId taskID) { nTaskID = taskID; }

    // The commands on complexes, built from the panel's state; none with the refusal of a choice
    // missing. A complex made from nothing is the referee's: only the Space Master's access makes
    // one.
    std::optional<NewComplex> complexToMake(std::string& refusal) const;
    SaveComplex complexToSave() const;
    DeleteComplex complexToDelete() const { return DeleteComplex{access, nShipyardID}; }
    // The questions before a delete, in order.
    std::vector<std::string> deleteComplexQuestions() const;
    std::optional<SetDefaultFleet> defaultFleetOf(std::string& refusal) const;
    // After a command on complexes ran (or a save was refused: `done` false).
    void complexMade();
    void complexSaved(bool done, const std::string& name);
    void complexDeleted(bool done);

    // What the handlers have to tell (a race refused, no facilities, no more names): the window
    // shows each after the handler and clears them.
    std::vector<std::string> notices;

private:
    // The lists and figures of the race shown read its private rows: refused unless the access
    // covers it (an access that has ended covers nothing).
    void requireShown() const;
    void requireRace() const;
    void applyTaskType(int32_t kind);
    // The complex builds: it holds shipyard modules or mobile shipyards, or planetary industry is used.
    bool buildsAnything() const;
    void classFigures();
    void numberChanged();
    void selectShipyardByText(const std::string& text);

    // The choices the task type asks for: the refusal at the first one missing.
    CommandRefusal taskChoicesMade(int32_t kind, bool toSystem) const;
    std::string taskDescription(int32_t kind, int32_t n) const;
};

// The task editor: one task's unit name, build rate, completed spaces and fleet.
struct TaskEdit {
    bool found = false;
    RaceId raceID;
    std::string name, rate, completed;
    Choice fleet;
};
// Reads the task for the editor; `access` must cover the task's race, else nothing is shown.
TaskEdit loadTaskEdit(const RaceAccess& access, TaskId taskID);

// Saves the editor's values: a unit name of 1 to 40 characters, a rate not below 0, any completed
// spaces, a fleet of the race (none keeps the stored one). The referee's figures may
// pass the task's size and the complex's capacity: the editor is his override. The completed
// spaces are his alone (refereeFields()); a player's rate may always stay or fall, and rise only
// as far as Add Task would rate the task now, with the task's own share of the complex counted
// free, and the complex has room for it (rateAboveYard, or the capacity's refusal).
inline constexpr NumberField kEditRateField{"Build rate", 0, kLargestSingleFigure, false, nullptr, kNegativeRateWhy};
inline constexpr NumberField kEditCompletedField{"Completed spaces", -kLargestSingleFigure, kLargestSingleFigure, false};
std::string rateAboveYard(double most);
struct EditTask {
    static constexpr const char* command = "shipyards.editTask";
    static constexpr const char* notCovered = kRefusedRace;
    RaceAccess access;
    TaskId taskID;
    std::string name;
    Typed<kEditRateField> rate = 0;
    Typed<kEditCompletedField> completed = 0;
    FleetId fleetID;
    NamedRows rows() const { return NamedRows().subject(taskID).own(fleetID); }
    auto typedNumbers() const { return typedMembers(rate, completed); }
    RefereeFields refereeFields() const;
    CommandRefusal check(RaceId race) const;
    void apply();
};
// The editor's boxes as a command: the name's refusal first, then each number read in its range (a
// box left as shown carries the stored figure); none with the refusal.
std::optional<EditTask> taskEditOf(const RaceAccess& access, TaskId taskID, const std::string& name, const std::string& rate,
                                   const std::string& completed, FleetId fleetID, std::string& refusal);

}  // namespace vt::shipyards

#pragma once
// The freight network window's whole state and every procedure that acts on it, without widgets.
// The window shows a FreightForm and hands each user choice to one procedure here; a procedure
// runs the cascade that choice sets off (system, then planet, then moon, then costing) by calling
// the next procedure, never by clicking a control. Database work runs inside the caller's action.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "core/access.h"
#include "core/command.h"
#include "core/numbers.h"
#include "core/typednumber.h"
#include "freight/population.h"
#include "row/CFNTasks.h"

namespace vt::freight {

inline constexpr const char* kNoPath = "No Path Found";
// The StMP values the form offers for task durations: 1 to this.
inline constexpr int kStmpCount = 6;

struct Entry {
    std::string text;
    int32_t id = 0;
};

// A drop-down list: its entries (text and the row's key) and the chosen one.
struct Choice {
    std::vector<Entry> items;
    int index = -1;
    bool chosen() const { return index >= 0 && index < static_cast<int>(items.size()); }
    int32_t id() const { return chosen() ? items[index].id : 0; }
    std::string text() const { return chosen() ? items[index].text : std::string(); }
    void clear() {
        items.clear();
        index = -1;
    }
    void add(std::string text, int32_t id) { items.push_back({std::move(text), id}); }
    int find(int32_t id) const {
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[i].id == id) return i;
        return -1;
    }
};

// One row of the task list.
struct TaskLine {
    CFNTaskId taskID;
    std::string start, dest, description, distance, eta, cost, holds, quarters;
};

inline constexpr const char* kCFNRefused = "You are not authorised to view the CFN details of this race";

// The figures and lists of the freight form a refusal can point at; the window maps them to its
// controls.
enum class FreightField {
    None, Stmp, PTUMoved, StartSystem, ItemStartSystem, SystemItem, ItemCount, DestFleet, Prefab, Cash, DestPlanet,
    DestMoon, PoolFleet, Freighters, PoolType,
};

struct FreightForm {
    // Shared state of the procedures.
    RaceId nCFNRaceID;
    // What the race's choice was granted with: every command that writes refuses unless it
    // covers nCFNRaceID.
    RaceAccess access;
    int32_t nTaskDurationSMP = 0;  // 1 to 6; 0 while the race has no valid choice
    bool bLoadingRace = false;
    float sngPTUSize = 1;
    float sngTaskCFNCost = 0;
    float sngTaskColCost = 0;
    int32_t nTaskInSysPTU = 0;
    bool bStartIsMoon = false;
    bool bDestIsMoon = false;
    int32_t nDestEnvironment = 0;
    bool bAddingTask = false;

    Choice race;
    int stmp = -1;  // index of the StMP entry ("1" to "6")
    bool normalCost = false;  // Linear when false
    bool planetsOnly = true;
    bool avoidHostile = true;
    bool colonisation = true;  // "Colonisation" rather than "Other Tasks"
    int cargoTab = 0;          // 0 system items, 1 prefab units, 2 cash

    Choice system, planet, moon;
    std::string txtPU, txtPTU, txtPTUMoved;
    Choice destSystem, destPlanet, destMoon;
    std::string txtEV, txtMC, txtDPU;
    Choice siStart, siDest, systemItem, prefab, destFleet;
    std::string txtNumSI = "0", txtCash = "0";

    std::string txtDist, txtTurns, txtH, txtQ, txtCost;

    std::string inSystemCaption = "In-System Capacity";
    bool inSystemShown = true;
    std::string txtSysIncome, txtShuttles, txtPTUCapacity, txtPTUAvail;

    std::string txtBaseH, txtExtraH, txtGovtH, txtExcessH, txtTotalH, txtAvailH;
    std::string txtBaseQ, txtExtraQ, txtGovtQ, txtExcessQ, txtTotalQ, txtAvailQ;

    std::vector<TaskLine> tasks;
    int taskIndex = -1;

    bool poolShown = false;
    Choice pool;  // the pooled freighters, keyed by GovtPoolID
    std::string txtMaint;
    Choice fleets;
    std::string txtNumber;

    FreightField focus = FreightField::None;  // the figure or list a refusal points at
    // What the procedures told on the way (a missing record, an assumption made), in order, for
    // the window to show.
    Notes told;
};

// Opening: the races of the game, for the window's race chooser (the form's `race`).
Choice freightRaces();
// Shows the race the window's chooser granted with `access`: its StMP, PTU size and lists. A race
// not in the game leaves the race shown before (told).
void loadRace(FreightForm& f, RaceId raceID, const RaceAccess& access);
// The StMP entry `index` stored (SetTaskDuration): the task is costed again.
void stmpChosen(FreightForm& f, int index);
void setColonisation(FreightForm& f, bool colonisation);
void chooseCargoTab(FreightForm& f, int tab);
void setAvoidHostile(FreightForm& f, bool avoid);
void setPlanetsOnly(FreightForm& f, bool planetsOnly);
void setNormalCost(FreightForm& f, bool normal);

// Colonist start.
void populateStartSystem(FreightForm& f);
void chooseSystem(FreightForm& f, int index);
void choosePlanet(FreightForm& f, int index);
// Shows again the chosen start system's in-system capacity and the chosen body's population, as
// read now (a month's end or another window changed them), keeping the choices made.
void refreshStartFigures(FreightForm& f);
void chooseMoon(FreightForm& f, int index);
void setPTUMoved(FreightForm& f, const std::string& text);

// Colonist destination and the cargo system lists.
void populateSystems(FreightForm& f);
void chooseDestSystem(FreightForm& f, int index);
void chooseDestPlanet(FreightForm& f, int index);
void chooseDestMoon(FreightForm& f, int index);
// The mineral summary of the unpopulated O1 or O2 worlds of a system ("VR1 N2 U3 ").
std::string O2BodyStatus(RaceId raceID, SystemId systemID, bool checkO1);

// Cargo.
void chooseSIStart(FreightForm& f, int index);
void chooseSIDest(FreightForm& f, int index);
void chooseSystemItem(FreightForm& f, int index);
void setNumSI(FreightForm& f, const std::string& text);
void choosePrefab(FreightForm& f, int index);
void setCash(FreightForm& f, const std::string& text);
void populateSC(FreightForm& f);
void populatePrefab(FreightForm& f);
void populateDestFleet(FreightForm& f);
// Refuses unless the form's access still covers the race chosen (none chosen reads nothing).
void requireChosenRace(const FreightForm& f);

// Costing of the task on the form.
void CalculateCFNColCost(FreightForm& f);
void CalculateCFNSICost(FreightForm& f);
void CalculateCFNPUCost(FreightForm& f);
void CalculateCFNCashCost(FreightForm& f);
// floor((distance - 1) / smp) + 1; "N/A" without a valid smp.
std::string turnsText(double distance, int32_t smp);

// Capacity and the task list.
inline const char* kNoHoldCapacity = "Insufficient Hold capacity available for this task";
inline const char* kNoQuartersCapacity = "Insufficient Quarters capacity available for this task";
void displayCFNDetails(FreightForm& f);
// The free holds and quarters as the form shows them; none without the race's ledger row.
std::optional<std::pair<double, double>> availableCapacity(RaceId raceID);
void populateCFNGrid(FreightForm& f);
int32_t GetInSysCapacityUsed(const FreightForm& f, RaceId raceID, SystemId systemID);

// Spare growth and bonus PTU of the race in a system.
double CalculateSparePTU(RaceId raceID, SystemId systemID);
// Takes the PTU from the race's spare PTU in the system; false when the system has no star.
bool DeductSparePTU(RaceId raceID, SystemId systemID, double deductPTU);
// Whether GiveBackSparePTU finds a body of the race in the system.
bool canGiveBackSparePTU(RaceId raceID, SystemId systemID);
// Gives the PTU back to the growth PTU of the race's first body in the system; false when the
// race has no body there.
bool GiveBackSparePTU(RaceId raceID, SystemId systemID, double ptu);

struct TaskToCost;
// Stores a freight task, taking its cargo from the start and booking its costs.
// The months a task takes, by the race's StMP.
inline constexpr NumberField kStMPField{"StMP", 1, 6, true};
inline constexpr double kLargestCargo = 1e12;
inline constexpr const char* kCargoWhy = "below 0 a task would put back at its start what it never took, and above, its freight "
                                         "cost, the holds times the months, would outgrow the single figure it is kept in";
inline constexpr NumberField kCargoField{"Amount carried", 0, kLargestCargo, false, nullptr, kCargoWhy};
// The size asked for each new population: the month reads it as a single figure.
inline constexpr NumberField kPopulationSizeField{"Population size", 0, kLargestSingleFigure, false, nullptr,
                                                  "below 0 a new population would take from its race's totals"};
// 0 colonists, 1 system items, 2 a prefab unit, 3 cash.
inline constexpr NumberField kTaskKindField{"Kind of task", 0, 3, true};
struct AddTask {
    static constexpr const char* command = "freight.addTask";
    static constexpr const char* notCovered = kCFNRefused;
    RaceAccess access;
    // The row as stored: race, systems, months, capacity and costs; its kind, amount and
    // asteroids (TaskType, ItemAmount, NumAst) are the typed figures below and its item and
    // bodies (ItemTypeID, BodyID, DestBodyID) the typed ids, written into it as it is stored.
    // Colonists with BodyType set and no start body come from the system's spare PTU.
    row::CFNTasks task;
    Typed<kTaskKindField, int32_t> kind = 0;  // 0 colonists, 1 system items, 2 a prefab unit, 3 cash
    Typed<kCargoField> amount = 0;            // the PTU, items, unit or MC carried
    Typed<kPopulationSizeField> asteroids = 0;     // the size of each new asteroid population
    ShipId prefabUnit;      // TaskType 2: the unit carried
    ExpendId systemItem;    // TaskType 1: the kind of item carried
    PlanetId startPlanet;   // colonists: the body they leave (BodyType: a planet, else a moon)
    MoonId startMoon;
    PlanetId destPlanet;    // ... and the body they go to (DestBodyType: a planet, else a moon)
    MoonId destMoon;
    bool recomputeIncome = false;  // the excess capacity or the cash changes the CFN income
    // The route and the costing rule chosen on the form; the task's distance, months, holds,
    // quarters, in-system PTU and costs are worked out from the rows with them (costTask), not
    // taken from the form.
    bool avoidHostile = true;
    bool normalCost = false;  // Linear when false
    Notes told;                    // after apply: what taking the cargo told (IU sold)
    // The row as it is stored, with the item and bodies.
    row::CFNTasks stored() const;
    TaskToCost toCost() const;
    NamedRows rows() const;
    auto typedNumbers() const { return typedMembers(amount, asteroids, kind); }
    CommandRefusal check() const;
    void apply();

private:
    // The row with the typed figures in it.
    row::CFNTasks withFigures() const;
};

// What a task needs and costs, worked out from the rows as the form's costing works it out from its
// boxes (the holds, quarters and months the boxes show, rounding included): the route between its
// systems, the race's StMP for durations and PTU size, the cargo's points, the destination's
// environment and the start system's in-system capacity. Add Task stores these whatever figures
// it was handed; `refusal` when the task cannot be costed.
struct TaskFigures {
    double distance = 0, holds = 0, quarters = 0, cfnCost = 0, colCost = 0;
    int16_t duration = 0;
    int32_t inSysPTU = 0;
};
struct TaskCosting {
    TaskFigures figures;
    std::string refusal;
};
// The task's cargo and destination beside its row, and the form's choices of route and rule.
struct TaskToCost {
    row::CFNTasks task;
    ShipId prefabUnit;
    ExpendId systemItem;
    PlanetId destPlanet;
    MoonId destMoon;
    bool avoidHostile = true;
    bool normalCost = false;
};
TaskCosting costTask(const TaskToCost& add);
// The environment class a planet offers the race's colonists (0 none) and the words the form
// shows for it; none where the form keeps what it showed.
struct DestEnvironment {
    int32_t code = 0;
    std::string text;
};
std::optional<DestEnvironment> planetEnvironment(RaceId raceID, const BodyInfo& info);

// The task on the form, read and checked for Add Task. The window shows `refusal` (the form
// points `focus` at its control) or, with `sizeQuestion`, asks the size of each new colony and
// hands the answer to answerSize before running the task.
struct TaskDraft {
    std::string refusal;
    std::string sizeQuestion;
    AddTask add;
    bool colonists = false;
    int kind = 0;  // 0 colonists, 1 system items, 2 prefab unit, 3 cash
    double ptu = 0;
};
TaskDraft readTask(FreightForm& f);
// The answer to the size question into the task (empty or cancelled: 0); the parser's refusal
// when it is no number of the field.
CommandRefusal answerSize(TaskDraft& d, const std::optional<std::string>& answer);
// The form after the task was stored: what is left at the start, the task list and the costs.
void taskAdded(FreightForm& f, const TaskDraft& d);
// Add Task as the window runs it but without one (a campaign's generation, inside its
// transaction): the draft under the form's access, `size` as the answer to its question. The
// refusal, or none when stored.
CommandRefusal addTaskDirect(FreightForm& f, const std::optional<std::string>& size = {});

// Deletes a task, giving back what it took and, in its first month, refunding its costs.
struct DeleteTask {
    static constexpr const char* command = "freight.deleteTask";
    static constexpr const char* notCovered = kCFNRefused;
    RaceAccess access;
    CFNTaskId taskID;
    row::CFNTasks deleted;  // after apply: the task as it was, for the form
    NamedRows rows() const { return NamedRows().subject(taskID); }
    CommandRefusal check() const;
    void apply();
};
inline constexpr const char* kDeleteTaskQuestion = "Are you sure you want to delete this task ";
inline constexpr const char* kCarriedTaskQuestion =
    "As this is not the first turn of this multi-turn task, the cost of the task will not be refunded. Do you still wish to delete the"
    " task?";
// Whether the task is carried into a further month (the second question is asked).
bool taskCarried(CFNTaskId taskID);
// The form after the task was deleted.
void taskDeleted(FreightForm& f, const row::CFNTasks& t);

// The StMP the race's task durations are costed with.
struct SetTaskDuration {
    static constexpr const char* command = "freight.setTaskDuration";
    static constexpr const char* noRace = "ERROR: Cannot find race record";
    static constexpr const char* notCovered = kCFNRefused;
    RaceAccess access;
    RaceId raceID;
    Typed<kStMPField, int32_t> smp = 0;  // 1 to 6
    NamedRows rows() const { return NamedRows().subject(raceID); }
    auto typedNumbers() const { return typedMembers(smp); }
    void apply();
};

// Government freighter pool.
void showPool(FreightForm& f, bool shown);
void populateGovtPool(FreightForm& f);
void populateFleetList(FreightForm& f);
// Takes freighters out of the government pool into a fleet of the race as new ships.
// Any count the pool can hold; below 1 the pool would gain freighters and the class's count fall.
inline constexpr NumberField kFreightersField{"Number of freighters to remove", 1, 2147483647, true, nullptr,
                                          "below 1 the pool would gain freighters and the class's count fall"};
struct RemoveFreighters {
    static constexpr const char* command = "freight.removeFreighters";
    static constexpr const char* notCovered = kCFNRefused;
    RaceAccess access;
    GovtPoolId poolID;
    FleetId fleetID;
    Typed<kFreightersField, int32_t> number = 0;
    NamedRows rows() const { return NamedRows().subject(poolID).own(fleetID); }
    auto typedNumbers() const { return typedMembers(number); }
    CommandRefusal check() const;
    void apply();
};
// The freighters chosen on the pool's panel, read and checked. The window shows `refusal` (after
// refilling the pool when `poolGone`), then `notice` (fewer ships than asked: `remove` takes
// what there is), and asks `question` (titled with the class name) before running `remove`; with
// `remove.number` 0 nothing is asked.
struct FreighterDraft {
    std::string refusal;
    bool poolGone = false;
    std::string notice;
    std::string question, className;
    RemoveFreighters remove;
};
FreighterDraft readFreighters(FreightForm& f);
// The pool's panel and capacity after freighters were taken out.
void freightersRemoved(FreightForm& f);
// Its refusal when the race has no fleet listed to take the freighters.
inline const char* kNoFleetForFreighters =
    "No fleet is listed to take the freighters: make one with New Fleet in the Fleets window (F4) first";
// "Hauler 009": the class name and the number, at least three digits.
std::string freighterName(const std::string& className, int32_t number);

}  // namespace vt::freight

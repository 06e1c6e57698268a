#pragma once
// The freight network window's whole state and every procedure that acts on it, without widgets.
// The window shows a FreightForm and hands each user choice to one procedure here; a procedure
// runs the cascade that choice sets off (system, then planet, then moon, then costing) by calling
// the next procedure, never by clicking a control. Database work runs inside the caller's action.
#include <cstdint>
#include <string>
#include <vector>
#include "core/access.h"

namespace vt::freight {

inline constexpr const char* kNoPath = "No Path Found";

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
    int32_t taskID = 0;
    std::string start, dest, description, distance, eta, cost, holds, quarters;
};

inline const char* kCFNRefused = "You are not authorised to view the CFN details of this race";

// The figures and lists of the freight form a refusal can point at; the window maps them to its
// controls.
enum class FreightField {
    None, Stmp, PTUMoved, StartSystem, ItemStartSystem, SystemItem, ItemCount, DestFleet, Prefab, Cash, DestPlanet,
    DestMoon, PoolFleet, Freighters, PoolType,
};

struct FreightForm {
    // Shared state of the procedures.
    int32_t nCFNRaceID = 0;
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
};

// Opening: the races of the game; the default race is loaded when it is listed.
void openForm(FreightForm& f);
void chooseRace(FreightForm& f, int index);
void chooseStmp(FreightForm& f, int index);
void setColonisation(FreightForm& f, bool colonisation);
void chooseCargoTab(FreightForm& f, int tab);
void setAvoidHostile(FreightForm& f, bool avoid);
void setPlanetsOnly(FreightForm& f, bool planetsOnly);
void setNormalCost(FreightForm& f, bool normal);

// Colonist start.
void populateStartSystem(FreightForm& f);
void chooseSystem(FreightForm& f, int index);
void choosePlanet(FreightForm& f, int index);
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
void displayCFNDetails(FreightForm& f);
void populateCFNGrid(FreightForm& f);
int32_t GetInSysCapacityUsed(const FreightForm& f, RaceId raceID, SystemId systemID);

// Spare growth and bonus PTU of the race in a system.
double CalculateSparePTU(RaceId raceID, SystemId systemID);
void DeductSparePTU(RaceId raceID, SystemId systemID, double deductPTU);
// Gives the PTU back to the growth PTU of the race's first body in the system; false when the
// race has no body there.
bool GiveBackSparePTU(RaceId raceID, SystemId systemID, double ptu);

// Stores the task on the form, taking its cargo and booking its costs; false (nothing stored or
// taken) after a refusal.
bool addTask(FreightForm& f);
// Deletes the chosen task, giving back what it took; false when nothing was deleted.
bool deleteTask(FreightForm& f);

// Government freighter pool.
void showPool(FreightForm& f, bool shown);
void populateGovtPool(FreightForm& f);
void populateFleetList(FreightForm& f);
// Takes freighters out of the pool into the chosen fleet; false when nothing moved.
bool removeFreighters(FreightForm& f);
// Its refusal when the race has no fleet listed to take the freighters.
inline const char* kNoFleetForFreighters =
    "No fleet is listed to take the freighters: make one with New Fleet in the Fleets window (F4) first";
// "Hauler 009": the class name and the number, at least three digits.
std::string freighterName(const std::string& className, int32_t number);

}  // namespace vt::freight

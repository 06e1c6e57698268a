// The panel's commands on tasks (add, rate up and down, delete, edit) and the task editor.
#include "shipyards/panel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/dialogs.h"
#include "core/lookups.h"
#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/passwords.h"
#include "core/removal.h"
#include "core/rounding.h"
#include "core/rules/expendabletech.h"
#include "core/rules/kinds.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/state.h"
#include "core/text.h"
#include "row/ClassOrdnance.h"
#include "row/ClassSC.h"
#include "row/ConHistory.h"
#include "row/Expendables.h"
#include "row/Fleet.h"
#include "row/GovType.h"
#include "row/Race.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/ShipyardTask.h"
#include "row/Shipyards.h"
#include "row/TaskType.h"
#include "row/TechSystem.h"
#include "shipyards/capacity.h"
#include "shipyards/construction.h"
#include "shipyards/lookups.h"
#include "shipyards/refit.h"
#include "shipyards/shipnames.h"
#include "supply/craft.h"
#include "supply/network.h"
#include "core/access.h"
#include "shipyards/panelparts.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;
using panelparts::itemsOf;
using panelparts::num;
using panelparts::taskTypeRow;

// Numbers typed into the task's boxes, checked before anything is stored.
const NumberField kCostField{"Task cost", 0, 1e9, false};
const NumberField kSpacesField{"Total spaces", 0, 1e6, false};
const NumberField kRateField{"Build rate", 0, 1e6, false};
const NumberField kNumberField{"Number", 1, 100000, true};

}  // namespace

// ---- commands on tasks -----------------------------------------------------------------------

// The figures typed into the task's boxes, each read within its range.
struct ShipyardPanel::TaskFigures {
    double cost = 0, spaces = 0, rate = 0;
    std::optional<double> number;
};

namespace {

bool refuse(const std::string& text) {
    dialogs().message(text);
    return false;
}

}  // namespace

bool ShipyardPanel::addTask() {
    requireRace();
    const int32_t kind = nTaskTypeID;
    const bool toSystem = shown.cboShip && ship.current == 0 && (kind == kSmallCraft || kind == kMiscBuild);
    if (!taskChoicesMade(kind, toSystem)) return false;
    const auto figures = readTaskFigures();
    if (!figures) return false;
    if (!taskWithinSupplyAndCapacity(kind, *figures)) return false;
    if (!confirmTaskAwayFromYard(kind, toSystem)) return false;
    if (!confirmFirstOfClass(kind)) return false;
    const int32_t n = figures->number ? static_cast<int32_t>(*figures->number) : 0;
    if (!taskFitsShip(kind, n, toSystem)) return false;
    // The cost is drawn from the system's supply, or the task is not added at all. The draw comes
    // before any write: a refusal returns without rolling the action back, so nothing may be
    // stored ahead of it (the Available box can be older than the supply).
    double drawn = 0;
    if (game().bSYSupplyRulesActive) {
        if (!supply::UseSupplyIfAvailable(nRaceID, nSystemID, figures->cost)) return refuse(kInsufficientSupply);
        drawn = figures->cost;
    }
    // Every check has passed: from here on the task is stored whole.
    const std::string nextName = countBuiltAndNextName(kind);
    const std::string description = taskDescription(kind, n);
    const row::ShipyardTask t = storeTask(kind, *figures, n, toSystem, description, drawn);
    storeChildTasks(kind, t);
    storeTaskHistory(kind, t.TaskID.value(), description, figures->cost, true);
    addedTask = description;
    // The complex remembers whether its tasks are added on planetary industry: the tick shows so
    // again when the window reopens on it.
    if (auto y = rows::find<row::Shipyards>(db(), nShipyardID); y && (y->PlanetaryBuild != 0) != tick.planet) {
        y->PlanetaryBuild = tick.planet ? 1 : 0;
        rows::update(db(), *y, &row::Shipyards::PlanetaryBuild);
    }
    if (tick.names) box.Ship = nextName;
    UpdateTurnConstruction();
    DisplayComplexInfo();
    return true;
}

// The choices the task type asks for, refused with a message at the first one missing.
bool ShipyardPanel::taskChoicesMade(int32_t kind, bool toSystem) {
    if (!taskType.chosen()) return refuse("No task type selected");
    if (!shown.taskFrame) return refuse("No task type selected");
    if (shown.cboClass && !cls.chosen()) return refuse("No class selected");
    if (kind == kRefit && !refit.chosen()) return refuse("No refit class selected");
    if (shown.fleet && !fleet.chosen()) return refuse("No fleet selected");
    if (shown.cboShip && !ship.chosen()) return refuse("No ship selected");
    if (shown.txtShip && box.Ship.empty()) return refuse(kNoUnitName);
    if (shown.txtShip && box.Ship == kNoMoreNames) return refuse(kNoMoreNames);
    if (shown.txtShip && Utf8Length(box.Ship) > static_cast<std::size_t>(kMaxShipName))
        return refuse(nameLengthMessage("ship", kMaxShipName));
    if (kind == kSmallCraft && nExpendType == 2 && toSystem) return refuse("Please choose a ship. Fighters cannot be assigned to a system");
    if (shown.sc && !sc.chosen()) return refuse("No small craft selected");
    if (shown.num && num(box.Num) == 0) return refuse("Please choose a number");
    return true;
}

// The figures are typed numbers: each in its range, or nothing is stored.
std::optional<ShipyardPanel::TaskFigures> ShipyardPanel::readTaskFigures() {
    std::string why;
    const auto cost = readNumberBox(box.Cost, kCostField, &why);
    if (!cost) {
        refuse(why);
        return std::nullopt;
    }
    const auto spaces = readNumberBox(box.Spaces, kSpacesField, &why);
    if (!spaces) {
        refuse(why);
        return std::nullopt;
    }
    const auto rate = readNumberBox(box.Rate, kRateField, &why);
    if (!rate) {
        refuse(why);
        return std::nullopt;
    }
    std::optional<double> number;
    if (shown.num && !(number = readNumberBox(box.Num, kNumberField, &why))) {
        refuse(why);
        return std::nullopt;
    }
    return TaskFigures{*cost, *spaces, *rate, number};
}

// The system's supply covers the cost, and the yard's free capacity of the kind the rate.
bool ShipyardPanel::taskWithinSupplyAndCapacity(int32_t kind, const TaskFigures& figures) {
    if (game().bSYSupplyRulesActive && num(box.Available) < figures.cost) return refuse(kInsufficientSupply);
    if (!bPlanetary && kind >= 1 && kind <= 12) {
        const double capacity = num(capacityBoxOf(kind));
        const bool allowance = kind == kBuild && figures.rate <= 7 && num(box.CC) >= 3;
        if (capacity < figures.rate && !allowance) {
            static const std::map<int32_t, const char*> messages = {
                {kRepair, "Repair rate exceeds repair capacity"},          {kAssemble, "Assembly rate exceeds assembly capacity"},
                {kFastAssemble, "Fast assembly rate exceeds fast assembly capacity"}, {kRefit, "Refit rate exceeds refit capacity"},
                {kReactivate, "Reactivation rate exceeds reactivation capacity"},    {kPrepFighters, "Prep rate exceeds prep capacity"}};
            auto it = messages.find(kind);
            return refuse(it != messages.end() ? it->second : "Construction rate exceeds construction capacity");
        }
    }
    return true;
}

// A fleet or ship in another system than the yard goes ahead only when the user says so.
bool ShipyardPanel::confirmTaskAwayFromYard(int32_t kind, bool toSystem) {
    auto fleetSystem = [](FleetId fleetID) -> std::optional<SystemId> {
        auto f = rows::find<row::Fleet>(db(), fleetID);
        return f ? std::optional<SystemId>(f->SystemID) : std::nullopt;
    };
    auto shipSystem = [&](ShipId shipID) -> std::optional<SystemId> {
        auto s = rows::find<row::Ship>(db(), shipID);
        return s ? fleetSystem(s->FleetID) : std::nullopt;
    };
    auto away = [&](std::optional<SystemId> sys) { return sys && *sys != nSystemID; };
    const char* kFleetAway = "Selected fleet is not in same system as shipyard. Do you still wish to proceed?";
    const char* kShipAway =
        "Selected ship belongs to a fleet which is not in same system as the shipyard. Do you still wish to proceed?";
    switch (kind) {
        case kBuild: case kBuildStation: case kPrefab: case kReactivate: case kBuildPDC:
            if (away(fleetSystem(nFleetID)) && !dialogs().yesNo(kFleetAway)) return false;
            break;
        case kRepair: case kRefit: case kPrepFighters:
            if (away(shipSystem(nShipID)) && !dialogs().yesNo(kShipAway)) return false;
            break;
        case kAssemble: case kFastAssemble:
            if (away(fleetSystem(nFleetID)) && !dialogs().yesNo(kFleetAway)) return false;
            if (away(shipSystem(nShipID)) &&
                !dialogs().yesNo("Selected prefab parts belong to a fleet which is not in same system as the shipyard. Do you still "
                                 "wish to proceed?"))
                return false;
            break;
        case kSmallCraft: case kMiscBuild:
            if (!toSystem && away(shipSystem(nShipID)) && !dialogs().yesNo(kShipAway)) return false;
            break;
        default: break;
    }
    return true;
}

// The first of a class built without First in Class ticked goes ahead only when the user says so.
bool ShipyardPanel::confirmFirstOfClass(int32_t kind) {
    if (kind == kBuild) {
        const auto c = rows::find<row::ShipClass>(db(), ShipClassId(nClassID));
        if (c && c->TotalNumber == 0 && !tick.first &&
            !dialogs().yesNo("This appears to be the first of this class to be built but the First in Class box has not been ticked. "
                             "Do you still wish to create the task?"))
            return false;
    }
    return true;
}

// Small craft, fighters and stores fit the ship they are built for, counting what it already
// carries or has under construction.
bool ShipyardPanel::taskFitsShip(int32_t kind, int32_t n, bool toSystem) {
    if ((kind == kSmallCraft || kind == kPrepFighters) && nShipID.value() >= 1 && !toSystem) {
        const supply::SCUsage used = supply::ShipSCUsage(nShipID);
        const auto c = rows::find<row::ShipClass>(db(), ShipClassId(nClassID));
        const auto d = c ? rows::find<row::ShipDesign>(db(), ShipDesignId(c->DesignID)) : std::nullopt;
        const auto items = rules<row::Expendables>();
        const row::Expendables* e = items->find(ExpendId(nExpendID));
        if (c && e) {
            bool over = false;
            if (e->Type == 1) over = e->BoatBayPoints * n + used.BoatBayPointsUsed > c->BoatBayPoints;
            else if (e->Type == 2) over = used.HangarBaysUsed + n > c->HangarBays;
            else if (e->Type == 5) over = used.XOGRacksUsed + n > (d ? d->XOGRacks : 0);
            if (over)
                return refuse("This would exceed the capacity of the ship (including any SC/GB/Fighters currently attached or under "
                              "construction)");
        }
    }
    if (kind == kMiscBuild && nShipID.value() > 0 && !toSystem) {
        const ExpendableTech tech;
        const row::TechSystem* t = tech.find(ExpendId(nExpendID));
        if (t && static_cast<double>(t->CargoPoints) * n > supply::FreeHoldSpace(nShipID))
            return refuse("This would exceed the hold capacity of the ship (including any items already in storage or under "
                          "construction)");
    }
    return true;
}

// A build or prefabrication counts one more of its class; the name for the next unit ("" when
// the kind names none or the names have run out).
std::string ShipyardPanel::countBuiltAndNextName(int32_t kind) {
    std::string nextName;
    if (kind == kBuild || kind == kPrefab) {
        int32_t classID = nClassID;
        if (kind == kPrefab) {
            const auto parts = rows::find<row::ShipClass>(db(), ShipClassId(nClassID));
            classID = parts ? parts->PrefabID : 0;
        }
        if (auto c = rows::find<row::ShipClass>(db(), ShipClassId(classID))) {
            c->TotalNumber += 1;
            rows::update(db(), *c, &row::ShipClass::TotalNumber);
            const int32_t t = c->TotalNumber;
            if (c->NameTypeID == 0) {
                nextName = c->ClassName + (t <= 8 ? " 00" : t <= 98 ? " 0" : " ") + std::to_string(t + 1);
            } else {
                CheckShipName(box.Ship, nRaceID);
                nextName = GetNextShipName(c->NameTypeID, nRaceID);
                if (nextName == kNoMoreNames) nextName.clear();
            }
        }
    }
    return nextName;
}

// "Build 3 Fighters", "Convert Alpha (PI) to Beta", ...
std::string ShipyardPanel::taskDescription(int32_t kind, int32_t n) const {
    static const std::map<int32_t, const char*> prefixes = {
        {kBuild, "Build "},   {kBuildStation, "Build "},     {kPrefab, "Prefabricate "}, {kRepair, "Repair "},
        {kAssemble, "Assemble "}, {kFastAssemble, "Fast Assemble "}, {kRefit, "Convert "}, {kReactivate, "Reactivate "},
        {kSmallCraft, "Build "}, {kPrepFighters, "Prep "},   {kMiscBuild, "Build "},     {kBuildPDC, "Build "}};
    std::string description = prefixes.count(kind) ? prefixes.at(kind) : "";
    if (kind >= kSmallCraft && kind <= kMiscBuild) description += box.Num + " " + sc.text() + (n > 1 ? "s" : "");
    else if (kind >= 1 && kind <= 12) description += cls.text();
    if (bPlanetary) description += " (PI)";
    if (shown.refit) description += " to " + refit.text();
    return description;
}

// The task row as the panel shows it.
row::ShipyardTask ShipyardPanel::storeTask(int32_t kind, const TaskFigures& figures, int32_t n, bool toSystem,
                                           const std::string& description, double drawn) {
    row::ShipyardTask t;
    t.GameID = GameId(game().nGameID);
    t.RaceID = nRaceID;
    t.TaskTypeID = TaskTypeId(kind);
    t.ShipyardID = nShipyardID;
    t.SystemID = nSystemID;
    t.Cost = figures.cost;
    t.TotalSpaces = figures.spaces;
    t.BuildRate = figures.rate;
    if (bPlanetary) t.PlanetaryBuild = 1;
    if (shown.refit) t.RefitID = nRefitID;
    if (shown.fleet) t.FleetID = nFleetID;
    else if (kind == kRepair || kind == kRefit) {
        if (auto s = rows::find<row::Ship>(db(), nShipID)) t.FleetID = s->FleetID;
    }
    if (shown.cboClass) t.ClassID = ShipClassId(nClassID);
    if (shown.sc) t.SCID = nExpendID;
    if (shown.cboShip) {
        if (toSystem) t.UnitName = box.SCSystem + " System";
        else {
            t.ShipID = nShipID;
            t.UnitName = ship.text();
        }
    } else {
        t.UnitName = shown.txtShip ? box.Ship : box.SCSystem + " System";
    }
    if (shown.num) t.Number = n;
    t.TaskDescription = description;
    if (shown.schedSC) t.BuildSC = tick.sc ? 1 : 0;
    if (shown.missiles) t.BuildMissiles = tick.missiles ? 1 : 0;
    t.SupplyDrawn = drawn;
    rows::insert(db(), t);
    return t;
}

// The month's construction history line of a task; a parent's names its kind and yard.
void ShipyardPanel::storeTaskHistory(int32_t kind, int32_t taskID, const std::string& text, double amount, bool parent) {
    row::ConHistory h;
    h.RaceID = nRaceID;
    h.Turn = game().nGameTurn;
    h.Description = parent ? Utf8Left(text, kHistoryDescription) : text;
    h.Cost = amount;
    h.TaskID = TaskId(taskID);
    if (parent) {
        h.TaskTypeID = TaskTypeId(kind);
        h.ShipyardName = shipyard.text();
        h.ShipyardID = nShipyardID;
    }
    rows::insert(db(), h);
}

// Child tasks: the class's standard small craft and magazine loadout, when the unit is
// finished within its first month.
void ShipyardPanel::storeChildTasks(int32_t kind, const row::ShipyardTask& t) {
    auto child = [&](int32_t childKind, double size, double amount, const std::string& text) {
        row::ShipyardTask k;
        k.GameID = t.GameID;
        k.RaceID = t.RaceID;
        k.ShipyardID = t.ShipyardID;
        k.SystemID = t.SystemID;
        k.FleetID = t.FleetID;
        k.ClassID = t.ClassID;
        k.UnitName = t.UnitName;
        k.TaskTypeID = TaskTypeId(childKind);
        k.TotalSpaces = size;
        k.BuildRate = size;
        k.TaskDescription = text;
        k.ParentTaskID = t.TaskID;
        k.Cost = amount;
        rows::insert(db(), k);
        storeTaskHistory(kind, k.TaskID.value(), text, amount, false);
    };
    const bool oneMonth = t.BuildRate >= t.TotalSpaces;
    if (shown.schedSC && tick.sc && oneMonth) {
        // A small craft row whose item has no rules row makes no child.
        const ExpendableTech tech;
        for (const row::ClassSC& standard :
             rows::select<row::ClassSC>(db(), "WHERE ClassID = ? ORDER BY ClassSCID", {t.ClassID})) {
            const row::Expendables* found = tech.items().find(standard.ExpendID);
            if (!found) continue;
            const row::Expendables& item = *found;
            const row::TechSystem* ts = tech.tech().find(item.TechSystemID);
            child(kSmallCraft, standard.Number * static_cast<float>(item.BuildSpace),
                  standard.Number * static_cast<double>(ts ? static_cast<float>(ts->Cost) : 0.0f),
                  std::to_string(standard.Number) + "x " + (ts ? ts->Name : std::string()));
        }
    }
    if (shown.missiles && tick.missiles && oneMonth) {
        const auto load = rows::select<row::ClassOrdnance>(db(), "WHERE ShipClassID = ? ORDER BY ClassOrdnanceID", {t.ClassID});
        if (!load.empty()) {
            float s = 0, c = 0;
            for (const auto& o : load) {
                s = static_cast<float>(s + 2.5 * o.MgSpace * o.Number);
                c = static_cast<float>(c + o.Cost * o.Number);
            }
            s = static_cast<float>(Round(s / 500.0f, 1));
            child(kOrdnance, s, c, "Magazine Loadout (" + plain(c) + " Mc)");
        }
    }
}

namespace {

struct RateCheck {
    const char* box;
    const char* message;
};

}  // namespace

bool ShipyardPanel::rateUp() {
    requireRace();
    if (nTaskID == 0) {
        dialogs().message(kNoTaskSelected);
        return false;
    }
    const int32_t keep = nTaskID;
    auto t = rows::find<row::ShipyardTask>(db(), TaskId(nTaskID));
    if (!t) {
        dialogs().message(kNoTaskRecord);
        return false;
    }
    const double step = t->BuildRate < 1 ? 0.1 : 1;
    if (!bPlanetary) {
        const int32_t kind = t->TaskTypeID.value();
        if (kind >= 1 && kind <= 12 && num(capacityBoxOf(kind)) < step) {
            static const std::map<int32_t, const char*> messages = {
                {kRepair, "Repair rate exceeds repair capacity"},          {kAssemble, "Assembly rate exceeds assembly capacity"},
                {kFastAssemble, "Fast assembly rate exceeds fast assembly capacity"}, {kRefit, "Refit rate exceeds refit capacity"},
                {kReactivate, "Reactivation rate exceeds reactivation capacity"},    {kPrepFighters, "Prep rate exceeds prep capacity"}};
            auto it = messages.find(kind);
            dialogs().message(it != messages.end() ? it->second : "Construction rate exceeds construction capacity");
            return false;
        }
    }
    t->BuildRate = boxValue(fmt1(t->BuildRate + step));
    rows::update(db(), *t, &row::ShipyardTask::BuildRate);
    DisplayComplexInfo();
    nTaskID = keep;
    return true;
}

bool ShipyardPanel::rateDown() {
    requireRace();
    if (nTaskID == 0) {
        dialogs().message(kNoTaskSelected);
        return false;
    }
    const int32_t keep = nTaskID;
    auto t = rows::find<row::ShipyardTask>(db(), TaskId(nTaskID));
    if (!t) {
        dialogs().message(kNoTaskRecord);
        return false;
    }
    if (t->BuildRate < 0.1) {
        dialogs().message(kBelowZero);
        return false;
    }
    t->BuildRate = t->BuildRate < 1.1 ? boxValue(fmt1(t->BuildRate - 0.1)) : t->BuildRate - 1;
    rows::update(db(), *t, &row::ShipyardTask::BuildRate);
    DisplayComplexInfo();
    nTaskID = keep;
    return true;
}

bool ShipyardPanel::deleteTask() {
    requireRace();
    if (nTaskID == 0) {
        dialogs().message(kNoTaskSelected);
        return false;
    }
    if (!dialogs().yesNo("Are you sure you want to delete this task?")) return false;
    const auto t = rows::find<row::ShipyardTask>(db(), TaskId(nTaskID));
    if (!t) {
        dialogs().message(kNoTaskRecord);
        UpdateTurnConstruction();
        nTaskID = 0;
        return false;
    }
    // This month's history of a task goes with it, and the supply it drew (only that) comes back.
    auto undo = [&](const row::ShipyardTask& task) {
        const Params key{task.TaskID.value(), game().nGameTurn};
        const bool thisMonth = db().scalar("SELECT EXISTS (SELECT 1 FROM ConHistory WHERE TaskID = ? AND Turn = ?)", key).toLongOr(0);
        if (thisMonth && task.SupplyDrawn > 0) supply::ReturnSystemSupply(task.RaceID, task.SystemID, task.SupplyDrawn);
        db().execute("DELETE FROM ConHistory WHERE TaskID = ? AND Turn = ?", key);
    };
    for (const auto& k : rows::select<row::ShipyardTask>(db(), "WHERE ParentTaskID = ? ORDER BY TaskID", {t->TaskID.value()})) {
        undo(k);
        removal::removeOrRaise(db(), "ShipyardTask", "SELECT ?", {k.TaskID.value()}, "the task");
    }
    undo(*t);
    if (t->ParentTaskID) {
        if (auto parent = rows::find<row::ShipyardTask>(db(), t->ParentTaskID)) {
            if (t->TaskTypeID.value() == kSmallCraft) parent->BuildSC = 0;
            if (t->TaskTypeID.value() == kOrdnance) parent->BuildMissiles = 0;
            rows::update(db(), *parent, &row::ShipyardTask::BuildSC, &row::ShipyardTask::BuildMissiles);
        }
    }
    removal::removeOrRaise(db(), "ShipyardTask", "SELECT ?", {t->TaskID.value()}, "the task");
    DisplayComplexInfo();
    UpdateTurnConstruction();
    nTaskID = 0;
    return true;
}

int32_t ShipyardPanel::editTask(int32_t taskID) {
    if (taskID <= 0) {
        dialogs().message(kNoTaskSelected);
        return 0;
    }
    const auto t = rows::find<row::ShipyardTask>(db(), TaskId(taskID));
    if (!t) return 0;
    access.require(t->RaceID, kRefusedRace);
    const row::TaskType* tt = taskTypeRow(t->TaskTypeID.value());
    if (!tt) return 0;
    if (!tt->Edit) {
        dialogs().message(kNotEditable);
        return 0;
    }
    return taskID;
}


// ---- the task editor -------------------------------------------------------------------------

TaskEdit loadTaskEdit(const RaceAccess& access, TaskId taskID) {
    TaskEdit e;
    const auto t = rows::find<row::ShipyardTask>(db(), taskID);
    if (!t || !access.covers(t->RaceID)) return e;
    e.found = true;
    e.raceID = t->RaceID;
    e.name = t->UnitName;
    e.rate = singleText(t->BuildRate);
    e.completed = singleText(t->CompletedSpaces);
    e.fleet.items = itemsOf(rows::select<row::Fleet>(db(), "WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID", {e.raceID}),
                            [](const row::Fleet& f) { return FillItem{f.FleetName, f.FleetID.value()}; });
    e.fleet.current = t->FleetID ? e.fleet.find(t->FleetID.value()) : -1;
    return e;
}

bool saveTaskEdit(const RaceAccess& access, TaskId taskID, const std::string& name, const std::string& rate,
                  const std::string& completed, FleetId fleetID, std::string& refusal) {
    auto t = rows::find<row::ShipyardTask>(db(), taskID);
    if (!t) return false;
    access.require(t->RaceID, kRefusedRace);
    // The unit becomes a ship of that name: refused (the row unchanged) rather than cut.
    refusal.clear();
    if (name.empty()) {
        refusal = kNoUnitName;
        return false;
    }
    if (Utf8Length(name) > static_cast<std::size_t>(kMaxShipName)) {
        refusal = nameLengthMessage("unit", kMaxShipName);
        return false;
    }
    const double size = t->TotalSpaces;
    const auto r = readNumberBox(rate, NumberField{"Build rate", 0, size, false}, &refusal);
    if (!r) return false;
    const auto done = readNumberBox(completed, NumberField{"Completed spaces", 0, size, false}, &refusal);
    if (!done) return false;
    // A higher rate must fit into what the complex has free for the kind (its own share back).
    if (*r > t->BuildRate && t->PlanetaryBuild == 0) {
        const auto race = rows::find<row::Race>(db(), t->RaceID);
        const row::GovType* gov = race ? rules<row::GovType>()->find(race->GovTypeID) : nullptr;
        if (race && gov) {
            ShipyardPanel p;
            const ComplexDisplay d = complexDisplay(t->ShipyardID, race->RaceID, race->TechLevel, gov->ConstMod);
            p.box.CC = d.CC, p.box.RC = d.RC, p.box.AC = d.AC, p.box.FAC = d.FAC, p.box.RFC = d.RFC, p.box.RAC = d.RAC, p.box.PF = d.PF;
            const int32_t kind = t->TaskTypeID.value();
            const row::TaskType* tt = taskTypeRow(kind);
            if (d.found && tt && kind >= 1 && kind <= 12 && *r - t->BuildRate > boxValue(p.capacityBoxOf(kind)) + 1e-9) {
                refusal = "The build rate exceeds the free capacity of the complex";
                return false;
            }
        }
    }
    if (!fleetID && t->FleetID) fleetID = t->FleetID;  // no fleet chosen keeps the stored one
    if (fleetID && !rows::first<row::Fleet>(db(), "WHERE FleetID = ? AND RaceID = ?", {fleetID, t->RaceID})) fleetID = t->FleetID;
    t->UnitName = name;
    t->BuildRate = *r;
    t->CompletedSpaces = *done;
    t->FleetID = fleetID;
    rows::update(db(), *t, &row::ShipyardTask::UnitName, &row::ShipyardTask::BuildRate, &row::ShipyardTask::CompletedSpaces,
                 &row::ShipyardTask::FleetID);
    return true;
}

}  // namespace vt::shipyards

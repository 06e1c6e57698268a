// The panel's commands on tasks (add, rate up and down, delete, edit) and the task editor.
#include "core/gamesettings.h"
#include "shipyards/panel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/errors.h"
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

}  // namespace

// ---- commands on tasks -----------------------------------------------------------------------

namespace {

const char* rateBeyondCapacity(int32_t kind) {
    static const std::map<int32_t, const char*> messages = {
        {kRepair, "Repair rate exceeds repair capacity"},          {kAssemble, "Assembly rate exceeds assembly capacity"},
        {kFastAssemble, "Fast assembly rate exceeds fast assembly capacity"}, {kRefit, "Refit rate exceeds refit capacity"},
        {kReactivate, "Reactivation rate exceeds reactivation capacity"},    {kPrepFighters, "Prep rate exceeds prep capacity"}};
    auto it = messages.find(kind);
    return it != messages.end() ? it->second : "Construction rate exceeds construction capacity";
}

// The free capacity of a task's kind in its complex now, and the free construction capacity, as
// the panel shows them; none for a kind no yard capacity bounds (or a complex, race or government
// gone).
struct FreeCapacity {
    double kind = 0, construction = 0;
};
std::optional<FreeCapacity> freeCapacityFor(ShipyardId shipyardID, RaceId raceID, int32_t kind, TaskId leftOut = TaskId()) {
    if (kind < 1 || kind > 12 || !taskTypeRow(kind)) return std::nullopt;
    const auto race = rows::find<row::Race>(db(), raceID);
    const row::GovType* gov = race ? rules<row::GovType>()->find(race->GovTypeID) : nullptr;
    if (!race || !gov) return std::nullopt;
    const ComplexDisplay d = complexDisplay(shipyardID, race->RaceID, race->TechLevel, gov->ConstMod, leftOut);
    if (!d.found) return std::nullopt;
    ShipyardPanel p;
    p.box.CC = d.CC, p.box.RC = d.RC, p.box.AC = d.AC, p.box.FAC = d.FAC, p.box.RFC = d.RFC, p.box.RAC = d.RAC, p.box.PF = d.PF;
    return FreeCapacity{boxValue(p.capacityBoxOf(kind)), boxValue(d.CC)};
}
std::optional<double> freeCapacityFor(const row::ShipyardTask& t) {
    const auto c = freeCapacityFor(t.ShipyardID, t.RaceID, t.TaskTypeID.value());
    return c ? std::optional<double>(c->kind) : std::nullopt;
}

// The complex's free capacity of the kind takes the rate (a task on planetary industry, or of a
// kind no yard bounds, takes any); a small build of up to 7 a month goes on 3 free.
bool capacityTakes(ShipyardId shipyardID, RaceId raceID, int32_t kind, bool planetary, double rate, TaskId leftOut = TaskId()) {
    if (planetary || kind < 1 || kind > 12) return true;
    const FreeCapacity free = freeCapacityFor(shipyardID, raceID, kind, leftOut).value_or(FreeCapacity{});
    const bool allowance = kind == kBuild && rate <= 7 && free.construction >= 3;
    return free.kind >= rate || allowance;
}

std::optional<SystemId> fleetSystem(FleetId fleetID) {
    auto f = rows::find<row::Fleet>(db(), fleetID);
    return f ? std::optional<SystemId>(f->SystemID) : std::nullopt;
}

std::optional<SystemId> shipSystem(ShipId shipID) {
    auto s = rows::find<row::Ship>(db(), shipID);
    return s ? fleetSystem(s->FleetID) : std::nullopt;
}

// Where the complex is: its complex fleet's system as stored (none when that fleet is gone).
SystemId yardSystem(ShipyardId shipyardID) { return SystemId(GetShipyardLocation(shipyardID)); }

}  // namespace

std::optional<AddTask> ShipyardPanel::taskToAdd(std::string& refusal) const {
    refusal.clear();
    const int32_t kind = nTaskTypeID.value();
    const bool toSystem = shown.cboShip && ship.current == 0 && (kind == kSmallCraft || kind == kMiscBuild);
    if (const CommandRefusal r = taskChoicesMade(kind, toSystem)) {
        refusal = *r;
        return std::nullopt;
    }
    // A ship without damage shows "??" for its repair: there is nothing to price.
    if (kind == kRepair && ship.chosen() && box.Cost == "??") {
        refusal = ship.text() + " has no damage to repair";
        return std::nullopt;
    }
    // The figures are typed numbers: each in its range, or nothing is stored.
    AddTask a;
    const auto cost = readNumberBox(box.Cost, kCostField, &refusal);
    if (!cost) return std::nullopt;
    const auto spaces = readNumberBox(box.Spaces, kSpacesField, &refusal);
    if (!spaces) return std::nullopt;
    const auto rate = readNumberBox(box.Rate, kRateField, &refusal);
    if (!rate) return std::nullopt;
    std::optional<double> number;
    if (shown.num && !(number = readNumberBox(box.Num, kNumberField, &refusal))) return std::nullopt;
    a.access = access;
    a.shipyardID = nShipyardID;
    a.shipyardName = shipyard.text();
    a.taskType = TaskTypeId(kind);
    a.toSystem = toSystem;
    a.planetary = bPlanetary;
    a.planetTick = tick.planet;
    if (shown.cboClass) a.classID = nClassID;
    if (shown.refit) a.refitID = nRefitID;
    if (shown.fleet) a.fleetID = nFleetID;
    if (shown.cboShip && !toSystem) a.shipID = nShipID;
    if (shown.sc) a.expendID = nExpendID;
    a.number = number ? static_cast<int32_t>(*number) : 0;
    if (shown.cboShip) a.unitName = toSystem ? box.SCSystem + " System" : ship.text();
    else a.unitName = shown.txtShip ? box.Ship : box.SCSystem + " System";
    a.description = taskDescription(kind, a.number);
    a.cost = *cost;
    a.spaces = *spaces;
    a.rate = *rate;
    a.firstInClass = tick.first;
    a.prototypeHull = tick.hull;
    a.withSC = shown.schedSC && tick.sc;
    a.withMissiles = shown.missiles && tick.missiles;
    return a;
}

// The choices the task type asks for, refused at the first one missing.
CommandRefusal ShipyardPanel::taskChoicesMade(int32_t kind, bool toSystem) const {
    if (!taskType.chosen()) return "No task type selected";
    if (!shown.taskFrame) return "No task type selected";
    if (shown.cboClass && !cls.chosen()) return "No class selected";
    if (kind == kRefit && !refit.chosen()) return "No refit class selected";
    if (shown.fleet && !fleet.chosen()) return "No fleet selected";
    if (shown.cboShip && !ship.chosen()) return "No ship selected";
    if (shown.txtShip && box.Ship.empty()) return kNoUnitName;
    if (shown.txtShip && box.Ship == kNoMoreNames) return kNoMoreNames;
    if (shown.txtShip && Utf8Length(box.Ship) > static_cast<std::size_t>(kMaxShipName))
        return nameLengthMessage("ship", kMaxShipName);
    if (kind == kSmallCraft && nExpendType == 2 && toSystem) return "Please choose a ship. Fighters cannot be assigned to a system";
    if (shown.sc && !sc.chosen()) return "No small craft selected";
    if (shown.num && num(box.Num) == 0) return "Please choose a number";
    // Planetary industry unticked after the kind was chosen leaves a new unit no yard to grow in:
    // its rate would stay 0 and the task never end.
    const bool newUnit = kind == kBuild || kind == kBuildStation || kind == kPrefab || kind == kBuildPDC;
    if (newUnit && !buildsAnything()) return kNoFacilities;
    return std::nullopt;
}

namespace {

// The task as the panel shows it for the command's choices, worked out now from the rows by the
// panel's own handlers: none, with the panel's refusal, for a choice the panel would not offer.
std::optional<AddTask> retraced(const AddTask& a, RaceId raceID, std::string& refusal, TaskId leftOut = TaskId()) {
    const auto r = rows::find<row::Race>(db(), raceID);
    const row::GovType* gov = r ? rules<row::GovType>()->find(r->GovTypeID) : nullptr;
    if (!r || !gov) {
        refusal = kNoComplexRecord;
        return std::nullopt;
    }
    ShipyardPanel p;
    p.access = a.access;
    p.PopulateTaskType();
    p.nRaceID = raceID;
    p.box.TL = std::to_string(r->TechLevel);
    p.nConstMod = static_cast<float>(gov->ConstMod);
    p.tick.names = r->ShipNames != 0;
    p.PopulateFleetList();
    p.shipyard.items = {{a.shipyardName, a.shipyardID.value()}};
    p.nLeftOutTaskID = leftOut;
    // The ship may have left since the window listed it: the window asked about that.
    if (a.taskType.value() == kRepair || a.taskType.value() == kRefit || a.taskType.value() == kReactivate) p.nTaskShipID = a.shipID;
    p.chooseComplex(0);
    p.setPlanet(a.planetary);
    p.tick.planet = a.planetTick;
    p.tick.first = a.firstInClass;
    p.tick.hull = false;
    p.chooseTaskType(p.taskType.find(a.taskType.value()));
    if (!p.taskType.chosen()) {
        refusal = "No task type selected";
        return std::nullopt;
    }
    if (p.shown.cboClass) p.chooseClass(p.cls.find(a.classID.value()));
    if (p.shown.refit) p.chooseRefit(p.refit.find(a.refitID.value()));
    if (p.shown.sc) {
        p.chooseSC(p.sc.find(a.expendID.value()));
        if (p.sc.chosen()) p.setNumber(std::to_string(a.number));
    }
    if (p.shown.cboShip) p.chooseShip(p.ship.find(a.toSystem ? 0 : a.shipID.value()));
    if (p.shown.hull && a.prototypeHull) p.setHull(true);
    if (p.shown.fleet) p.chooseFleet(p.fleet.find(a.fleetID.value()));
    if (p.shown.txtShip) p.box.Ship = a.unitName;
    return p.taskToAdd(refusal);
}

// The task as it is stored: the referee's as he typed it; a player's costed, sized, rated and
// described as the panel shows it now.
std::optional<AddTask> asStored(const AddTask& a, RaceId raceID, std::string& refusal) {
    if (a.access.spaceMaster()) return a;
    const std::optional<AddTask> shown = retraced(a, raceID, refusal);
    if (!shown) return std::nullopt;
    AddTask out = a;
    out.cost = shown->cost;
    out.spaces = shown->spaces;
    out.rate = shown->rate;
    out.description = shown->description;
    return out;
}

}  // namespace

CommandRefusal AddTask::check(RaceId race) const {
    if (!race) return kNoComplexRecord;
    const SystemId systemID = yardSystem(shipyardID);
    if (!systemID) return kComplexNowhere;
    std::string refusal;
    const std::optional<AddTask> stored = asStored(*this, race, refusal);
    if (!stored) return refusal;
    return stored->checkStored(race);
}

CommandRefusal AddTask::checkStored(RaceId race) const {
    const int32_t kind = taskType.value();
    const RaceId owner = race;
    const SystemId systemID = yardSystem(shipyardID);
    // The system's supply covers the cost, and the yard's free capacity of the kind the rate: both
    // as the rows give them now, whatever the panel last showed.
    const auto supplyCovers = [&] {
        return db().scalar("SELECT EXISTS (SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ? AND ? <= SupplyStatus - SupplyUsed)",
                           {owner, systemID, cost})
            .toLongOr(0) != 0;
    };
    if (game().bSYSupplyRulesActive && !supplyCovers()) return kInsufficientSupply;
    if (!capacityTakes(shipyardID, owner, kind, planetary, rate)) return rateBeyondCapacity(kind);
    // Small craft, fighters and stores fit the ship they are built for, counting what it already
    // carries or has under construction.
    const int32_t n = number;
    if ((kind == kSmallCraft || kind == kPrepFighters) && shipID.value() >= 1 && !toSystem) {
        const supply::SCUsage used = supply::ShipSCUsage(shipID);
        const auto c = rows::find<row::ShipClass>(db(), classID);
        const auto d = c ? rows::find<row::ShipDesign>(db(), ShipDesignId(c->DesignID)) : std::nullopt;
        const auto items = rules<row::Expendables>();
        const row::Expendables* e = items->find(expendID);
        if (c && e) {
            bool over = false;
            if (e->Type == 1) over = e->BoatBayPoints * n + used.BoatBayPointsUsed > c->BoatBayPoints;
            else if (e->Type == 2) over = static_cast<int64_t>(used.HangarBaysUsed) + n > c->HangarBays;
            else if (e->Type == 5) over = static_cast<int64_t>(used.XOGRacksUsed) + n > (d ? d->XOGRacks : 0);
            if (over)
                return "This would exceed the capacity of the ship (including any SC/GB/Fighters currently attached or under "
                       "construction)";
        }
    }
    if (kind == kMiscBuild && shipID.value() > 0 && !toSystem) {
        const ExpendableTech tech;
        const row::TechSystem* t = tech.find(expendID);
        if (t && static_cast<double>(t->CargoPoints) * n > supply::FreeHoldSpace(shipID))
            return "This would exceed the hold capacity of the ship (including any items already in storage or under "
                   "construction)";
    }
    return std::nullopt;
}

std::vector<std::string> addTaskQuestions(const AddTask& a) {
    a.access.require(raceOf(a), kRefusedRace);
    std::vector<std::string> out;
    const SystemId systemID = yardSystem(a.shipyardID);
    auto away = [&](std::optional<SystemId> sys) { return sys && *sys != systemID; };
    const char* kFleetAway = "Selected fleet is not in same system as shipyard. Do you still wish to proceed?";
    const char* kShipAwayQuestion =
        "Selected ship belongs to a fleet which is not in same system as the shipyard. Do you still wish to proceed?";
    switch (a.taskType.value()) {
        case kBuild: case kBuildStation: case kPrefab: case kReactivate: case kBuildPDC:
            if (away(fleetSystem(a.fleetID))) out.push_back(kFleetAway);
            break;
        case kRepair: case kRefit: case kPrepFighters:
            if (away(shipSystem(a.shipID))) out.push_back(kShipAwayQuestion);
            break;
        case kAssemble: case kFastAssemble:
            if (away(fleetSystem(a.fleetID))) out.push_back(kFleetAway);
            if (away(shipSystem(a.shipID)))
                out.push_back("Selected prefab parts belong to a fleet which is not in same system as the shipyard. Do you still "
                              "wish to proceed?");
            break;
        case kSmallCraft: case kMiscBuild:
            if (!a.toSystem && away(shipSystem(a.shipID))) out.push_back(kShipAwayQuestion);
            break;
        default: break;
    }
    if (a.taskType.value() == kBuild) {
        const auto c = rows::find<row::ShipClass>(db(), a.classID);
        if (c && c->TotalNumber == 0 && !a.firstInClass)
            out.push_back("This appears to be the first of this class to be built but the First in Class box has not been ticked. "
                          "Do you still wish to create the task?");
    }
    return out;
}

namespace {

// The month's construction history line of a task; a parent's names its kind and yard.
void storeTaskHistory(const AddTask& a, RaceId raceID, TaskId taskID, const std::string& text, double amount, bool parent) {
    row::ConHistory h;
    h.RaceID = raceID;
    h.Turn = game().nGameTurn;
    h.Description = parent ? Utf8Left(text, kHistoryDescription) : text;
    h.Cost = amount;
    h.TaskID = taskID;
    if (parent) {
        h.TaskTypeID = a.taskType;
        h.ShipyardName = a.shipyardName;
        h.ShipyardID = a.shipyardID;
    }
    rows::insert(db(), h);
}

// Child tasks: the class's standard small craft and magazine loadout, when the unit is
// finished within its first month.
void storeChildTasks(const AddTask& a, const row::ShipyardTask& t) {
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
        storeTaskHistory(a, t.RaceID, k.TaskID, text, amount, false);
    };
    const bool oneMonth = t.BuildRate >= t.TotalSpaces;
    if (a.withSC && oneMonth) {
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
    if (a.withMissiles && oneMonth) {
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

}  // namespace

void AddTask::apply(RaceId race) {
    // The figures check() judged: a player's worked out again, never the ones handed.
    std::string refusal;
    const std::optional<AddTask> stored = asStored(*this, race, refusal);
    if (!stored) throw VtError::condition(err::AccessRefused, kProgramSource, refusal);
    cost = stored->cost;
    spaces = stored->spaces;
    rate = stored->rate;
    description = stored->description;
    const int32_t kind = taskType.value();
    const RaceId raceID = race;
    const SystemId systemID = yardSystem(shipyardID);
    // The cost is drawn from the system's supply before anything else is written.
    double drawn = 0;
    if (game().bSYSupplyRulesActive) {
        if (!supply::UseSupplyIfAvailable(raceID, systemID, cost))
            throw VtError::condition(err::AccessRefused, kProgramSource, kInsufficientSupply);
        drawn = cost;
    }
    // A build or prefabrication counts one more of its class; the name for the next unit ("" when
    // the kind names none or the names have run out).
    nextName.clear();
    if (kind == kBuild || kind == kPrefab) {
        ShipClassId counted = classID;
        if (kind == kPrefab) {
            const auto parts = rows::find<row::ShipClass>(db(), classID);
            counted = ShipClassId(parts ? parts->PrefabID : 0);
        }
        if (auto c = rows::find<row::ShipClass>(db(), counted)) {
            c->TotalNumber += 1;
            rows::update(db(), *c, &row::ShipClass::TotalNumber);
            const int32_t t = c->TotalNumber;
            if (c->NameTypeID == 0) {
                nextName = c->ClassName + (t <= 8 ? " 00" : t <= 98 ? " 0" : " ") + std::to_string(t + 1);
            } else {
                CheckShipName(unitName, raceID);
                nextName = GetNextShipName(c->NameTypeID, raceID);
                if (nextName == kNoMoreNames) nextName.clear();
            }
        }
    }
    row::ShipyardTask t;
    t.GameID = game().nGameID;
    t.RaceID = raceID;
    t.TaskTypeID = taskType;
    t.ShipyardID = shipyardID;
    t.SystemID = systemID;
    t.Cost = cost;
    t.TotalSpaces = spaces;
    t.BuildRate = rate;
    if (planetary) t.PlanetaryBuild = 1;
    t.RefitID = refitID.value();
    if (fleetID) t.FleetID = fleetID;
    else if (kind == kRepair || kind == kRefit) {
        if (auto s = rows::find<row::Ship>(db(), shipID)) t.FleetID = s->FleetID;
    }
    t.ClassID = classID;
    t.SCID = expendID.value();
    t.ShipID = shipID;
    t.UnitName = unitName;
    if (kind >= kSmallCraft && kind <= kMiscBuild) t.Number = number;
    t.TaskDescription = description;
    t.BuildSC = withSC ? 1 : 0;
    t.BuildMissiles = withMissiles ? 1 : 0;
    t.SupplyDrawn = drawn;
    rows::insert(db(), t);
    storeChildTasks(*this, t);
    storeTaskHistory(*this, raceID, t.TaskID, description, cost, true);
    // The complex remembers whether its tasks are added on planetary industry: the tick shows so
    // again when the window reopens on it.
    if (auto y = rows::find<row::Shipyards>(db(), shipyardID); y && (y->PlanetaryBuild != 0) != planetTick) {
        y->PlanetaryBuild = planetTick ? 1 : 0;
        rows::update(db(), *y, &row::Shipyards::PlanetaryBuild);
    }
    UpdateTurnConstruction();
}

void ShipyardPanel::taskAdded(const std::string& nextName) {
    if (tick.names) box.Ship = nextName;
    DisplayComplexInfo();
}

void ShipyardPanel::taskChanged(bool deleted) {
    const TaskId keep = nTaskID;
    DisplayComplexInfo();
    nTaskID = deleted ? TaskId() : keep;
}

// "Build 3 Fighters", "Convert Alpha (PI) to Beta", ...
std::string ShipyardPanel::taskDescription(int32_t kind, int32_t n) const {
    static const std::map<int32_t, const char*> prefixes = {
        {kBuild, "Build "},   {kBuildStation, "Build "},     {kPrefab, "Prefabricate "}, {kRepair, "Repair "},
        {kAssemble, "Assemble "}, {kFastAssemble, "Fast Assemble "}, {kRefit, "Convert "}, {kReactivate, "Reactivate "},
        {kSmallCraft, "Build "}, {kPrepFighters, "Prep "},   {kMiscBuild, "Build "},     {kBuildPDC, "Build "}};
    std::string description = prefixes.count(kind) ? prefixes.at(kind) : "";
    if (kind >= kSmallCraft && kind <= kMiscBuild) description += box.Num + " " + sc.text() + (n > 1 ? "s" : "");
    // The lists tag classes of one name with their number; a task names its classes by name.
    else if (kind >= 1 && kind <= 12) description += cls.chosen() ? GetClassNameFromID(nClassID) : std::string();
    if (bPlanetary) description += " (PI)";
    if (shown.refit) description += " to " + (refit.chosen() ? GetClassNameFromID(nRefitID) : std::string());
    return description;
}

void DeleteTask::apply() {
    const auto t = rows::get<row::ShipyardTask>(db(), taskID);
    // This month's history of a task goes with it, and the supply it drew (only that) comes back.
    auto undo = [&](const row::ShipyardTask& task) {
        const Params key{task.TaskID.value(), game().nGameTurn};
        const bool thisMonth = db().scalar("SELECT EXISTS (SELECT 1 FROM ConHistory WHERE TaskID = ? AND Turn = ?)", key).toLongOr(0);
        if (thisMonth && task.SupplyDrawn > 0) supply::ReturnSystemSupply(task.RaceID, task.SystemID, task.SupplyDrawn);
        db().execute("DELETE FROM ConHistory WHERE TaskID = ? AND Turn = ?", key);
    };
    for (const auto& k : rows::select<row::ShipyardTask>(db(), "WHERE ParentTaskID = ? ORDER BY TaskID", {t.TaskID.value()})) {
        undo(k);
        removal::removeOrRaise(db(), "ShipyardTask", "SELECT ?", {k.TaskID.value()}, "the task");
    }
    undo(t);
    if (t.ParentTaskID) {
        if (auto parent = rows::find<row::ShipyardTask>(db(), t.ParentTaskID)) {
            if (t.TaskTypeID.value() == kSmallCraft) parent->BuildSC = 0;
            if (t.TaskTypeID.value() == kOrdnance) parent->BuildMissiles = 0;
            rows::update(db(), *parent, &row::ShipyardTask::BuildSC, &row::ShipyardTask::BuildMissiles);
        }
    }
    removal::removeOrRaise(db(), "ShipyardTask", "SELECT ?", {t.TaskID.value()}, "the task");
    UpdateTurnConstruction();
}

TaskId ShipyardPanel::editTask(TaskId taskID, std::string& refusal) {
    refusal.clear();
    if (!taskID) {
        refusal = kNoTaskSelected;
        return TaskId();
    }
    const auto t = rows::find<row::ShipyardTask>(db(), taskID);
    if (!t) return TaskId();
    access.require(t->RaceID, kRefusedRace);
    const row::TaskType* tt = taskTypeRow(t->TaskTypeID.value());
    if (!tt) return TaskId();
    if (!tt->Edit) {
        refusal = kNotEditable;
        return TaskId();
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

namespace {

// The unit becomes a ship of that name: refused (the row unchanged) rather than cut.
CommandRefusal unitNameRefusal(const std::string& name) {
    if (name.empty()) return kNoUnitName;
    if (Utf8Length(name) > static_cast<std::size_t>(kMaxShipName)) return nameLengthMessage("unit", kMaxShipName);
    return std::nullopt;
}

// A box left as the editor showed it keeps the stored figure, not the shown rounding of it.
std::optional<double> editedFigure(const std::string& text, double stored, const NumberField& field, std::string& refusal) {
    if (text == singleText(stored)) return stored;
    return readNumberBox(text, field, &refusal);
}

// The rate Add Task would give the task now, from its row, with the task's own share of the
// complex counted as free: none when the panel would not offer its choices now.
std::optional<double> rateAsAdded(const row::ShipyardTask& t, const RaceAccess& access, FleetId fleetID) {
    const auto y = rows::find<row::Shipyards>(db(), t.ShipyardID);
    if (!y) return std::nullopt;
    const int32_t kind = t.TaskTypeID.value();
    AddTask a;
    a.access = access;
    a.shipyardID = t.ShipyardID;
    a.shipyardName = y->ShipyardName;
    a.taskType = t.TaskTypeID;
    a.planetary = a.planetTick = t.PlanetaryBuild != 0;
    a.classID = t.ClassID;
    a.refitID = ShipClassId(t.RefitID);
    a.fleetID = fleetID ? fleetID : t.FleetID;
    a.shipID = t.ShipID;
    a.toSystem = !t.ShipID && (kind == kSmallCraft || kind == kMiscBuild);
    a.expendID = ExpendId(t.SCID);
    a.number = t.Number;
    a.unitName = t.UnitName;
    std::string refusal;
    const std::optional<AddTask> shown = retraced(a, t.RaceID, refusal, t.TaskID);
    return shown ? std::optional<double>(shown->rate) : std::nullopt;
}

}  // namespace

namespace {

// The ladder's next rung, as both the check and the write take it.
double raisedRate(double rate) { return boxValue(fmt1(rate + (rate < 1 ? 0.1 : 1))); }

}  // namespace

// The referee's rise is bound only by the free capacity of the task's kind, and by none while the
// window's planetary industry is ticked, whatever the task was built on. A player's may go no
// higher than his Add Task or Edit Task would take it: the rate Add Task gives the task now, within
// the complex's room for it.
CommandRefusal ChangeTaskRate::check() const {
    const auto t = rows::find<row::ShipyardTask>(db(), taskID);
    if (!t) return kNoTaskRecord;
    if (!up) return t->BuildRate < 0.1 ? CommandRefusal(kBelowZero) : std::nullopt;
    const double step = t->BuildRate < 1 ? 0.1 : 1;
    const int32_t kind = t->TaskTypeID.value();
    if (!planetary && kind >= 1 && kind <= 12 && freeCapacityFor(*t).value_or(0) < step) return rateBeyondCapacity(kind);
    if (access.spaceMaster()) return std::nullopt;
    const double raised = raisedRate(t->BuildRate);
    const std::optional<double> most = rateAsAdded(*t, access, FleetId());
    if (!most || static_cast<float>(raised) > static_cast<float>(*most))
        return rateAboveYard(std::max(t->BuildRate, most.value_or(0)));
    if (!capacityTakes(t->ShipyardID, t->RaceID, kind, planetary, raised, taskID)) return rateBeyondCapacity(kind);
    return std::nullopt;
}

void ChangeTaskRate::apply() {
    auto t = rows::get<row::ShipyardTask>(db(), taskID);
    if (up) t.BuildRate = raisedRate(t.BuildRate);
    else t.BuildRate = t.BuildRate < 1.1 ? boxValue(fmt1(t.BuildRate - 0.1)) : t.BuildRate - 1;
    rows::update(db(), t, &row::ShipyardTask::BuildRate);
}

std::optional<EditTask> taskEditOf(const RaceAccess& access, TaskId taskID, const std::string& name, const std::string& rate,
                                   const std::string& completed, FleetId fleetID, std::string& refusal) {
    refusal.clear();
    const auto t = rows::find<row::ShipyardTask>(db(), taskID);
    if (!t) return std::nullopt;
    if (const CommandRefusal r = unitNameRefusal(name)) {
        refusal = *r;
        return std::nullopt;
    }
    const auto r = editedFigure(rate, t->BuildRate, kEditRateField, refusal);
    if (!r) return std::nullopt;
    const auto done = editedFigure(completed, t->CompletedSpaces, kEditCompletedField, refusal);
    if (!done) return std::nullopt;
    return EditTask{access, taskID, name, *r, *done, fleetID};
}

// The spaces done decide when the unit is delivered: the referee's to set.
RefereeFields EditTask::refereeFields() const {
    return RefereeFields().field(taskID, "CompletedSpaces", completed, "the completed spaces");
}

CommandRefusal EditTask::check(RaceId race) const {
    const auto t = rows::find<row::ShipyardTask>(db(), taskID);
    if (!t) return kNoTaskRecord;
    if (const CommandRefusal r = unitNameRefusal(name)) return r;
    // The referee's figures override what the month and the capacities would give. A player keeps
    // or lowers his rate, or raises it as far as Add Task would rate the task now and the complex
    // has room for it.
    if (access.spaceMaster() || rate <= t->BuildRate) return std::nullopt;
    const std::optional<double> most = rateAsAdded(*t, access, fleetID);
    if (!most || rate > *most) return rateAboveYard(std::max(t->BuildRate, most.value_or(0)));
    if (!capacityTakes(t->ShipyardID, race, t->TaskTypeID.value(), t->PlanetaryBuild != 0, rate, taskID))
        return rateBeyondCapacity(t->TaskTypeID.value());
    return std::nullopt;
}

std::string rateAboveYard(double most) {
    return "Only the Space Master may set a build rate above " + singleText(most) + ", what the complex gives this task now";
}

void EditTask::apply() {
    auto t = rows::get<row::ShipyardTask>(db(), taskID);
    FleetId fleet = fleetID;
    if (!fleet && t.FleetID) fleet = t.FleetID;  // no fleet chosen keeps the stored one
    if (fleet && !rows::first<row::Fleet>(db(), "WHERE FleetID = ? AND RaceID = ?", {fleet, t.RaceID})) fleet = t.FleetID;
    t.UnitName = name;
    t.BuildRate = rate;
    t.CompletedSpaces = completed;
    t.FleetID = fleet;
    rows::update(db(), t, &row::ShipyardTask::UnitName, &row::ShipyardTask::BuildRate, &row::ShipyardTask::CompletedSpaces,
                 &row::ShipyardTask::FleetID);
}

}  // namespace vt::shipyards

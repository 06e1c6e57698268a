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
#include "row/RaceSysSurvey.h"
#include "row/AdminCommand.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/ShipNameType.h"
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

namespace vt::shipyards {

namespace {

using vt::shorthand::db;
double num(const std::string& text) { return boxValue(text); }

template <class R, class F>
std::vector<FillItem> itemsOf(const std::vector<R>& rows, F entry) {
    std::vector<FillItem> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(entry(r));
    return out;
}

const row::TaskType* taskTypeRow(int32_t kind) { return rules<row::TaskType>()->find(TaskTypeId(kind)); }

// Numbers typed into the task's boxes, checked before anything is stored.
const NumberField kCostField{"Task cost", 0, 1e9, false};
const NumberField kSpacesField{"Total spaces", 0, 1e6, false};
const NumberField kRateField{"Build rate", 0, 1e6, false};
const NumberField kNumberField{"Number", 1, 100000, true};

}  // namespace

int Choice::find(int32_t data) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].itemData == data) return static_cast<int>(i);
    return -1;
}

// ---- opening, race and complex -------------------------------------------------------------

void ShipyardPanel::load(int32_t openShipyardID) {
    bPlanetary = false;
    nSystemID = 0;
    nOpenShipyardID = openShipyardID;
    sort.items = {{"Creation Order", 0}, {"Name", 1}, {"Preset Order", 2}, {"Sector, Name", 3}};
    PopulateTaskType();
    PopulateRaceList();
}

void ShipyardPanel::PopulateRaceList() {
    race.clear();
    race.items = itemsOf(rows::select<row::Race>(db(), "WHERE \"Default\" = 0 AND GameID = ? ORDER BY RaceTitle COLLATE NATURALSORT", {game().nGameID}),
                         [](const row::Race& r) { return FillItem{r.RaceTitle, r.RaceID.value()}; });
    if (logon().nDefaultRaceID.value() > 0) {
        const int i = race.find(logon().nDefaultRaceID.value());
        if (i >= 0) chooseRace(i);
    }
}

void ShipyardPanel::chooseRace(int index) {
    race.current = index;
    if (!race.chosen()) return;
    bRaceLoading = true;
    box.TL.clear();
    const auto r = rows::find<row::Race>(db(), RaceId(race.id()));
    const row::GovType* gov = r ? rules<row::GovType>()->find(r->GovTypeID) : nullptr;
    if (!r || !gov || r->GameID.value() != game().nGameID) {
        dialogs().message(kNoRaceRecord);
    } else if (!(access = askRaceAccess(r->RaceID.value())).covers(r->RaceID.value())) {
        // Refused: the window is left on no race, so nothing of the race before stays reachable.
        dialogs().message(kRefusedRace);
        nRaceID = 0;
        nShipyardID = 0;
        shipyard.clear();
        shipyardText.clear();
        fleet.clear();
        complexFleet.clear();
        cls.clear();
        refit.clear();
        ship.clear();
        tasks.clear();
        nTaskID = 0;
        chooseComplex(-1);
        return;
    } else {
        nRaceID = r->RaceID.value();
        box.TL = std::to_string(r->TechLevel);
        sort.current = std::clamp(r->AlphaShipyards, 0, 3);
        tick.names = r->ShipNames != 0;
        nConstMod = static_cast<float>(gov->ConstMod);
    }
    bRaceLoading = false;
    tasks.clear();
    nTaskID = 0;
    bNewRace = true;
    PopulateFleetList();
    bNewRace = false;
    PopulateShipyards();
    PopulateClassList();
}

void ShipyardPanel::chooseSort(int index) {
    sort.current = index;
    if (nRaceID > 0 && index >= 0)
        db().execute("UPDATE Race SET AlphaShipyards = ? WHERE RaceID = ? AND AlphaShipyards <> ?", {index, nRaceID, index});
    if (!bRaceLoading) PopulateShipyards();
}

void ShipyardPanel::PopulateShipyards() {
    shipyard.clear();
    if (nRaceID > 0) {
        std::vector<row::Shipyards> yards;
        switch (sort.current) {
            case 1: yards = rows::select<row::Shipyards>(db(), "WHERE RaceID = ? ORDER BY ShipyardName COLLATE NATURALSORT, ShipyardID", {nRaceID}); break;
            case 2: yards = rows::select<row::Shipyards>(db(), "WHERE RaceID = ? ORDER BY Modules DESC, ShipyardID", {nRaceID}); break;
            case 3: {
                for (const auto& [y, f, s, a] : rows::join<row::Shipyards, row::Fleet, row::RaceSysSurvey, row::AdminCommand>(
                         db(),
                         "Shipyards JOIN Fleet ON Fleet.FleetID = Shipyards.ComplexFleetID"
                         " JOIN RaceSysSurvey ON RaceSysSurvey.RaceID = Fleet.RaceID AND RaceSysSurvey.SystemID = Fleet.SystemID"
                         " JOIN AdminCommand ON AdminCommand.AdminCommandID = RaceSysSurvey.SectorID"
                         " WHERE Shipyards.RaceID = ? ORDER BY AdminCommand.ACDescription, Shipyards.ShipyardName COLLATE NATURALSORT",
                         {nRaceID}))
                    yards.push_back(y);
                break;
            }
            default: yards = rows::select<row::Shipyards>(db(), "WHERE RaceID = ? ORDER BY ShipyardID", {nRaceID}); break;
        }
        shipyard.items = itemsOf(yards, [](const row::Shipyards& y) { return FillItem{y.ShipyardName, y.ShipyardID.value()}; });
    }
    int pick = -1;
    if (nOpenShipyardID > 0) {
        pick = shipyard.find(nOpenShipyardID);
        nOpenShipyardID = 0;
    } else if (!shipyard.items.empty()) {
        pick = 0;
    }
    if (pick < 0) nShipyardID = 0;
    chooseComplex(pick);
}

void ShipyardPanel::chooseComplex(int index) {
    shipyard.current = index;
    shipyardText = shipyard.text();
    if (!shipyard.chosen()) {
        enabled.cmdUpdate = enabled.cmdDelete = false;
        BlankFields();
        shown.taskFrame = false;
        return;
    }
    enabled.cmdUpdate = enabled.cmdDelete = true;
    shown.taskFrame = true;
    nShipyardID = shipyard.id();
    if (auto y = rows::find<row::Shipyards>(db(), ShipyardId(nShipyardID))) {
        setPlanet(y->PlanetaryBuild != 0);
        if (int i = fleet.find(y->FleetID.value()); i >= 0 && y->FleetID) chooseFleet(i);
        if (int i = complexFleet.find(y->ComplexFleetID.value()); i >= 0 && y->ComplexFleetID) chooseComplexFleet(i);
    }
    DisplayComplexInfo();
    const bool yards = num(box.SY) > 0 || num(box.SYM) > 0 || bPlanetary;
    chooseTaskType(yards ? 0 : std::min<int>(8, static_cast<int>(taskType.items.size()) - 1));
    enabled.cmdTask = true;
}

void ShipyardPanel::chooseComplexFleet(int index) {
    complexFleet.current = index;
    if (!complexFleet.chosen()) return;
    if (auto f = rows::find<row::Fleet>(db(), FleetId(complexFleet.id()))) nSystemID = f->SystemID.value();
}

void ShipyardPanel::DisplayComplexInfo() {
    const int32_t techLevel = static_cast<int32_t>(num(box.TL));
    const ComplexDisplay d = complexDisplay(nShipyardID, nRaceID, techLevel, nConstMod);
    if (d.found) {
        box.SY = d.SY;
        box.SYM = d.SYM;
        box.MS = d.MS;
        box.CC = d.CC;
        box.RC = d.RC;
        box.AC = d.AC;
        box.FAC = d.FAC;
        box.RFC = d.RFC;
        box.RAC = d.RAC;
        box.PF = d.PF;
        // A system the race has no record of shows no supply figures, never the last complex's.
        box.SCSystem = d.SCSystem;
        box.Supply = d.Supply;
        box.Available = d.Available;
        box.GSV = d.GSV;
    }
    if (d.rates) {
        nModuleRate = d.rates->module;
        nMobileRate = d.rates->mobile;
        nPlanetaryRate = d.rates->planetary;
    }
    PopulateTaskGrid();
}

void ShipyardPanel::PopulateTaskGrid() {
    tasks.clear();
    std::map<int32_t, std::string> fleetNames;
    for (const auto& f : rows::select<row::Fleet>(db(), "WHERE RaceID = ?", {nRaceID})) fleetNames.emplace(f.FleetID.value(), f.FleetName);
    for (const auto& t : rows::select<row::ShipyardTask>(db(), "WHERE ShipyardID = ? ORDER BY TaskID", {nShipyardID})) {
        TaskLine l{t.TaskID.value(), t.TaskDescription, t.UnitName, fmt1(t.Cost), singleText(t.TotalSpaces), singleText(t.BuildRate),
                   singleText(t.CompletedSpaces), "No assignment"};
        if (t.FleetID) {
            if (auto it = fleetNames.find(t.FleetID.value()); it != fleetNames.end()) l.fleet = it->second;
        } else if (t.TaskTypeID.value() == kRepair || t.TaskTypeID.value() == kRefit) {
            l.fleet = "Current Fleet";
        }
        tasks.push_back(std::move(l));
    }
    nTaskID = 0;
}

void ShipyardPanel::refreshFigures() {
    const int32_t keep = nTaskID;
    if (nShipyardID > 0 && shipyard.chosen()) DisplayComplexInfo();
    for (const auto& t : tasks)
        if (t.taskID == keep) nTaskID = keep;
}

void ShipyardPanel::PopulateFleetList() {
    const int32_t remembered = complexFleet.chosen() && !bNewRace ? complexFleet.id() : 0;
    fleet.clear();
    complexFleet.clear();
    fleet.items = itemsOf(rows::select<row::Fleet>(db(), "WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID", {nRaceID}),
                          [](const row::Fleet& f) { return FillItem{f.FleetName, f.FleetID.value()}; });
    complexFleet.items = fleet.items;
    if (remembered >= 1) {
        if (int i = complexFleet.find(remembered); i >= 0) chooseComplexFleet(i);
    }
}

void ShipyardPanel::BlankFields() {
    for (std::string* b : {&box.SY, &box.SYM, &box.MS, &box.CC, &box.RC, &box.AC, &box.FAC, &box.RFC, &box.RAC, &box.PF}) b->clear();
    setNumber("");
}

int32_t ShipyardPanel::gotoSystem() const {
    if (!race.chosen() || race.id() != logon().nDefaultRaceID.value()) {
        dialogs().message(kGotoRefused);
        return 0;
    }
    return nSystemID;
}

// ---- task type, fleet and lists --------------------------------------------------------------

void ShipyardPanel::PopulateTaskType() {
    taskType.clear();
    std::vector<row::TaskType> kinds;
    for (const auto& t : *rules<row::TaskType>())
        if (t.DisplayOrder > 0) kinds.push_back(t);
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.DisplayOrder < b.DisplayOrder; });
    taskType.items = itemsOf(kinds, [](const row::TaskType& t) { return FillItem{t.Type, t.TaskTypeID.value()}; });
}

void ShipyardPanel::applyTaskType(int32_t kind) {
    auto set = [&](bool cboClass, bool lblClass, bool lblAssign, bool txtShip, bool lblShip, bool cboShip, bool lblShipAssign,
                   bool fleetList, bool refitList, bool num, bool scList, bool first, bool hull, bool schedSC, bool missiles) {
        shown.cboClass = cboClass;
        shown.lblClass = lblClass;
        shown.lblAssignClass = lblAssign;
        shown.txtShip = txtShip;
        shown.lblShip = lblShip;
        shown.cboShip = cboShip;
        shown.lblShipAssign = lblShipAssign;
        shown.fleet = fleetList;
        shown.refit = shown.cmdRefit = refitList;
        shown.num = num;
        shown.sc = scList;
        shown.first = first;
        shown.hull = hull;
        shown.schedSC = schedSC;
        shown.missiles = missiles;
    };
    switch (kind) {
        case kBuild: case kBuildStation: case kPrefab: case kBuildPDC: {
            const bool facilities = num(box.SY) > 0 || num(box.SYM) > 0 || bPlanetary;
            if (!facilities) {
                dialogs().message(kNoFacilities);
                set(false, false, false, false, false, false, false, false, false, false, false, false, false, false, false);
            } else if (kind == kBuild) {
                set(true, true, false, true, true, false, false, true, false, false, false, true, true, true, true);
            } else if (kind == kPrefab) {
                set(true, true, false, true, true, false, false, true, false, false, false, true, true, false, false);
            } else {
                set(true, true, false, true, true, false, false, true, false, false, false, false, false, true, true);
            }
            break;
        }
        case kRepair: set(true, true, false, false, true, true, false, false, false, false, false, false, false, false, false); break;
        case kAssemble: case kFastAssemble: case kReactivate:
            set(true, true, false, false, true, true, false, true, false, false, false, false, false, false, false);
            break;
        case kRefit: set(true, true, false, false, true, true, false, false, true, false, false, true, false, false, false); break;
        case kSmallCraft: case kPrepFighters:
            set(true, false, true, false, true, true, true, false, false, true, true, false, false, false, false);
            break;
        case kMiscBuild: set(true, false, true, false, false, true, true, false, false, true, true, false, false, false, false); break;
        default: return;
    }
    if (kind >= kSmallCraft && kind <= kMiscBuild) {
        PopulateSCList(kind == kSmallCraft ? 5 : kind == kPrepFighters ? 2 : 6);
        setNumber("1");
        lblSC = kind == kSmallCraft ? "SC and Fighters" : kind == kPrepFighters ? "Fighters" : "Misc. Build";
    }
}

void ShipyardPanel::chooseTaskType(int index) {
    taskType.current = index;
    if (!taskType.chosen()) return;
    if (const row::TaskType* t = taskTypeRow(taskType.id())) {
        nTaskTypeID = t->TaskTypeID.value();
        bShowObsolete = t->ShowObsolete;
    }
    applyTaskType(nTaskTypeID);
    PopulateClassList();
    if (shown.sc && !sc.items.empty()) chooseSC(0);
    else chooseClass(cls.current);
}

void ShipyardPanel::chooseFleet(int index) {
    fleet.current = index;
    if (fleet.chosen()) nFleetID = fleet.id();
}

void ShipyardPanel::PopulateClassList() {
    cls.clear();
    refit.clear();
    std::string where = "WHERE RaceID = ?";
    Params ps{nRaceID};
    switch (nTaskTypeID) {
        case kBuild: where += " AND DesignTypeID IN (1, 2, 3, 5) AND PrefabID = 0"; break;
        case kBuildStation: where += " AND DesignTypeID IN (4, 8) AND PrefabID = 0"; break;
        case kPrefab: case kAssemble: case kFastAssemble: where += " AND PrefabID > 0"; break;
        case kRepair: case kRefit: case kReactivate:
            where += " AND PrefabID = 0 AND ShipClassID IN (SELECT s.ShipClassID FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
                     " WHERE f.SystemID = ?)";
            ps.push_back(nSystemID);
            break;
        case kBuildPDC: where += " AND DesignTypeID IN (6, 7) AND PrefabID = 0"; break;
        default: where += " AND PrefabID = 0"; break;
    }
    if (!bShowObsolete) where += " AND Obsolete = 0";
    cls.items = itemsOf(rows::select<row::ShipClass>(db(), where + " ORDER BY ClassName COLLATE NATURALSORT, ShipClassID", ps),
                        [](const row::ShipClass& c) { return FillItem{c.ClassName, c.ShipClassID.value()}; });
    if (!cls.items.empty()) chooseClass(0);
}

void ShipyardPanel::PopulateRefitClasses(int32_t classID) {
    if (!cls.chosen()) return;
    refit.clear();
    const Variant hull = db().scalar(
        "SELECT d.HullTypeID FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE c.ShipClassID = ?", {classID});
    refit.items = itemsOf(
        rows::select<row::ShipClass>(db(),
                                     "WHERE ShipClassID <> ? AND Obsolete = 0 AND DesignID IN (SELECT ShipDesignID FROM ShipDesign"
                                     " WHERE HullTypeID = ? AND RaceID = ?) ORDER BY ClassName COLLATE NATURALSORT, ShipClassID",
                                     {classID, hull.toLongOr(0), nRaceID}),
        [](const row::ShipClass& c) { return FillItem{c.ClassName, c.ShipClassID.value()}; });
    if (!refit.items.empty()) chooseRefit(0);
}

namespace {
struct TechCount {
    int32_t TechID{};
    int64_t n{};
    VT_COLUMNS(TechCount, TechID, n)
};
}  // namespace

void ShipyardPanel::PopulateSCList(int scType) {
    sc.clear();
    // The item types each choice of the list offers.
    auto offered = [scType](int32_t type) {
        switch (scType) {
            case 1: case 2: case 3: case 4: return type == scType;
            case 5: return type == 1 || type == 2 || type == 5;
            case 6: return type == 3 || type == 4;
            default: return true;
        }
    };
    double tl = 0;
    const bool tlKnown = ReadLeadingNumber(box.TL, tl);
    // The race's developed systems (a system listed twice for the race is offered twice).
    std::map<int32_t, int64_t> developed;
    for (const TechCount& r : rows::query<TechCount>(
             db(), "SELECT TechID, COUNT(*) AS n FROM RaceTech WHERE RaceID = ? AND Researching IN (0, 2) GROUP BY TechID", {nRaceID}))
        developed[r.TechID] = r.n;
    const ExpendableTech tech;
    std::vector<std::pair<const row::TechSystem*, ExpendId>> found;
    for (const row::Expendables& e : tech.items()) {
        const row::TechSystem* t = tech.tech().find(e.TechSystemID);
        if (!t || !offered(e.Type)) continue;
        if (t->NoteID == NoteKind::TechLevelLimited && !(tlKnown && t->TechLevel <= tl)) continue;
        const auto d = developed.find(t->TechSystemID.value());
        if (d == developed.end()) continue;
        for (int64_t i = 0; i < d->second; ++i) found.emplace_back(t, e.ExpendID);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first->TechLevel != b.first->TechLevel) return a.first->TechLevel < b.first->TechLevel;
        return lessNoCase(a.first->Name, b.first->Name);
    });
    for (const auto& [t, id] : found) sc.items.push_back({t->Name, id.value()});
}

void ShipyardPanel::PopulateShipList() {
    ship.clear();
    if (nTaskTypeID == kSmallCraft || nTaskTypeID == kMiscBuild) ship.items.push_back({"Assign to System", 0});
    std::string where = "WHERE ShipClassID = ?";
    Params ps{nClassID};
    if (nTaskTypeID == kRepair || nTaskTypeID == kRefit) {
        where += " AND FleetID IN (SELECT FleetID FROM Fleet WHERE SystemID = ?)";
        ps.push_back(nSystemID);
    } else if (nTaskTypeID == kReactivate) {
        where += " AND FleetID IN (SELECT FleetID FROM Fleet WHERE SystemID = ? AND ReadinessID = 1)";
        ps.push_back(nSystemID);
    }
    const bool assembly = nTaskTypeID == kAssemble || nTaskTypeID == kFastAssemble;
    for (const auto& s : rows::select<row::Ship>(db(), where + " ORDER BY ShipName COLLATE NATURALSORT, ShipID", ps))
        ship.items.push_back({assembly && s.Transit ? s.ShipName + " (In Transit)" : s.ShipName, s.ShipID.value()});
    if (!ship.items.empty()) chooseShip(0);
}

// ---- figures ---------------------------------------------------------------------------------

std::string ShipyardPanel::capacityBoxOf(int32_t kind) const {
    switch (kind) {
        case kBuild: case kBuildStation: case kPrefab: case kSmallCraft: case kMiscBuild: case kBuildPDC: return box.CC;
        case kRepair: return box.RC;
        case kAssemble: return box.AC;
        case kFastAssemble: return box.FAC;
        case kRefit: return box.RFC;
        case kReactivate: return box.RAC;
        case kPrepFighters: return box.PF;
        default: return {};
    }
}

void ShipyardPanel::chooseClass(int index) {
    cls.current = index;
    if (!cls.chosen()) {
        box.Cost.clear();
        box.Spaces.clear();
        box.Rate.clear();
        return;
    }
    enabled.cmdName = false;
    classFigures();
}

void ShipyardPanel::classFigures() {
    const auto c = rows::find<row::ShipClass>(db(), ShipClassId(cls.id()));
    if (!c) return;
    const row::TaskType* tt = taskTypeRow(nTaskTypeID);
    const double rate = tt ? tt->Rate : 0;
    const int32_t kind = nTaskTypeID;
    const double cost = c->Cost, spaces = c->HullSpaces;
    const bool atmos = c->AtmosphereCapable == 1;
    auto planetFactor = [&](double factor) { box.Cost = plain(num(box.Cost) * factor); };
    auto yardRate = [&](bool machineShopsCount) {
        const bool modules = num(box.SY) > 0 || (machineShopsCount && num(box.MS) > 0);
        box.Rate = plain(rate * (modules ? nModuleRate : nMobileRate));
    };
    auto wholeHull = [&] {
        box.Rate = plain(spaces);
        if (num(box.CC) < spaces) box.Rate = box.CC;
    };
    auto capCapacity = [&] {
        const std::string capBox = capacityBoxOf(kind);
        if (num(capBox) < num(box.Rate)) box.Rate = capBox;
    };
    auto newUnitCost = [&] {
        if (tick.hull) box.Cost = fmt1((cost + 4 * GetHullCost(c->ShipClassID.value())) * 1.2);
        else if (tick.first) box.Cost = fmt1(cost * 1.2);
        else box.Cost = fmt1(cost);
    };
    switch (kind) {
        case kBuild:
            newUnitCost();
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                planetFactor(atmos ? 1.5 : 2);
                box.Rate = plain(rate * nPlanetaryRate);
            } else {
                yardRate(false);
                capCapacity();
            }
            break;
        case kBuildStation:
            box.Cost = fmt1(cost);
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                planetFactor(2);
                box.Rate = plain(rate * nPlanetaryRate);
            } else {
                wholeHull();
                capCapacity();
            }
            break;
        case kPrefab:
            newUnitCost();
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                planetFactor(1.5);
                box.Rate = plain(spaces);
            } else {
                wholeHull();
                capCapacity();
            }
            break;
        case kRepair: {
            box.Cost = box.Spaces = box.Rate = "??";
            const bool modules = num(box.SY) > 0;
            const double y = bPlanetary ? nPlanetaryRate : (modules ? nModuleRate : nMobileRate);
            nTaskRate = static_cast<int32_t>(roundHalfEven(rate * y));
            break;
        }
        case kAssemble: case kFastAssemble: case kReactivate:
            if (kind == kAssemble) box.Cost = "0";
            else if (kind == kFastAssemble) box.Cost = fmt2(cost / 2);
            else box.Cost = fmt2(reactivationCost(c->MaintenanceCost));
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                if (kind != kAssemble) planetFactor(atmos ? 1.5 : 2);
                box.Rate = plain(rate * nPlanetaryRate);
            } else {
                yardRate(true);
                capCapacity();
            }
            break;
        case kRefit:
            PopulateRefitClasses(c->ShipClassID.value());
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                box.Rate = plain(rate * nPlanetaryRate);
            } else {
                yardRate(true);
                capCapacity();
            }
            break;
        case kBuildPDC:
            box.Cost = fmt1(cost);
            box.Spaces = plain(spaces);
            if (bPlanetary) {
                if (c->DesignTypeID.value() == 6) box.Cost = fmt1((cost - 2 * spaces) * 1.5 + 2 * spaces);
                else if (c->DesignTypeID.value() == 7) box.Cost = fmt1((cost - 3.5 * spaces) * 1.5 + 3.5 * spaces);
                else planetFactor(1.5);
                box.Rate = plain(spaces);
            } else {
                wholeHull();
                capCapacity();
            }
            break;
        default: break;
    }
    // The unit's name: from the class's pool, or numbered on from the class.
    auto poolName = [&](int32_t nameType) {
        const std::string name = GetNextShipName(nameType, nRaceID);
        if (name == kNoMoreNames) {
            // The pool's end is said, never offered as a name.
            dialogs().message(kNoMoreNames);
            box.Ship.clear();
        } else {
            box.Ship = name;
        }
        enabled.cmdName = true;
    };
    if (kind == kBuild || kind == kBuildStation) {
        if (c->NameTypeID != 0) poolName(c->NameTypeID);
        else if (tick.names) {
            const int32_t n = c->TotalNumber;
            box.Ship = c->ClassName + (n < 9 ? " 00" : n < 99 ? " 0" : " ") + std::to_string(n + 1);
        }
    } else if (kind == kPrefab) {
        if (auto target = rows::find<row::ShipClass>(db(), ShipClassId(c->PrefabID))) {
            if (target->NameTypeID != 0) poolName(target->NameTypeID);
            else box.Ship = target->ClassName + (target->TotalNumber > 8 ? " " : " 0") + std::to_string(target->TotalNumber + 1);
        }
    }
    // A task's rate never exceeds its size.
    if (box.Spaces != "??" && num(box.Spaces) < num(box.Rate)) box.Rate = box.Spaces;
    nClassID = c->ShipClassID.value();
    PopulateShipList();
}

void ShipyardPanel::chooseRefit(int index) {
    refit.current = index;
    if (!refit.chosen()) return;
    nRefitID = refit.id();
    double costDifference = 0, spacesDifference = 0;
    double cost = CalculateRefitCost(cls.id(), nRefitID, box.Refit, costDifference, spacesDifference);
    if (costDifference > 0) {
        cost = costDifference;
        box.Spaces = plain(2 * spacesDifference);
        box.Rate = num(box.CC) > spacesDifference ? plain(num(box.Spaces)) : plain(2 * num(box.CC));
    }
    const auto target = rows::find<row::ShipClass>(db(), ShipClassId(nRefitID));
    const double newCost = target ? target->Cost : 0;
    if (cost == 0) box.Cost = "??";
    else if (tick.first) box.Cost = fmt1(cost + (1.2 - 1) * newCost);
    else box.Cost = fmt1(cost);
    if (bPlanetary) box.Cost = plain(num(box.Cost) * (target && target->AtmosphereCapable == 1 ? 1.5 : 2));
}

void ShipyardPanel::chooseSC(int index) {
    sc.current = index;
    if (!sc.chosen()) {
        box.Num.clear();
        box.Cost.clear();
        box.Spaces.clear();
        box.Rate.clear();
        return;
    }
    const ExpendableTech tech;
    const row::TechSystem* found = tech.find(ExpendId(sc.id()));
    if (!found) return;
    const row::Expendables& e = *tech.items().find(ExpendId(sc.id()));
    const row::TechSystem& t = *found;
    nExpendType = e.Type;
    if (nTaskTypeID >= kSmallCraft && nTaskTypeID <= kMiscBuild) {
        const bool prep = nTaskTypeID == kPrepFighters;
        const double unitCost = prep ? 2 : static_cast<float>(t.Cost), unitSpaces = prep ? 0.1 : static_cast<float>(e.BuildSpace);
        const double n = num(box.Num);
        box.Cost = fmt1(n * unitCost);
        box.costTag = fmt1(unitCost);
        box.Spaces = fmt1(n * unitSpaces);
        box.spacesTag = fmt1(unitSpaces);
        box.Rate = box.Spaces;
        if (bPlanetary) box.Cost = fmt1(num(box.Cost) * 1.5);
        if (!bPlanetary && num(box.CC) < num(box.Rate)) box.Rate = box.CC;
    }
    if (box.Spaces != "??" && num(box.Spaces) < num(box.Rate)) box.Rate = box.Spaces;
    nExpendID = e.ExpendID.value();
}

void ShipyardPanel::chooseShip(int index) {
    ship.current = index;
    if (ship.chosen()) nShipID = ship.id();
    if (nTaskTypeID != kRepair) return;
    const auto s = rows::find<row::Ship>(db(), ShipId(nShipID));
    if (!s) return;
    if (s->RepairCost > 0) {
        box.Cost = fmt2(s->RepairCost);
        box.Spaces = fmt1(s->DamagedHull);
        box.Rate = s->DamagedHull < nTaskRate ? fmt1(s->DamagedHull) : std::to_string(nTaskRate);
    } else {
        box.Cost = box.Spaces = box.Rate = "??";
    }
}

void ShipyardPanel::setNumber(const std::string& text) {
    box.Num = text;
    numberChanged();
}

void ShipyardPanel::numberChanged() {
    if (box.costTag.empty()) return;
    const double n = num(box.Num);
    box.Cost = plain(n * num(box.costTag));
    box.Spaces = plain(n * num(box.spacesTag));
    box.Rate = box.Spaces;
    if (!bPlanetary && num(box.CC) < num(box.Rate)) box.Rate = box.CC;
    if (bPlanetary) box.Cost = fmt1(num(box.Cost) * 1.5);
}

void ShipyardPanel::setFirst(bool on) {
    if (tick.first == on) return;
    tick.first = on;
    if (!on) setHull(false);
    if (nTaskTypeID == kRefit) chooseRefit(refit.current);
    else chooseClass(cls.current);
}

void ShipyardPanel::setHull(bool on) {
    if (tick.hull == on) return;
    tick.hull = on;
    if (on) {
        if (!tick.first) setFirst(true);
        else if (nTaskTypeID == kRefit) chooseRefit(refit.current);
        else chooseClass(cls.current);
        double tl = 0;
        ReadLeadingNumber(box.TL, tl);
        box.Rate = plain(tl + 5);
    } else {
        if (nTaskTypeID == kRefit) chooseRefit(refit.current);
        else chooseClass(cls.current);
    }
}

void ShipyardPanel::setPlanet(bool on) {
    tick.planet = on;
    bPlanetary = on;
    chooseClass(cls.current);
}

void ShipyardPanel::setNames(bool on) {
    tick.names = on;
    if (nRaceID > 0) db().execute("UPDATE Race SET ShipNames = ? WHERE RaceID = ? AND ShipNames <> ?", {on ? 1 : 0, nRaceID, on ? 1 : 0});
    if (on) chooseClass(cls.current);
}

void ShipyardPanel::newName() {
    poolNames.clear();
    const auto c = rows::find<row::ShipClass>(db(), ShipClassId(nClassID));
    const auto types = rules<row::ShipNameType>();
    const row::ShipNameType* type = c ? types->find(ShipNameTypeId(c->NameTypeID)) : nullptr;
    poolNames = freeNames(type ? type->ColumnName : std::string(), nRaceID);
    shown.names = true;
}

void ShipyardPanel::pickName(int index) {
    if (shown.txtShip && index >= 0 && index < static_cast<int>(poolNames.size())) box.Ship = poolNames[index];
    shown.names = false;
}

// ---- commands on tasks -----------------------------------------------------------------------

bool ShipyardPanel::addTask() {
    requireRace();
    auto refuse = [](const std::string& text) {
        dialogs().message(text);
        return false;
    };
    if (!taskType.chosen()) return refuse("No task type selected");
    if (!shown.taskFrame) return refuse("No task type selected");
    const int32_t kind = nTaskTypeID;
    if (shown.cboClass && !cls.chosen()) return refuse("No class selected");
    if (kind == kRefit && !refit.chosen()) return refuse("No refit class selected");
    if (shown.fleet && !fleet.chosen()) return refuse("No fleet selected");
    if (shown.cboShip && !ship.chosen()) return refuse("No ship selected");
    if (shown.txtShip && box.Ship.empty()) return refuse("No unit name chosen");
    if (shown.txtShip && box.Ship == kNoMoreNames) return refuse(kNoMoreNames);
    const bool toSystem = shown.cboShip && ship.current == 0 && (kind == kSmallCraft || kind == kMiscBuild);
    if (kind == kSmallCraft && nExpendType == 2 && toSystem) return refuse("Please choose a ship. Fighters cannot be assigned to a system");
    if (shown.sc && !sc.chosen()) return refuse("No small craft selected");
    if (shown.num && num(box.Num) == 0) return refuse("Please choose a number");
    // The figures are typed numbers: each in its range, or nothing is stored.
    std::string why;
    const auto cost = readNumberBox(box.Cost, kCostField, &why);
    if (!cost) return refuse(why);
    const auto spaces = readNumberBox(box.Spaces, kSpacesField, &why);
    if (!spaces) return refuse(why);
    const auto rate = readNumberBox(box.Rate, kRateField, &why);
    if (!rate) return refuse(why);
    std::optional<double> number;
    if (shown.num && !(number = readNumberBox(box.Num, kNumberField, &why))) return refuse(why);
    if (game().bSYSupplyRulesActive && num(box.Available) < *cost) return refuse(kInsufficientSupply);
    if (!bPlanetary && kind >= 1 && kind <= 12) {
        const double capacity = num(capacityBoxOf(kind));
        const bool allowance = kind == kBuild && *rate <= 7 && num(box.CC) >= 3;
        if (capacity < *rate && !allowance) {
            static const std::map<int32_t, const char*> messages = {
                {kRepair, "Repair rate exceeds repair capacity"},          {kAssemble, "Assembly rate exceeds assembly capacity"},
                {kFastAssemble, "Fast assembly rate exceeds fast assembly capacity"}, {kRefit, "Refit rate exceeds refit capacity"},
                {kReactivate, "Reactivation rate exceeds reactivation capacity"},    {kPrepFighters, "Prep rate exceeds prep capacity"}};
            auto it = messages.find(kind);
            return refuse(it != messages.end() ? it->second : "Construction rate exceeds construction capacity");
        }
    }
    auto fleetSystem = [](int32_t fleetID) -> std::optional<int32_t> {
        auto f = rows::find<row::Fleet>(db(), FleetId(fleetID));
        return f ? std::optional<int32_t>(f->SystemID.value()) : std::nullopt;
    };
    auto shipSystem = [&](int32_t shipID) -> std::optional<int32_t> {
        auto s = rows::find<row::Ship>(db(), ShipId(shipID));
        return s ? fleetSystem(s->FleetID.value()) : std::nullopt;
    };
    auto away = [&](std::optional<int32_t> sys) { return sys && *sys != nSystemID; };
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
    if (kind == kBuild) {
        const auto c = rows::find<row::ShipClass>(db(), ShipClassId(nClassID));
        if (c && c->TotalNumber == 0 && !tick.first &&
            !dialogs().yesNo("This appears to be the first of this class to be built but the First in Class box has not been ticked. "
                             "Do you still wish to create the task?"))
            return false;
    }
    const int32_t n = number ? static_cast<int32_t>(*number) : 0;
    if ((kind == kSmallCraft || kind == kPrepFighters) && nShipID >= 1 && !toSystem) {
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
    if (kind == kMiscBuild && nShipID > 0 && !toSystem) {
        const ExpendableTech tech;
        const row::TechSystem* t = tech.find(ExpendId(nExpendID));
        if (t && static_cast<double>(t->CargoPoints) * n > supply::FreeHoldSpace(nShipID))
            return refuse("This would exceed the hold capacity of the ship (including any items already in storage or under "
                          "construction)");
    }
    // Every check has passed: from here on the task is stored whole or not at all.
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
    static const std::map<int32_t, const char*> prefixes = {
        {kBuild, "Build "},   {kBuildStation, "Build "},     {kPrefab, "Prefabricate "}, {kRepair, "Repair "},
        {kAssemble, "Assemble "}, {kFastAssemble, "Fast Assemble "}, {kRefit, "Convert "}, {kReactivate, "Reactivate "},
        {kSmallCraft, "Build "}, {kPrepFighters, "Prep "},   {kMiscBuild, "Build "},     {kBuildPDC, "Build "}};
    std::string description = prefixes.count(kind) ? prefixes.at(kind) : "";
    if (kind >= kSmallCraft && kind <= kMiscBuild) description += box.Num + " " + sc.text() + (n > 1 ? "s" : "");
    else if (kind >= 1 && kind <= 12) description += cls.text();
    if (bPlanetary) description += " (PI)";
    if (shown.refit) description += " to " + refit.text();
    double drawn = 0;
    if (game().bSYSupplyRulesActive) {
        // The cost is drawn from the system's supply, or the task is not added at all.
        if (!supply::UseSupplyIfAvailable(nRaceID, nSystemID, *cost)) return refuse(kInsufficientSupply);
        drawn = *cost;
    }
    row::ShipyardTask t;
    t.GameID = GameId(game().nGameID);
    t.RaceID = RaceId(nRaceID);
    t.TaskTypeID = TaskTypeId(kind);
    t.ShipyardID = ShipyardId(nShipyardID);
    t.SystemID = SystemId(nSystemID);
    t.Cost = *cost;
    t.TotalSpaces = *spaces;
    t.BuildRate = *rate;
    if (bPlanetary) t.PlanetaryBuild = 1;
    if (shown.refit) t.RefitID = nRefitID;
    if (shown.fleet) t.FleetID = FleetId(nFleetID);
    else if (kind == kRepair || kind == kRefit) {
        if (auto s = rows::find<row::Ship>(db(), ShipId(nShipID))) t.FleetID = s->FleetID;
    }
    if (shown.cboClass) t.ClassID = ShipClassId(nClassID);
    if (shown.sc) t.SCID = nExpendID;
    if (shown.cboShip) {
        if (toSystem) t.UnitName = box.SCSystem + " System";
        else {
            t.ShipID = ShipId(nShipID);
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
    auto history = [&](int32_t taskID, const std::string& text, double amount, bool parent) {
        row::ConHistory h;
        h.RaceID = RaceId(nRaceID);
        h.Turn = game().nGameTurn;
        h.Description = parent ? Utf8Left(text, kHistoryDescription) : text;
        h.Cost = amount;
        h.TaskID = TaskId(taskID);
        if (parent) {
            h.TaskTypeID = TaskTypeId(kind);
            h.ShipyardName = shipyard.text();
            h.ShipyardID = ShipyardId(nShipyardID);
        }
        rows::insert(db(), h);
    };
    // Child tasks: the class's standard small craft and magazine loadout, when the unit is
    // finished within its first month.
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
        history(k.TaskID.value(), text, amount, false);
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
    history(t.TaskID.value(), description, *cost, true);
    if (tick.names) box.Ship = nextName;
    UpdateTurnConstruction();
    DisplayComplexInfo();
    return true;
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
        if (thisMonth && task.SupplyDrawn > 0) supply::ReturnSystemSupply(task.RaceID.value(), task.SystemID.value(), task.SupplyDrawn);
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
    access.require(t->RaceID.value(), kRefusedRace);
    const row::TaskType* tt = taskTypeRow(t->TaskTypeID.value());
    if (!tt) return 0;
    if (!tt->Edit) {
        dialogs().message(kNotEditable);
        return 0;
    }
    return taskID;
}

// ---- commands on complexes -------------------------------------------------------------------

void ShipyardPanel::selectShipyardByText(const std::string& text) {
    for (size_t i = 0; i < shipyard.items.size(); ++i)
        if (shipyard.items[i].text == text) {
            chooseComplex(static_cast<int>(i));
            return;
        }
}

void ShipyardPanel::requireRace() const {
    access.require(nRaceID, kRefusedRace);
    if (nShipyardID > 0) {
        const auto y = rows::find<row::Shipyards>(db(), ShipyardId(nShipyardID));
        if (y && y->RaceID.value() != nRaceID) access.require(y->RaceID.value(), kRefusedRace);
    }
}

bool ShipyardPanel::newComplex() {
    if (!race.chosen() || nRaceID == 0) {
        dialogs().message("Please Choose a Race");
        return false;
    }
    access.requireSpaceMaster(kNewComplexOnlySpaceMaster);
    if (!complexFleet.chosen()) {
        dialogs().message("Please choose the fleet in which the complex's shipyard modules are located");
        return false;
    }
    row::Shipyards y;
    y.RaceID = RaceId(nRaceID);
    y.ShipyardName = kPlaceholder;
    y.ComplexFleetID = FleetId(complexFleet.id());
    rows::insert(db(), y);
    PopulateShipyards();
    selectShipyardByText(kPlaceholder);
    enabled.cmdNew = enabled.cmdTask = enabled.cmdClose = false;
    enabled.cmdUpdate = enabled.cmdDelete = true;
    return true;
}

bool ShipyardPanel::saveComplex() {
    requireRace();
    const std::string name = shipyardText;
    const bool taken = nRaceID > 0 &&
        db().scalar("SELECT EXISTS (SELECT 1 FROM Shipyards WHERE RaceID = ? AND ShipyardName = ? AND ShipyardID <> ?)",
                    {nRaceID, name, nShipyardID})
            .toLongOr(0);
    if (name == kPlaceholder || Trim(name).empty() || taken) {
        dialogs().message(kUniqueName);
        return false;
    }
    if (!complexFleet.chosen()) {
        dialogs().message("Please select a fleet which contains those units with shipyard modules which will form the shipyard complex");
        return false;
    }
    auto y = rows::find<row::Shipyards>(db(), ShipyardId(nShipyardID));
    if (!y || nShipyardID == 0) {
        dialogs().message("No Record of shipyard complex in cmdUpdate_click");
        enabled.cmdNew = enabled.cmdTask = enabled.cmdClose = true;
        return false;
    }
    y->ShipyardName = name;
    y->Modules = static_cast<int32_t>(num(box.SY));
    y->Mobiles = static_cast<int32_t>(num(box.SYM));
    y->Machines = static_cast<int32_t>(num(box.MS));
    y->PlanetaryBuild = tick.planet ? 1 : 0;
    y->ComplexFleetID = FleetId(complexFleet.id());
    rows::update(db(), *y, &row::Shipyards::ShipyardName, &row::Shipyards::Modules, &row::Shipyards::Mobiles,
                 &row::Shipyards::Machines, &row::Shipyards::PlanetaryBuild, &row::Shipyards::ComplexFleetID);
    PopulateShipyards();
    selectShipyardByText(name);
    enabled.cmdNew = enabled.cmdTask = enabled.cmdClose = true;
    return true;
}

bool ShipyardPanel::deleteComplex() {
    if (!dialogs().yesNo("Are you sure you want to delete this shipyard complex?")) return false;
    if (!tasks.empty() &&
        !dialogs().yesNo("There are outstanding shipyard tasks. Are you REALLY sure you want to delete this shipyard complex?"))
        return false;
    requireRace();
    if (nShipyardID == 0 || !rows::find<row::Shipyards>(db(), ShipyardId(nShipyardID))) {
        dialogs().message("No shipyard complex selected");
        enabled.cmdNew = enabled.cmdClose = true;
        return false;
    }
    // The complex goes with its tasks, so no task is left working for a complex that is gone.
    removal::removeOrRaise(db(), "Shipyards", "SELECT ?", {nShipyardID}, "the shipyard complex");
    UpdateTurnConstruction();
    PopulateShipyards();
    if (shipyard.items.empty()) {
        nShipyardID = 0;
        BlankFields();
        enabled.cmdUpdate = enabled.cmdDelete = false;
    }
    enabled.cmdNew = enabled.cmdClose = true;
    return true;
}

bool ShipyardPanel::setDefaultFleet() {
    requireRace();
    if (!fleet.chosen()) {
        dialogs().message("Please choose a fleet");
        return false;
    }
    if (!shown.fleet || !shown.taskFrame) {
        dialogs().message("Cannot select a default fleet when this task type is active");
        return false;
    }
    auto y = rows::find<row::Shipyards>(db(), ShipyardId(nShipyardID));
    if (!y) return false;
    y->FleetID = FleetId(fleet.id());
    rows::update(db(), *y, &row::Shipyards::FleetID);
    return true;
}

// ---- the task editor -------------------------------------------------------------------------

TaskEdit loadTaskEdit(const RaceAccess& access, int32_t taskID) {
    TaskEdit e;
    const auto t = rows::find<row::ShipyardTask>(db(), TaskId(taskID));
    if (!t || !access.covers(t->RaceID.value())) return e;
    e.found = true;
    e.raceID = t->RaceID.value();
    e.name = t->UnitName;
    e.rate = singleText(t->BuildRate);
    e.completed = singleText(t->CompletedSpaces);
    e.fleet.items = itemsOf(rows::select<row::Fleet>(db(), "WHERE RaceID = ? ORDER BY FleetName COLLATE NATURALSORT, FleetID", {e.raceID}),
                            [](const row::Fleet& f) { return FillItem{f.FleetName, f.FleetID.value()}; });
    e.fleet.current = t->FleetID ? e.fleet.find(t->FleetID.value()) : -1;
    return e;
}

bool saveTaskEdit(const RaceAccess& access, int32_t taskID, const std::string& name, const std::string& rate,
                  const std::string& completed, int32_t fleetID) {
    auto t = rows::find<row::ShipyardTask>(db(), TaskId(taskID));
    if (!t) return false;
    access.require(t->RaceID.value(), kRefusedRace);
    std::string why;
    const double size = t->TotalSpaces;
    const auto r = readNumberBox(rate, NumberField{"Build rate", 0, size, false}, &why);
    if (!r) {
        dialogs().message(why);
        return false;
    }
    const auto done = readNumberBox(completed, NumberField{"Completed spaces", 0, size, false}, &why);
    if (!done) {
        dialogs().message(why);
        return false;
    }
    // A higher rate must fit into what the complex has free for the kind (its own share back).
    if (*r > t->BuildRate && t->PlanetaryBuild == 0) {
        const auto race = rows::find<row::Race>(db(), t->RaceID);
        const row::GovType* gov = race ? rules<row::GovType>()->find(race->GovTypeID) : nullptr;
        if (race && gov) {
            ShipyardPanel p;
            const ComplexDisplay d = complexDisplay(t->ShipyardID.value(), race->RaceID.value(), race->TechLevel, gov->ConstMod);
            p.box.CC = d.CC, p.box.RC = d.RC, p.box.AC = d.AC, p.box.FAC = d.FAC, p.box.RFC = d.RFC, p.box.RAC = d.RAC, p.box.PF = d.PF;
            const int32_t kind = t->TaskTypeID.value();
            const row::TaskType* tt = taskTypeRow(kind);
            if (d.found && tt && kind >= 1 && kind <= 12 && *r - t->BuildRate > boxValue(p.capacityBoxOf(kind)) + 1e-9) {
                dialogs().message("The build rate exceeds the free capacity of the complex");
                return false;
            }
        }
    }
    if (fleetID == 0 && t->FleetID) fleetID = t->FleetID.value();  // no fleet chosen keeps the stored one
    if (fleetID && !rows::first<row::Fleet>(db(), "WHERE FleetID = ? AND RaceID = ?", {fleetID, t->RaceID.value()})) fleetID = t->FleetID.value();
    t->UnitName = name;
    t->BuildRate = *r;
    t->CompletedSpaces = *done;
    t->FleetID = FleetId(fleetID);
    rows::update(db(), *t, &row::ShipyardTask::UnitName, &row::ShipyardTask::BuildRate, &row::ShipyardTask::CompletedSpaces,
                 &row::ShipyardTask::FleetID);
    return true;
}

}  // namespace vt::shipyards

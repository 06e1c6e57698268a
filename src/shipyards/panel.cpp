#include "shipyards/panel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/loggedon.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/lookups.h"
#include "core/numberbox.h"
#include "core/passwords.h"
#include "core/removal.h"
#include "core/rounding.h"
#include "core/rules/expendabletech.h"
#include "core/rules/kinds.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/text.h"
#include "row/Expendables.h"
#include "row/Fleet.h"
#include "row/GovType.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/AdminCommand.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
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
#include "core/listedraces.h"
#include "shipyards/panelparts.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;
using panelparts::itemsOf;
using panelparts::num;
using panelparts::taskTypeRow;

}  // namespace

namespace {

// Classes of one name (a fleet given by another race brings a copy of its class under the same
// name) are told apart by their ids, in every class list of the panel.
std::vector<FillItem> classItems(const std::vector<row::ShipClass>& classes, RaceId raceID) {
    std::map<std::string, int> named;
    for (const auto& c : rows::select<row::ShipClass>(db(), "WHERE RaceID = ?", {raceID})) ++named[c.ClassName];
    return itemsOf(classes, [&](const row::ShipClass& c) {
        const bool shared = named[c.ClassName] > 1;
        return FillItem{shared ? c.ClassName + " (class " + std::to_string(c.ShipClassID.value()) + ")" : c.ClassName, c.ShipClassID.value()};
    });
}

}  // namespace

int Choice::find(int32_t data) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].itemData == data) return static_cast<int>(i);
    return -1;
}

// ---- opening, race and complex -------------------------------------------------------------

void ShipyardPanel::load(ShipyardId openShipyardID) {
    bPlanetary = false;
    nSystemID = SystemId();
    nOpenShipyardID = openShipyardID;
    sort.items = {{"Creation Order", 0}, {"Name", 1}, {"Preset Order", 2}, {"Sector, Name", 3}};
    PopulateTaskType();
    PopulateRaceList();
}

void ShipyardPanel::PopulateRaceList() {
    race.clear();
    race.items = itemsOf(listedRaces(RaceOrder::ByTitle),
                         [](const row::Race& r) { return FillItem{r.RaceTitle, r.RaceID.value()}; });
}

void ShipyardPanel::showRace(RaceId raceID, const RaceAccess& granted) {
    race.current = race.find(raceID.value());
    if (!race.chosen()) return;
    access = granted;
    bRaceLoading = true;
    box.TL.clear();
    const auto r = rows::find<row::Race>(db(), RaceId(race.id()));
    const row::GovType* gov = r ? rules<row::GovType>()->find(r->GovTypeID) : nullptr;
    if (!r || !gov || r->GameID != currentGameId()) {
        notices.push_back(kNoRaceRecord);
    } else if (!granted.covers(r->RaceID)) {
        // Refused: the window is left on no race, so nothing of the race before stays reachable.
        notices.push_back(kRefusedRace);
        nRaceID = RaceId();
        nShipyardID = ShipyardId();
        shipyard.clear();
        shipyardText.clear();
        fleet.clear();
        complexFleet.clear();
        cls.clear();
        refit.clear();
        ship.clear();
        tasks.clear();
        nTaskID = TaskId();
        chooseComplex(-1);
        return;
    } else {
        nRaceID = r->RaceID;
        box.TL = std::to_string(r->TechLevel);
        sort.current = std::clamp(r->AlphaShipyards, 0, 3);
        tick.names = r->ShipNames != 0;
        nConstMod = static_cast<float>(gov->ConstMod);
    }
    bRaceLoading = false;
    tasks.clear();
    nTaskID = TaskId();
    bNewRace = true;
    PopulateFleetList();
    bNewRace = false;
    PopulateShipyards();
    PopulateClassList();
}

void ShipyardPanel::chooseSort(int index) {
    requireShown();
    sort.current = index;
    if (!bRaceLoading) PopulateShipyards();
}

void ShipyardPanel::PopulateShipyards() {
    requireShown();
    shipyard.clear();
    if (nRaceID.value() > 0) {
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
    if (nOpenShipyardID) {
        pick = shipyard.find(nOpenShipyardID.value());
        nOpenShipyardID = ShipyardId();
    } else if (!shipyard.items.empty()) {
        pick = 0;
    }
    if (pick < 0) nShipyardID = ShipyardId();
    chooseComplex(pick);
}

void ShipyardPanel::chooseComplex(int index) {
    requireShown();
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
    nShipyardID = ShipyardId(shipyard.id());
    if (auto y = rows::find<row::Shipyards>(db(), nShipyardID)) {
        setPlanet(y->PlanetaryBuild != 0);
        if (int i = fleet.find(y->FleetID.value()); i >= 0 && y->FleetID) chooseFleet(i);
        if (int i = complexFleet.find(y->ComplexFleetID.value()); i >= 0 && y->ComplexFleetID) chooseComplexFleet(i);
    }
    DisplayComplexInfo();
    chooseTaskType(buildsAnything() ? 0 : std::min<int>(8, static_cast<int>(taskType.items.size()) - 1));
    enabled.cmdTask = true;
}

namespace {
// The kinds whose lists offer the ships where the complex fleet stands.
bool worksOnAShip(int32_t kind) { return kind == kRepair || kind == kRefit || kind == kReactivate; }
}  // namespace

void ShipyardPanel::chooseComplexFleet(int index) {
    requireShown();
    complexFleet.current = index;
    if (!complexFleet.chosen()) return;
    if (auto f = rows::find<row::Fleet>(db(), FleetId(complexFleet.id()))) nSystemID = f->SystemID;
}

void ShipyardPanel::pickComplexFleet(int index) {
    chooseComplexFleet(index);
    // The user's own choice: the lists of ships worked on follow it at once, not at the next kind.
    if (!complexFleet.chosen() || !taskType.chosen() || !worksOnAShip(nTaskTypeID.value())) return;
    PopulateClassList();
    if (!cls.chosen()) {
        // No ship of the race there: nothing of the system before stays on offer.
        ship.clear();
        chooseClass(-1);
    }
}

void ShipyardPanel::DisplayComplexInfo() {
    requireShown();
    const int32_t techLevel = static_cast<int32_t>(num(box.TL));
    const ComplexDisplay d = complexDisplay(nShipyardID, nRaceID, techLevel, nConstMod, nLeftOutTaskID);
    if (!d.refusal.empty()) notices.push_back(d.refusal);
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
    requireShown();
    tasks.clear();
    std::map<int32_t, std::string> fleetNames;
    for (const auto& f : rows::select<row::Fleet>(db(), "WHERE RaceID = ?", {nRaceID})) fleetNames.emplace(f.FleetID.value(), f.FleetName);
    for (const auto& t : rows::select<row::ShipyardTask>(db(), "WHERE ShipyardID = ? ORDER BY TaskID", {nShipyardID})) {
        TaskLine l{t.TaskID, t.TaskDescription, t.UnitName, fmt1(t.Cost), singleText(t.TotalSpaces), singleText(t.BuildRate),
                   singleText(t.CompletedSpaces), "No assignment"};
        if (t.FleetID) {
            if (auto it = fleetNames.find(t.FleetID.value()); it != fleetNames.end()) l.fleet = it->second;
        } else if (t.TaskTypeID.value() == kRepair || t.TaskTypeID.value() == kRefit) {
            l.fleet = "Current Fleet";
        }
        tasks.push_back(std::move(l));
    }
    nTaskID = TaskId();
}

void ShipyardPanel::refreshFigures() {
    const TaskId keep = nTaskID;
    if (nShipyardID.value() > 0 && shipyard.chosen()) DisplayComplexInfo();
    for (const auto& t : tasks)
        if (t.taskID == keep) nTaskID = keep;
}

void ShipyardPanel::followRace() {
    if (!nRaceID.real() || bRaceLoading) return;
    const auto r = rows::find<row::Race>(db(), nRaceID);
    const row::GovType* gov = r ? rules<row::GovType>()->find(r->GovTypeID) : nullptr;
    if (!r || !gov) return;
    const std::string tl = std::to_string(r->TechLevel);
    const float mod = static_cast<float>(gov->ConstMod);
    if (tl == box.TL && mod == nConstMod) return;
    box.TL = tl;
    nConstMod = mod;
    refreshFigures();
}

void ShipyardPanel::PopulateFleetList() {
    requireShown();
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

SystemId ShipyardPanel::gotoSystem(std::string& refusal) const {
    refusal.clear();
    if (!race.chosen() || race.id() != loggedOnRace().value()) {
        refusal = kGotoRefused;
        return SystemId();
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

bool ShipyardPanel::buildsAnything() const { return num(box.SY) > 0 || num(box.SYM) > 0 || bPlanetary; }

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
            if (!buildsAnything()) {
                notices.push_back(kNoFacilities);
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
        nTaskTypeID = t->TaskTypeID;
        bShowObsolete = t->ShowObsolete;
    }
    applyTaskType(nTaskTypeID.value());
    PopulateClassList();
    // No ship of the race where the complex fleet stands: the ships of the kind before are not on offer.
    if (!cls.chosen() && worksOnAShip(nTaskTypeID.value())) ship.clear();
    if (shown.sc && !sc.items.empty()) chooseSC(0);
    else chooseClass(cls.current);
}

void ShipyardPanel::chooseFleet(int index) {
    fleet.current = index;
    if (fleet.chosen()) nFleetID = FleetId(fleet.id());
}

void ShipyardPanel::PopulateClassList() {
    requireShown();
    cls.clear();
    refit.clear();
    std::string where = "WHERE RaceID = ?";
    Params ps{nRaceID};
    switch (nTaskTypeID.value()) {
        case kBuild: where += " AND DesignTypeID IN (1, 2, 3, 5) AND PrefabID = 0"; break;
        case kBuildStation: where += " AND DesignTypeID IN (4, 8) AND PrefabID = 0"; break;
        case kPrefab: case kAssemble: case kFastAssemble: where += " AND PrefabID > 0"; break;
        case kRepair: case kRefit: case kReactivate:
            // The ships where the chosen complex fleet stands: a fleet chosen away offers the ships
            // there, and Add Task asks before it works on one away from the complex as stored.
            where += " AND PrefabID = 0 AND (ShipClassID IN (SELECT s.ShipClassID FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID"
                     " WHERE f.SystemID = ?) OR ShipClassID IN (SELECT ShipClassID FROM Ship WHERE ShipID = ?))";
            ps.push_back(nSystemID);
            ps.push_back(nTaskShipID);
            break;
        case kBuildPDC: where += " AND DesignTypeID IN (6, 7) AND PrefabID = 0"; break;
        default: where += " AND PrefabID = 0"; break;
    }
    if (!bShowObsolete) where += " AND Obsolete = 0";
    cls.items = classItems(rows::select<row::ShipClass>(db(), where + " ORDER BY ClassName COLLATE NATURALSORT, ShipClassID", ps), nRaceID);
    if (!cls.items.empty()) chooseClass(0);
}

void ShipyardPanel::PopulateRefitClasses(ShipClassId classID) {
    requireShown();
    if (!cls.chosen()) return;
    refit.clear();
    const Variant hull = db().scalar(
        "SELECT d.HullTypeID FROM ShipClass c JOIN ShipDesign d ON d.ShipDesignID = c.DesignID WHERE c.ShipClassID = ?", {classID});
    refit.items = classItems(
        rows::select<row::ShipClass>(db(),
                                     "WHERE ShipClassID <> ? AND Obsolete = 0 AND DesignID IN (SELECT ShipDesignID FROM ShipDesign"
                                     " WHERE HullTypeID = ? AND RaceID = ?) ORDER BY ClassName COLLATE NATURALSORT, ShipClassID",
                                     {classID, hull.toLongOr(0), nRaceID}),
        nRaceID);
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
    requireShown();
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
    requireShown();
    ship.clear();
    if (nTaskTypeID.value() == kSmallCraft || nTaskTypeID.value() == kMiscBuild) ship.items.push_back({"Assign to System", 0});
    std::string where = "WHERE ShipClassID = ?";
    Params ps{nClassID};
    if (nTaskTypeID.value() == kRepair || nTaskTypeID.value() == kRefit) {
        where += " AND (FleetID IN (SELECT FleetID FROM Fleet WHERE SystemID = ?) OR ShipID = ?)";
        ps.push_back(nSystemID);
        ps.push_back(nTaskShipID);
    } else if (nTaskTypeID.value() == kReactivate) {
        where += " AND (FleetID IN (SELECT FleetID FROM Fleet WHERE SystemID = ? AND ReadinessID = 1)"
                 " OR ShipID IN (SELECT s.ShipID FROM Ship s JOIN Fleet f ON f.FleetID = s.FleetID WHERE s.ShipID = ? AND f.ReadinessID = 1))";
        ps.push_back(nSystemID);
        ps.push_back(nTaskShipID);
    }
    const bool assembly = nTaskTypeID.value() == kAssemble || nTaskTypeID.value() == kFastAssemble;
    for (const auto& s : rows::select<row::Ship>(db(), where + " ORDER BY ShipName COLLATE NATURALSORT, ShipID", ps))
        ship.items.push_back({assembly && s.Transit ? s.ShipName + " (In Transit)" : s.ShipName, s.ShipID.value()});
    if (!ship.items.empty()) chooseShip(0);
}


// ---- commands on complexes -------------------------------------------------------------------

void ShipyardPanel::selectShipyardByText(const std::string& text) {
    for (size_t i = 0; i < shipyard.items.size(); ++i)
        if (shipyard.items[i].text == text) {
            chooseComplex(static_cast<int>(i));
            return;
        }
}

void ShipyardPanel::requireShown() const {
    if (nRaceID) access.require(nRaceID, kRefusedRace);
}

void ShipyardPanel::requireRace() const {
    access.require(nRaceID, kRefusedRace);
    if (nShipyardID.value() > 0) {
        const auto y = rows::find<row::Shipyards>(db(), nShipyardID);
        if (y && y->RaceID != nRaceID) access.require(y->RaceID, kRefusedRace);
    }
}

std::optional<NewComplex> ShipyardPanel::complexToMake(std::string& refusal) const {
    refusal.clear();
    if (!race.chosen() || !nRaceID) {
        refusal = "Please Choose a Race";
        return std::nullopt;
    }
    return NewComplex{access, nRaceID, complexFleet.chosen() ? FleetId(complexFleet.id()) : FleetId()};
}

CommandRefusal NewComplex::check() const {
    if (!complexFleetID) return "Please choose the fleet in which the complex's shipyard modules are located";
    return std::nullopt;
}

void NewComplex::apply() {
    row::Shipyards y;
    y.RaceID = raceID;
    y.ShipyardName = kPlaceholder;
    y.ComplexFleetID = complexFleetID;
    rows::insert(db(), y);
}

void ShipyardPanel::complexMade() {
    PopulateShipyards();
    selectShipyardByText(kPlaceholder);
    enabled.cmdNew = enabled.cmdTask = enabled.cmdClose = false;
    enabled.cmdUpdate = enabled.cmdDelete = true;
}

SaveComplex ShipyardPanel::complexToSave() const {
    SaveComplex save{access,
                     nShipyardID,
                     shipyardText,
                     static_cast<int32_t>(num(box.SY)),
                     static_cast<int32_t>(num(box.SYM)),
                     static_cast<int32_t>(num(box.MS)),
                     tick.planet,
                     complexFleet.chosen() ? FleetId(complexFleet.id()) : FleetId()};
    // A player saves the name, the tick and the fleet; the counts stay as the referee stored them.
    if (!access.spaceMaster())
        if (const auto y = rows::find<row::Shipyards>(db(), nShipyardID)) {
            save.modules = y->Modules;
            save.mobiles = y->Mobiles;
            save.machines = y->Machines;
        }
    return save;
}

CommandRefusal SaveComplex::check(RaceId race) const {
    const RaceId owner = race;
    // The name is not compared with the race's other complexes; a name of blanks is a name as
    // typed: only the placeholder and no name at all are none.
    if (name == kPlaceholder || name.empty()) return kUniqueName;
    if (!complexFleetID) return "Please select a fleet which contains those units with shipyard modules which will form the shipyard complex";
    if (!owner) return kNoComplexToSave;
    return std::nullopt;
}

// The complex's modules and machine shops are the referee's: they decide what it can build.
RefereeFields SaveComplex::refereeFields() const {
    return RefereeFields()
        .field(shipyardID, "Modules", modules, "Shipyards")
        .field(shipyardID, "Mobiles", mobiles, "Mobile Shipyards")
        .field(shipyardID, "Machines", machines, "Machine Shops");
}

void SaveComplex::apply() {
    auto y = rows::get<row::Shipyards>(db(), shipyardID);
    y.ShipyardName = name;
    y.Modules = modules;
    y.Mobiles = mobiles;
    y.Machines = machines;
    y.PlanetaryBuild = planetary ? 1 : 0;
    y.ComplexFleetID = complexFleetID;
    rows::update(db(), y, &row::Shipyards::ShipyardName, &row::Shipyards::Modules, &row::Shipyards::Mobiles,
                 &row::Shipyards::Machines, &row::Shipyards::PlanetaryBuild, &row::Shipyards::ComplexFleetID);
}

void ShipyardPanel::complexSaved(bool done, const std::string& name) {
    if (done) {
        // The saved complex stays chosen, by its id: another of the race's may bear its name.
        const ShipyardId saved = nShipyardID;
        PopulateShipyards();
        if (const int at = shipyard.find(saved.value()); at >= 0) chooseComplex(at);
        else selectShipyardByText(name);
        enabled.cmdNew = enabled.cmdTask = enabled.cmdClose = true;
    } else if (!nShipyardID || !rows::find<row::Shipyards>(db(), nShipyardID)) {
        // The complex is gone: the window may make another or close.
        enabled.cmdNew = enabled.cmdTask = enabled.cmdClose = true;
    }
}

std::vector<std::string> ShipyardPanel::deleteComplexQuestions() const {
    std::vector<std::string> out{"Are you sure you want to delete this shipyard complex?"};
    if (!tasks.empty()) out.push_back("There are outstanding shipyard tasks. Are you REALLY sure you want to delete this shipyard complex?");
    return out;
}

void DeleteComplex::apply() {
    // The complex goes with its tasks, so no task is left working for a complex that is gone.
    removal::removeOrRaise(db(), "Shipyards", "SELECT ?", {shipyardID}, "the shipyard complex");
    UpdateTurnConstruction();
}

void ShipyardPanel::complexDeleted(bool done) {
    if (done) {
        PopulateShipyards();
        if (shipyard.items.empty()) {
            nShipyardID = ShipyardId();
            BlankFields();
            enabled.cmdUpdate = enabled.cmdDelete = false;
        }
    }
    enabled.cmdNew = enabled.cmdClose = true;
}

std::optional<SetDefaultFleet> ShipyardPanel::defaultFleetOf(std::string& refusal) const {
    refusal.clear();
    if (!fleet.chosen()) {
        refusal = "Please choose a fleet";
        return std::nullopt;
    }
    if (!shown.fleet || !shown.taskFrame) {
        refusal = "Cannot select a default fleet when this task type is active";
        return std::nullopt;
    }
    return SetDefaultFleet{access, nShipyardID, FleetId(fleet.id())};
}

CommandRefusal SetDefaultFleet::check(RaceId race) const {
    const RaceId owner = race;
    if (!owner) return kNoComplexSelected;
    return std::nullopt;
}

void SetYardChoice::apply() {
    const char* column = which == YardChoice::Sort ? "AlphaShipyards" : "ShipNames";
    db().execute(std::string("UPDATE Race SET ") + column + " = ? WHERE RaceID = ?", {value, raceID});
}

void SetDefaultFleet::apply() {
    auto y = rows::get<row::Shipyards>(db(), shipyardID);
    y.FleetID = fleetID;
    rows::update(db(), y, &row::Shipyards::FleetID);
}

}  // namespace vt::shipyards

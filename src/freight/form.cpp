// The race, the colonist start and destination, and the cargo selections of the freight form.
#include "freight/form.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/action.h"
#include "core/gamesettings.h"
#include "core/shorthand.h"
#include "core/db/rows.h"
#include "core/moneytext.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/rules/catalogue.h"
#include "core/rules/expendabletech.h"
#include "core/state.h"
#include "core/text.h"
#include "core/listedraces.h"
#include "economy/income.h"
#include "economy/racemoney.h"
#include "freight/colonies.h"
#include "freight/distance.h"
#include "freight/population.h"
#include "row/Expendables.h"
#include "row/Fleet.h"
#include "row/GovType.h"
#include "row/Moon.h"
#include "row/MoonName.h"
#include "row/Planet.h"
#include "row/PlanetName.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/Ship.h"
#include "row/ShipClass.h"
#include "row/Star.h"
#include "row/System.h"
#include "row/SystemItem.h"
#include "row/TechSystem.h"
#include "universe/habitability.h"

namespace vt::freight {

namespace {

using vt::shorthand::db;
using vt::shorthand::id;

constexpr int kStmpChoices = kStmpCount;

std::map<int32_t, std::string> planetNames(int32_t race) {
    std::map<int32_t, std::string> out;
    for (const auto& n : rows::select<row::PlanetName>(db(), "WHERE RaceID = ?", {id(race)})) out[n.PlanetID.value()] = n.PlanetName_;
    return out;
}

std::map<int32_t, std::string> moonNames(int32_t race) {
    std::map<int32_t, std::string> out;
    for (const auto& n : rows::select<row::MoonName>(db(), "WHERE RaceID = ?", {id(race)})) out[n.MoonID.value()] = n.MoonName_;
    return out;
}

template <class M>
std::string named(const M& names, int32_t id, const std::string& own) {
    auto it = names.find(id);
    return it != names.end() ? it->second : own;
}

std::vector<row::Planet> planetsOf(int32_t system) {
    std::vector<row::Planet> out;
    for (auto& [p, s] : rows::join<row::Planet, row::Star>(db(), "Planet JOIN Star ON Star.StarID = Planet.StarID WHERE Star.SystemID = ?"
                                                                 " ORDER BY Star.StarID, Planet.PlanetID",
                                                           {id(system)}))
        out.push_back(std::move(p));
    return out;
}

// Distance and duration between two systems, as the task boxes show them.
void showDistance(FreightForm& f, int32_t start, int32_t dest) {
    if (start == dest) {
        f.txtDist = "0";
        f.txtTurns = "0";
        return;
    }
    const int32_t d = CalculateSystemDistance(SystemId(start), SystemId(dest), RaceId(f.race.id()), f.avoidHostile);
    if (d == -1) {
        f.txtDist = kNoPath;
        f.txtTurns = "0";
        return;
    }
    f.txtDist = std::to_string(d);
    f.txtTurns = turnsText(d, f.nTaskDurationSMP);
}

std::string populationText(float pu) { return GeneralText(pu, 7); }

// Selects the entry of `id` when listed; true when it did.
bool preselect(Choice& c, int32_t id) {
    if (id < 1) return false;
    const int i = c.find(id);
    if (i < 0) return false;
    c.index = i;
    return true;
}

}  // namespace

Choice freightRaces() {
    Choice races;
    for (const auto& r : listedRaces(RaceOrder::ByTitle))
        races.add(r.RaceTitle, r.RaceID.value());
    return races;
}

static void refillForRace(FreightForm& f) {
    populateSystems(f);
    populateStartSystem(f);
    populateFleetList(f);
    displayCFNDetails(f);
}

void loadRace(FreightForm& f, RaceId raceID, const RaceAccess& access) {
    const int shown = f.nCFNRaceID ? f.race.find(f.nCFNRaceID.value()) : -1;
    f.race.index = f.race.find(raceID.value());
    if (!f.race.chosen()) {
        f.race.index = shown;
        return;
    }
    auto race = rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?",
                                       {id(f.race.id()), game().nGameID});
    if (!race) {
        f.told.push_back("No Record of Race in cboRace_Click");
        f.race.index = shown;
        if (f.race.chosen()) refillForRace(f);
        return;
    }
    access.require(race->RaceID, kCFNRefused);
    f.access = access;
    f.nCFNRaceID = race->RaceID;
    // A stored value outside the list leaves durations unknown until a value is chosen.
    f.nTaskDurationSMP = race->TaskDurationSMP >= 1 && race->TaskDurationSMP <= kStmpChoices ? race->TaskDurationSMP : 0;
    if (const auto* gov = rules<row::GovType>()->find(race->GovTypeID)) {
        f.sngPTUSize = static_cast<float>(gov->PTUSize);
    } else {
        f.told.push_back("No government type record found for this race. Calculation assumes normal PTU size");
        f.sngPTUSize = 1;
    }
    f.bLoadingRace = true;
    f.stmp = f.nTaskDurationSMP - 1;
    f.bLoadingRace = false;
    refillForRace(f);
}

void stmpChosen(FreightForm& f, int index) {
    if (index < 0 || index >= kStmpChoices || f.bLoadingRace) return;
    f.stmp = index;
    f.nTaskDurationSMP = index + 1;
    if (f.colonisation) chooseSystem(f, f.system.index);
    else chooseSIStart(f, f.siStart.index);
}

void SetTaskDuration::apply() {
    auto race = rows::find<row::Race>(db(), raceID);
    race->TaskDurationSMP = smp;
    rows::update(db(), *race, &row::Race::TaskDurationSMP);
}

void setColonisation(FreightForm& f, bool colonisation) {
    f.colonisation = colonisation;
    if (colonisation) {
        if (!f.system.chosen()) return;
        f.inSystemShown = true;
        if (f.destSystem.chosen()) showDistance(f, f.system.id(), f.destSystem.id());
        CalculateCFNColCost(f);
    } else {
        if (!f.siStart.chosen()) return;
        f.inSystemShown = false;
        chooseSIStart(f, f.siStart.index);
    }
}

void chooseCargoTab(FreightForm& f, int tab) {
    f.cargoTab = tab;
    if (tab == 0) CalculateCFNSICost(f);
    else if (tab == 1) CalculateCFNPUCost(f);
}

void setAvoidHostile(FreightForm& f, bool avoid) {
    f.avoidHostile = avoid;
    setColonisation(f, f.colonisation);
}

void setPlanetsOnly(FreightForm& f, bool planetsOnly) {
    f.planetsOnly = planetsOnly;
    if (f.race.chosen()) loadRace(f, RaceId(f.race.id()), f.access);
}

void setNormalCost(FreightForm& f, bool normal) {
    f.normalCost = normal;
    CalculateCFNColCost(f);
}

// --- Colonist start -----------------------------------------------------------------------

void populateStartSystem(FreightForm& f) {
    if (!f.race.chosen()) return;
    f.system.clear();
    const int32_t race = f.nCFNRaceID.value();
    std::string where = "WHERE RaceID = ?";
    Params p{id(race)};
    if (f.planetsOnly) {
        where += " AND EXISTS (SELECT 1 FROM Planet JOIN Star ON Star.StarID = Planet.StarID WHERE Star.SystemID = RaceSysSurvey.SystemID"
                 " AND (Planet.RaceID = ? OR Planet.RaceID2 = ?))";
        p.push_back(id(race));
        p.push_back(id(race));
    }
    for (const auto& s : rows::select<row::RaceSysSurvey>(db(), where + " ORDER BY Name COLLATE NATURALSORT", p))
        f.system.add(s.Name, s.SystemID.value());
    const int handed = f.system.find(windowValues().nCFNStartSystemID.value());
    if (handed >= 0 && windowValues().nCFNStartSystemID.value() >= 1) chooseSystem(f, handed);
    else if (!f.system.items.empty()) chooseSystem(f, 0);
}

static void populateStartPlanets(FreightForm& f, int32_t system) {
    f.planet.clear();
    f.moon.clear();
    f.planet.add("Spare System PTU", 0);
    const int32_t race = f.nCFNRaceID.value();
    const auto names = planetNames(race);
    for (const auto& p : planetsOf(system)) {
        bool qualifies = p.RaceID.value() == race || p.RaceID2 == race;
        if (!qualifies)
            qualifies = !rows::select<row::Moon>(db(), "WHERE PlanetID = ? AND (RaceID = ? OR RaceID2 = ?) LIMIT 1",
                                                 {p.PlanetID, id(race), id(race)})
                             .empty();
        if (qualifies) f.planet.add(named(names, p.PlanetID.value(), p.Name), p.PlanetID.value());
    }
    choosePlanet(f, 0);
}

static void populateStartMoons(FreightForm& f, int32_t planet) {
    f.moon.clear();
    f.moon.add("No moon selected", 0);
    const int32_t race = f.nCFNRaceID.value();
    const auto names = moonNames(race);
    for (const auto& m : rows::select<row::Moon>(db(), "WHERE PlanetID = ? AND (RaceID = ? OR RaceID2 = ?) ORDER BY MoonID",
                                                 {id(planet), id(race), id(race)}))
        f.moon.add(named(names, m.MoonID.value(), m.Name), m.MoonID.value());
    chooseMoon(f, 0);
}

// The start system's shuttles and income, and the in-system capacity its tasks leave.
static void showInSystemCapacity(FreightForm& f) {
    const int32_t sys = f.system.id(), race = f.nCFNRaceID.value();
    const int32_t shuttles = economy::CountSystemCFNItems(RaceId(race), SystemId(sys));
    const int32_t used = GetInSysCapacityUsed(f, RaceId(race), SystemId(sys));
    double population = 0;
    const double income = economy::CalculateSystemIncome(SystemId(sys), RaceId(race), population);
    const int32_t capacity = 2 * shuttles + (income >= 200 ? static_cast<int32_t>(std::floor(income / 100)) : 0);
    f.txtPTUCapacity = std::to_string(capacity);
    f.txtPTUAvail = std::to_string(capacity - used);
    f.txtSysIncome = MoneyText(income);  // as the ledger and the map show a system's income
    f.txtShuttles = std::to_string(shuttles);
}

void chooseSystem(FreightForm& f, int index) {
    f.system.index = index;
    if (!f.system.chosen()) return;
    const int32_t sys = f.system.id();
    f.inSystemCaption = f.system.text() + " in-system capacity";
    if (f.colonisation && f.destSystem.chosen()) showDistance(f, sys, f.destSystem.id());
    f.inSystemShown = LeadingNumber(f.txtDist) == 0;
    populateStartPlanets(f, sys);
    showInSystemCapacity(f);
}

void choosePlanet(FreightForm& f, int index) {
    requireChosenRace(f);
    f.planet.index = index;
    if (!f.planet.chosen()) return;
    f.bStartIsMoon = false;
    if (index == 0) {
        f.txtPU = "N/A";
        f.txtPTU = FixedText(CalculateSparePTU(f.nCFNRaceID, SystemId(f.system.id())), 1);
        f.moon.clear();
        f.moon.add("N/A", 0);
        f.moon.index = 0;
        return;
    }
    const int32_t planet = f.planet.id();
    populateStartMoons(f, planet);
    float pu = 0, ptu = 0;
    CalculatePlanetPopulation(f.nCFNRaceID, PlanetId(planet), pu, ptu);
    if (pu == -1) {
        f.txtPU = "Alien";
        f.txtPTU = "Populations";
    } else {
        auto p = rows::find<row::Planet>(db(), PlanetId(planet));
        f.txtPU = p && p->Type == "Ast" ? "(" + FixedText(pu, 1) + ")" : populationText(pu);
        f.txtPTU = FixedText(ptu, 1);
    }
    CalculateCFNColCost(f);
}

void refreshStartFigures(FreightForm& f) {
    if (!f.race.chosen() || !f.system.chosen()) return;
    showInSystemCapacity(f);
    if (!f.planet.chosen()) return;
    const int moon = f.bStartIsMoon ? f.moon.index : 0;
    choosePlanet(f, f.planet.index);
    if (moon > 0 && moon < static_cast<int>(f.moon.items.size())) chooseMoon(f, moon);
}

void chooseMoon(FreightForm& f, int index) {
    requireChosenRace(f);
    f.moon.index = index;
    if (!f.moon.chosen() || f.moon.text() == "N/A") return;
    if (index == 0 && f.bStartIsMoon) {
        choosePlanet(f, f.planet.index);
        return;
    }
    f.bStartIsMoon = true;
    float pu = 0, ptu = 0;
    CalculateMoonPopulation(f.nCFNRaceID, MoonId(f.moon.id()), pu, ptu);
    if (pu == -1) {
        f.txtPU = "Alien";
        f.txtPTU = "Populations";
    } else {
        f.txtPU = populationText(pu);
        f.txtPTU = FixedText(ptu, 1);
    }
    CalculateCFNColCost(f);
}

void setPTUMoved(FreightForm& f, const std::string& text) {
    f.txtPTUMoved = text;
    CalculateCFNColCost(f);
}

// --- Colonist destination ------------------------------------------------------------------

void populateSystems(FreightForm& f) {
    if (!f.race.chosen()) return;
    f.destSystem.clear();
    f.siStart.clear();
    f.siDest.clear();
    for (auto& [s, v] : rows::join<row::System, row::RaceSysSurvey>(
             db(), "System JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = System.SystemID WHERE System.GameID = ? AND RaceSysSurvey.RaceID = ?"
                   " ORDER BY RaceSysSurvey.Name COLLATE NATURALSORT",
             {game().nGameID, id(f.race.id())})) {
        if (s.SystemTypeID.value() > 2) f.destSystem.add(v.Name, s.SystemID.value());
        f.siStart.add(v.Name, s.SystemID.value());
        f.siDest.add(v.Name, s.SystemID.value());
    }
    const int32_t dest = windowValues().nCFNDestSystemID.value();
    const int32_t start = windowValues().nCFNStartSystemID.value();
    if (preselect(f.destSystem, dest)) chooseDestSystem(f, f.destSystem.index);
    if (preselect(f.siDest, dest)) chooseSIDest(f, f.siDest.index);
    if (preselect(f.siStart, start)) chooseSIStart(f, f.siStart.index);
    if (!f.destSystem.items.empty() && !f.destSystem.chosen()) chooseDestSystem(f, 0);
    if (!f.siDest.items.empty() && !f.siDest.chosen()) chooseSIDest(f, 0);
    if (!f.siStart.items.empty() && !f.siStart.chosen()) chooseSIStart(f, 0);
}

static void populateDestMoons(FreightForm& f, int32_t planet) {
    f.destMoon.clear();
    auto p = rows::find<row::Planet>(db(), PlanetId(planet));
    if (!p) {
        f.told.push_back("ERROR: Planet Not Found in PopulateDestMoons");
        return;
    }
    f.destMoon.add(p->Type == "Ast" ? "Create New Asteroids" : "No moon selected", 0);
    const auto names = moonNames(f.nCFNRaceID.value());
    for (const auto& m : rows::select<row::Moon>(db(), "WHERE PlanetID = ? ORDER BY MoonID", {id(planet)}))
        f.destMoon.add(named(names, m.MoonID.value(), m.Name), m.MoonID.value());
    chooseDestMoon(f, 0);
}

static void populateDestPlanets(FreightForm& f, int32_t system) {
    f.destPlanet.clear();
    f.destMoon.clear();
    f.destPlanet.add("Populate O2 Bodies", 0);
    f.destPlanet.add("Populate O1 Bodies", 0);
    const auto names = planetNames(f.nCFNRaceID.value());
    for (const auto& p : planetsOf(system)) f.destPlanet.add(named(names, p.PlanetID.value(), p.Name), p.PlanetID.value());
    chooseDestPlanet(f, 0);
}

void chooseDestSystem(FreightForm& f, int index) {
    requireChosenRace(f);
    f.destSystem.index = index;
    if (!f.destSystem.chosen()) return;
    if (f.colonisation && f.system.chosen()) showDistance(f, f.system.id(), f.destSystem.id());
    f.inSystemShown = LeadingNumber(f.txtDist) == 0;
    populateDestPlanets(f, f.destSystem.id());
}

std::optional<DestEnvironment> planetEnvironment(RaceId raceID, const BodyInfo& info) {
    if (info.envValue == 1) {
        SetRaceHIValues(raceID);
        const auto& hi = habitability();
        const bool benignIndex = info.habIndex >= 0 && info.habIndex < 12 && hi.RaceHI[info.habIndex] == 1;
        if (info.type == "T") {
            if (hi.nHIMode == 1 || hi.nHIMode == 2) {
                if (!info.surveyed) return DestEnvironment{0, "Compatible"};
                if (benignIndex) return DestEnvironment{1, "Benign"};
                return DestEnvironment{2, "Harsh"};
            }
            if (hi.nHIMode == 0) return DestEnvironment{3, "Hostile"};
        } else if (info.type == "ST") {
            if (hi.nHIMode == 0 || hi.nHIMode == 2) return DestEnvironment{1, "Benign"};
            if (hi.nHIMode == 1) return DestEnvironment{3, "Hostile"};
        }
        return std::nullopt;
    }
    if (info.envValue == 4 || info.envValue == 5) return DestEnvironment{info.envValue, info.environment};
    return DestEnvironment{0, info.environment};
}

void chooseDestPlanet(FreightForm& f, int index) {
    requireChosenRace(f);
    f.destPlanet.index = index;
    if (!f.destPlanet.chosen()) return;
    f.bDestIsMoon = false;
    const int32_t planet = f.destPlanet.id();
    if (planet <= 0) {
        f.destMoon.clear();
        f.destMoon.add("N/A", 0);
        chooseDestMoon(f, 0);
        const bool o1 = index != 0;
        f.txtEV = o1 ? "Extreme" : "Desolate";
        f.nDestEnvironment = o1 ? 5 : 4;
        f.txtMC = O2BodyStatus(f.nCFNRaceID, SystemId(f.destSystem.id()), o1);
    } else {
        populateDestMoons(f, planet);
        BodyInfo info;
        GetPlanetInfo(PlanetId(planet), f.nCFNRaceID, info);
        if (const auto env = planetEnvironment(f.nCFNRaceID, info)) {
            f.txtEV = env->text;
            f.nDestEnvironment = env->code;
        }
        f.txtMC = info.envValue == 1 || info.envValue == 4 || info.envValue == 5 ? (info.surveyed ? info.mineral : "Unsurveyed") : "N/A";
        float pu = 0, ptu = 0;
        CalculatePlanetPopulation(f.nCFNRaceID, PlanetId(planet), pu, ptu);
        if (pu == -1) f.txtDPU = "No Space";
        else f.txtDPU = info.type == "Ast" ? "(" + FixedText(pu, 1) + ")" : populationText(pu);
    }
    CalculateCFNColCost(f);
}

void chooseDestMoon(FreightForm& f, int index) {
    requireChosenRace(f);
    f.destMoon.index = index;
    if (!f.destMoon.chosen()) return;
    if (f.bDestIsMoon && index == 0) {
        chooseDestPlanet(f, f.destPlanet.index);
        return;
    }
    f.bDestIsMoon = true;
    BodyInfo info;
    GetMoonInfo(MoonId(f.destMoon.id()), f.nCFNRaceID, info);
    f.nDestEnvironment = info.envValue;
    f.txtEV = info.envValue == 5 ? "Extreme" : "Desolate";
    f.txtMC = info.surveyed ? info.mineral : "Unsurveyed";
    float pu = 0, ptu = 0;
    CalculateMoonPopulation(f.nCFNRaceID, MoonId(f.destMoon.id()), pu, ptu);
    f.txtDPU = pu == -1 ? "No Space" : populationText(pu);
    CalculateCFNColCost(f);
}

std::string O2BodyStatus(RaceId raceID, SystemId systemID, bool checkO1) {
    const EmptyWorlds w = emptyWorlds(raceID, systemID, checkO1);
    // VR, R, N, P, VP: mineral codes 5 down to 1; U: not fully surveyed.
    const int counts[6] = {w.byMineral[4], w.byMineral[3], w.byMineral[2], w.byMineral[1], w.byMineral[0], w.unsurveyed};
    static const char* const codes[6] = {"VR", "R", "N", "P", "VP", "U"};
    std::string out;
    for (int i = 0; i < 6; ++i)
        if (counts[i] > 0) out += std::string(codes[i]) + std::to_string(counts[i]) + " ";
    return out;
}

// --- Cargo ----------------------------------------------------------------------------------

static void recostCargo(FreightForm& f) {
    if (f.cargoTab == 0) CalculateCFNSICost(f);
    else if (f.cargoTab == 1) CalculateCFNPUCost(f);
    else if (f.cargoTab == 2) CalculateCFNCashCost(f);
}

static void cargoDistance(FreightForm& f) {
    if (!f.colonisation && f.siStart.chosen() && f.siDest.chosen()) showDistance(f, f.siStart.id(), f.siDest.id());
}

void chooseSIStart(FreightForm& f, int index) {
    f.siStart.index = index;
    if (!f.siStart.chosen()) return;
    populateSC(f);
    populatePrefab(f);
    populateDestFleet(f);
    cargoDistance(f);
    recostCargo(f);
}

void chooseSIDest(FreightForm& f, int index) {
    f.siDest.index = index;
    if (!f.siDest.chosen()) return;
    populateDestFleet(f);
    cargoDistance(f);
    recostCargo(f);
}

void chooseSystemItem(FreightForm& f, int index) {
    f.systemItem.index = index;
    CalculateCFNSICost(f);
}

void setNumSI(FreightForm& f, const std::string& text) {
    f.txtNumSI = text;
    CalculateCFNSICost(f);
}

void choosePrefab(FreightForm& f, int index) {
    requireChosenRace(f);
    f.prefab.index = index;
    if (f.prefab.chosen()) CalculateCFNPUCost(f);
}

void setCash(FreightForm& f, const std::string& text) {
    f.txtCash = text;
    CalculateCFNCashCost(f);
}

void populateSC(FreightForm& f) {
    requireChosenRace(f);
    f.systemItem.clear();
    // The items stored in the system by tech level and name; an item without its rules rows is
    // not offered.
    const ExpendableTech tech;
    std::vector<std::pair<row::SystemItem, const row::TechSystem*>> items;
    for (row::SystemItem& i : rows::select<row::SystemItem>(db(), "WHERE RaceID = ? AND SystemID = ? ORDER BY SystemItemID",
                                                            {id(f.nCFNRaceID.value()), id(f.siStart.id())}))
        if (const row::TechSystem* t = tech.find(i.ExpendID)) items.emplace_back(std::move(i), t);
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.second->TechLevel != b.second->TechLevel) return a.second->TechLevel < b.second->TechLevel;
        return lessNoCase(a.second->Name, b.second->Name);
    });
    for (const auto& [i, t] : items) f.systemItem.add(t->Name + " x" + std::to_string(i.NumExpend), i.ExpendID.value());
    if (!f.systemItem.items.empty()) chooseSystemItem(f, 0);
}

void populatePrefab(FreightForm& f) {
    requireChosenRace(f);
    f.prefab.clear();
    if (!f.siStart.chosen()) return;
    for (auto& [s, fl, c] : rows::join<row::Ship, row::Fleet, row::ShipClass>(
             db(),
             "Ship JOIN Fleet ON Fleet.FleetID = Ship.FleetID JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID"
             " WHERE Ship.Prefab <> 0 AND Fleet.RaceID = ? AND Fleet.SystemID = ? ORDER BY Ship.ShipName COLLATE NATURALSORT",
             {id(f.nCFNRaceID.value()), id(f.siStart.id())}))
        f.prefab.add(s.ShipName + " (" + c.ClassName + ")", s.ShipID.value());
    if (!f.prefab.items.empty()) choosePrefab(f, 0);
}

void requireChosenRace(const FreightForm& f) {
    if (f.nCFNRaceID) f.access.require(f.nCFNRaceID, kCFNRefused);
}

void populateDestFleet(FreightForm& f) {
    if (!f.siDest.chosen()) return;
    requireChosenRace(f);
    f.destFleet.clear();
    for (const auto& fl : rows::select<row::Fleet>(db(), "WHERE RaceID = ? AND SystemID = ? ORDER BY FleetID",
                                                   {id(f.nCFNRaceID.value()), id(f.siDest.id())}))
        f.destFleet.add(fl.FleetName, fl.FleetID.value());
    if (!f.destFleet.items.empty()) f.destFleet.index = 0;
}

}  // namespace vt::freight

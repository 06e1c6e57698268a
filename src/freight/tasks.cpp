// Capacity, the task list, spare PTU, and adding and deleting freight tasks.
#include <algorithm>
#include <cmath>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/context.h"
#include "core/db/rows.h"
#include "core/names.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/state.h"
#include "economy/racemoney.h"
#include "freight/form.h"
#include "freight/population.h"
#include "row/CFNTasks.h"
#include "row/EconomicTurns.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/Ship.h"
#include "row/Star.h"
#include "supply/craft.h"

namespace vt::freight {

namespace {

using vt::shorthand::db;
using vt::shorthand::id;

constexpr double kMaxTyped = 1e9;

std::vector<row::Star> starsOf(int32_t system) {
    return rows::select<row::Star>(db(), "WHERE SystemID = ? ORDER BY StarID", {id(system)});
}

// Refuses with the message (and the control to blame); always false.
bool refuse(FreightForm& f, const std::string& message, FreightField focus = FreightField::None) {
    dialogs().message(message);
    f.focus = focus;
    return false;
}

// A typed amount through the number parser; nullopt after its message.
std::optional<double> typed(FreightForm& f, const std::string& text, const NumberField& field, FreightField focus) {
    std::string message;
    auto v = readNumberBox(text, field, &message);
    if (!v) refuse(f, message, focus);
    return v;
}

}  // namespace

// --- Capacity and the task list --------------------------------------------------------------

void displayCFNDetails(FreightForm& f) {
    if (auto e = rows::find<row::EconomicTurns>(db(), RaceId(f.nCFNRaceID)); e && f.nCFNRaceID) {
        const double base = e->BaseCFN;
        f.txtBaseH = FixedText(base, 1);
        f.txtBaseQ = FixedText(base / 2, 1);
        f.txtExtraH = FixedText(e->ExtraCFNH, 1);
        f.txtExtraQ = FixedText(e->ExtraCFNQ, 1);
        f.txtGovtH = FixedText(e->GovtCFNH, 1);
        f.txtGovtQ = FixedText(e->GovtCFNQ, 1);
        f.txtExcessH = e->GovtCFNH + e->ExtraCFNH > base ? FixedText(e->GovtCFNH + e->ExtraCFNH - base, 1) : "0.0";
        f.txtExcessQ = e->GovtCFNQ + e->ExtraCFNQ > base / 2 ? FixedText(e->GovtCFNQ + e->ExtraCFNQ - base / 2, 1) : "0.0";
        f.txtTotalH = NumberText(LeadingNumber(f.txtBaseH) + LeadingNumber(f.txtExtraH) + LeadingNumber(f.txtGovtH));
        f.txtTotalQ = NumberText(LeadingNumber(f.txtBaseQ) + LeadingNumber(f.txtExtraQ) + LeadingNumber(f.txtGovtQ));
    }
    populateCFNGrid(f);
}

void populateCFNGrid(FreightForm& f) {
    requireChosenRace(f);
    f.tasks.clear();
    float holds = 0, quarters = 0;
    for (const auto& t : rows::select<row::CFNTasks>(db(), "WHERE RaceID = ? ORDER BY CFNTaskID", {id(f.nCFNRaceID)})) {
        const int32_t race = f.nCFNRaceID;
        f.tasks.push_back({t.CFNTaskID.value(), GetSystemName(RaceId(race), t.StartSystemID), GetSystemName(RaceId(race), t.DestSystemID),
                           t.Description, NumberText(t.Distance), NumberText(t.Duration),
                           GeneralText(static_cast<float>(t.ColCost) + static_cast<float>(t.CFNCost), 7), NumberText(t.Holds),
                           NumberText(t.Quarters)});
        holds += static_cast<float>(t.Holds);
        quarters += static_cast<float>(t.Quarters);
    }
    f.taskIndex = f.tasks.empty() ? -1 : 0;
    f.txtAvailH = FixedText(LeadingNumber(f.txtTotalH) - LeadingNumber(f.txtExtraH) - holds, 1);
    f.txtAvailQ = FixedText(LeadingNumber(f.txtTotalQ) - LeadingNumber(f.txtExtraQ) - quarters, 1);
}

int32_t GetInSysCapacityUsed(const FreightForm& f, RaceId raceID, SystemId systemID) {
    if (!f.race.chosen()) return 0;
    f.access.require(raceID, kCFNRefused);
    return static_cast<int32_t>(db().scalar("SELECT COALESCE(SUM(InSysPTU), 0) FROM CFNTasks WHERE StartSystemID = ? AND RaceID = ? AND InSysPTU > 0",
                                            {id(systemID.value()), id(raceID.value())})
                                    .toLongOr(0));
}

// --- Spare PTU --------------------------------------------------------------------------------

double CalculateSparePTU(RaceId raceID, SystemId systemID) {
    double total = 0;
    for (auto& [p, s] : rows::join<row::Planet, row::Star>(db(), "Planet JOIN Star ON Star.StarID = Planet.StarID WHERE Star.SystemID = ?",
                                                           {id(systemID.value())})) {
        if (p.RaceID.value() == raceID.value()) total += p.GrowthPTU + p.BonusPTU;
        if (p.RaceID2 == raceID.value()) total += p.GrowthPTU2 + p.BonusPTU2;
        for (const auto& m : rows::select<row::Moon>(db(), "WHERE PlanetID = ?", {p.PlanetID})) {
            if (m.RaceID.value() == raceID.value()) total += m.GrowthPTU;
            if (m.RaceID2 == raceID.value()) total += m.GrowthPTU2;
        }
    }
    return total;
}

namespace {

// Takes from one source column of a body; true once nothing is left to take.
template <class B>
bool takeFrom(B& body, double B::*column, double& rest) {
    if (body.*column > rest) {
        body.*column -= rest;
        rows::update(db(), body, column);
        rest = 0;
        return true;
    }
    rest -= body.*column;
    body.*column = 0;
    rows::update(db(), body, column);
    return false;
}

}  // namespace

void DeductSparePTU(RaceId raceID, SystemId systemID, double deductPTU) {
    const auto stars = starsOf(systemID.value());
    if (stars.empty()) {
        dialogs().message("ERROR: No star found in DeductSparePTU");
        return;
    }
    double rest = deductPTU;
    // Bonus before growth, planets before moons; within a pass star by star, slot 1 then slot 2.
    struct PlanetPass {
        const char* raceColumn;
        double row::Planet::*column;
    };
    auto planetPass = [&](const PlanetPass& one, const PlanetPass& two) {
        for (const auto& s : stars)
            for (const PlanetPass& slot : {one, two}) {
                for (auto& p : rows::select<row::Planet>(db(), std::string("WHERE StarID = ? AND ") + slot.raceColumn + " = ? ORDER BY PlanetID",
                                                         {s.StarID, id(raceID.value())}))
                    if (p.*slot.column > 0 && takeFrom(p, slot.column, rest)) return true;
            }
        return false;
    };
    if (planetPass({"RaceID", &row::Planet::BonusPTU}, {"RaceID2", &row::Planet::BonusPTU2})) return;
    if (planetPass({"RaceID", &row::Planet::GrowthPTU}, {"RaceID2", &row::Planet::GrowthPTU2})) return;
    for (const auto& s : stars)
        for (auto [raceColumn, column] : {std::pair{"RaceID", &row::Moon::GrowthPTU}, std::pair{"RaceID2", &row::Moon::GrowthPTU2}}) {
            for (auto& [m, p] : rows::join<row::Moon, row::Planet>(
                     db(), std::string("Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID WHERE Planet.StarID = ? AND Moon.") + raceColumn +
                               " = ? ORDER BY Moon.MoonID",
                     {s.StarID, id(raceID.value())}))
                if (m.*column > 0 && takeFrom(m, column, rest)) return;
        }
}

bool GiveBackSparePTU(RaceId raceID, SystemId systemID, double ptu) {
    for (const auto& s : starsOf(systemID.value())) {
        for (auto [raceColumn, column] : {std::pair{"RaceID", &row::Planet::GrowthPTU}, std::pair{"RaceID2", &row::Planet::GrowthPTU2}})
            if (auto p = rows::first<row::Planet>(db(), std::string("WHERE StarID = ? AND ") + raceColumn + " = ? ORDER BY PlanetID",
                                                  {s.StarID, id(raceID.value())})) {
                (*p).*column += ptu;
                rows::update(db(), *p, column);
                return true;
            }
        for (auto [raceColumn, column] : {std::pair{"RaceID", &row::Moon::GrowthPTU}, std::pair{"RaceID2", &row::Moon::GrowthPTU2}}) {
            auto found = rows::join<row::Moon, row::Planet>(
                db(), std::string("Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID WHERE Planet.StarID = ? AND Moon.") + raceColumn +
                          " = ? ORDER BY Moon.MoonID LIMIT 1",
                {s.StarID, id(raceID.value())});
            if (!found.empty()) {
                auto& m = std::get<0>(found.front());
                m.*column += ptu;
                rows::update(db(), m, column);
                return true;
            }
        }
    }
    return false;
}

// --- Adding a task ------------------------------------------------------------------------------

namespace {

// The amount the task moves: the PTU, the items or the cash, each refused with its message and
// the control to blame.
bool checkTaskAmount(FreightForm& f, bool colonists, int kind, double& ptu, double& items, double& cash) {
    if (colonists) {
        // An unsurveyed world the race could live on shows "Compatible" and counts as none until
        // a survey says which: the refusal says what to do.
        if (f.nDestEnvironment == 0 && f.txtEV == "Compatible")
            return refuse(f, "The destination will not support a population until it has been surveyed: survey the planet first");
        if (f.nDestEnvironment == 0) return refuse(f, "The destination will not support a population");
        auto v = typed(f, f.txtPTUMoved, {"PTU to move", 0, kMaxTyped, false}, FreightField::PTUMoved);
        if (!v) return false;
        ptu = *v;
        if (!f.system.chosen() || !f.planet.chosen()) return refuse(f, "Please select a start system", FreightField::StartSystem);
        if (f.planet.index == 0 && LeadingNumber(f.txtPTU) < ptu)
            return refuse(f, "You cannot transfer more than the total PTU available. To send more colonists, use the available system wide PTU"
                             " then select individual planets to use their PU");
    } else {
        if (!f.siStart.chosen() || !f.siDest.chosen()) return refuse(f, "Please select the start and destination systems", FreightField::ItemStartSystem);
        if (kind == 1) {
            if (!f.systemItem.chosen()) return refuse(f, "No system item selected", FreightField::SystemItem);
            auto v = typed(f, f.txtNumSI, {"Number of items to move", 0, kMaxTyped, true}, FreightField::ItemCount);
            if (!v) return false;
            items = *v;
            if (items == 0) return refuse(f, "Zero system items selected", FreightField::ItemCount);
        } else if (kind == 2) {
            if (!f.destFleet.chosen()) return refuse(f, "No destination fleet selected", FreightField::DestFleet);
            if (!f.prefab.chosen()) return refuse(f, "No prefab unit selected", FreightField::Prefab);
        } else {
            auto v = typed(f, f.txtCash, {"Cash amount", 0, kMaxTyped, false}, FreightField::Cash);
            if (!v) return false;
            cash = *v;
            if (cash == 0) return refuse(f, "Select a cash amount", FreightField::Cash);
        }
    }
    return true;
}

// A route, and the holds and quarters for it.
bool checkRouteAndCapacity(FreightForm& f) {
    // Costed as a move inside one system, a task without a route would be stored at no cost.
    if (f.txtDist == kNoPath) return refuse(f, "No Path Found between the start and destination systems");
    if (f.txtH.empty()) f.txtH = "0";
    if (f.txtQ.empty()) f.txtQ = "0";
    if (LeadingNumber(f.txtAvailH) < LeadingNumber(f.txtH)) return refuse(f, "Insufficient Hold capacity available for this task");
    if (LeadingNumber(f.txtAvailQ) < LeadingNumber(f.txtQ)) return refuse(f, "Insufficient Quarters capacity available for this task");
    return true;
}

// What every task holds: its months, capacity, costs and the two systems.
row::CFNTasks taskRow(const FreightForm& f, bool colonists) {
    row::CFNTasks t;
    t.StartTurn = game().nGameTurn;
    t.Duration = LeadingNumber(f.txtTurns);
    t.EndTurn = t.Duration + game().nGameTurn;
    t.Holds = LeadingNumber(f.txtH);
    t.Quarters = LeadingNumber(f.txtQ);
    t.RaceID = RaceId(f.nCFNRaceID);
    t.GameID = GameId(static_cast<int32_t>(game().nGameID));
    t.ColCost = f.sngTaskColCost;
    t.CFNCost = f.sngTaskCFNCost;
    t.Distance = LeadingNumber(f.txtDist);
    const Choice& start = colonists ? f.system : f.siStart;
    const Choice& dest = colonists ? f.destSystem : f.siDest;
    t.StartSysName = start.text();
    t.DestSysName = dest.text();
    t.StartSystemID = SystemId(start.id());
    t.DestSystemID = SystemId(dest.id());
    return t;
}

// The colonists' destination (asking the size of new colonies), then the colonists taken from
// the start; false when asked sizes are cancelled or refused, or the start cannot give them.
bool takeColonists(FreightForm& f, row::CFNTasks& t, double ptu) {
    const Choice& start = f.system;
    t.ItemAmount = ptu;
    t.InSysPTU = f.nTaskInSysPTU;
    const bool toMoon = f.destMoon.index > 0;
    t.DestBodyType = !toMoon;
    t.DestBodyID = toMoon ? f.destMoon.id() : f.destPlanet.id();
    const std::string head = "Transport " + f.txtPTUMoved + " PTU to ";
    // The population sizes of new colonies are asked before anything is written.
    auto askSize = [&](const char* prompt) -> std::optional<double> {
        auto answer = dialogs().inputText(prompt);
        if (!answer || answer->empty()) return 0.0;
        return typed(f, *answer, {"Population size", 0, kMaxTyped, false}, {});
    };
    if (toMoon) {
        t.Description = head + f.destMoon.text();
    } else if (t.DestBodyID > 0) {
        t.Description = head + f.destPlanet.text();
    } else {
        t.Description = head + f.destSystem.text();
        const bool o2 = f.destPlanet.index == 0;
        (o2 ? t.O2Bodies : t.O1Bodies) = true;
        auto size = askSize(o2 ? "Please enter preferred size of each new O2 planet/moon population"
                               : "Please enter preferred size of each new O1 planet/moon population");
        if (!size) return false;
        t.NumAst = *size;
    }
    if (!toMoon && f.destMoon.text() == "Create New Asteroids") {
        t.Asteroids = true;
        auto size = askSize("Please enter preferred size of each new asteroid population");
        if (!size) return false;
        t.NumAst = *size;
    }
    // Take the colonists; a start that cannot give them refuses the task with nothing written.
    if (f.planet.index == 0) {
        t.BodyType = true;
        t.BodyID = 0;
        DeductSparePTU(RaceId(f.nCFNRaceID), SystemId(start.id()), ptu);
    } else {
        const bool fromPlanet = !(f.moon.index > 0);
        t.BodyType = fromPlanet;
        t.BodyID = fromPlanet ? f.planet.id() : f.moon.id();
        const bool exists = fromPlanet ? rows::find<row::Planet>(db(), PlanetId(t.BodyID)).has_value()
                                       : rows::find<row::Moon>(db(), MoonId(t.BodyID)).has_value();
        float taken = static_cast<float>(ptu);
        int32_t result = 0;
        ChangePop(taken, fromPlanet, t.BodyID, RaceId(f.nCFNRaceID), false, result);
        if (!exists || result != 0) return false;
    }
    return true;
}

// The cargo of the kind (system items, a prefab unit, cash) described and taken from the start;
// false when the start cannot give it.
bool takeCargo(FreightForm& f, row::CFNTasks& t, int kind, double items, double cash) {
    const Choice& start = f.siStart;
    if (kind == 1) {
        t.TaskType = 1;
        t.ItemTypeID = f.systemItem.id();
        t.ItemAmount = items;
        t.Description = "Transport " + NumberText(items) + " " + supply::GetSCDesc(t.ItemTypeID);
        int32_t result = 0;
        ChangeSysItems(static_cast<int32_t>(items), t.ItemTypeID, SystemId(start.id()), RaceId(f.nCFNRaceID), false, result);
        if (result != 0) return false;
    } else if (kind == 2) {
        t.TaskType = 2;
        t.ItemTypeID = f.prefab.id();
        t.ItemAmount = 1;
        t.NewFleetID = FleetId(f.destFleet.id());
        t.Prefab = true;
        t.Description = "Transport " + f.prefab.text();
        auto ship = rows::find<row::Ship>(db(), ShipId(t.ItemTypeID));
        if (!ship) return refuse(f, "The prefab unit of this task no longer exists", FreightField::Prefab);
        ship->Transit = true;
        rows::update(db(), *ship, &row::Ship::Transit);
    } else {
        t.TaskType = 3;
        t.ItemAmount = cash;
        t.Description = "Transport " + NumberText(cash) + "MC Cash";
    }
    return true;
}

// The month's freight and colonisation costs, and a cash task's money.
void chargeTask(const FreightForm& f, int kind, double cash) {
    if (auto e = rows::find<row::EconomicTurns>(db(), RaceId(f.nCFNRaceID))) {
        e->CFNCosts += f.sngTaskCFNCost;
        e->Colonisation += f.sngTaskColCost;
        // The money of a cash task leaves with it; it arrives when the task completes.
        if (kind == 3) e->MiscExp += cash;
        rows::update(db(), *e, &row::EconomicTurns::CFNCosts, &row::EconomicTurns::Colonisation, &row::EconomicTurns::MiscExp);
    }
}

// The form after the task: what is left at the start, the income, the task list and the costs.
void showAfterAdding(FreightForm& f, bool colonists, int kind, double ptu) {
    if (colonists) {
        if (f.planet.index == 0) f.txtPTU = NumberText(LeadingNumber(f.txtPTU) - ptu);
        else if (f.moon.index > 0) chooseMoon(f, f.moon.index);
        else choosePlanet(f, f.planet.index);
        f.txtPTUAvail = std::to_string(static_cast<long long>(LeadingNumber(f.txtPTUAvail)) - f.nTaskInSysPTU);
    } else if (kind == 1) {
        const int at = f.systemItem.index;
        populateSC(f);
        f.systemItem.index = at;
    } else if (kind == 2) {
        const int at = f.prefab.index;
        populatePrefab(f);
        f.prefab.index = at;
    }
    if (LeadingNumber(f.txtExcessH) > 0 || LeadingNumber(f.txtExcessQ) > 0 || kind == 3) economy::CalculateCFNIncome(RaceId(f.nCFNRaceID));
    populateCFNGrid(f);
    f.bAddingTask = false;
    f.focus = f.destMoon.index == 0 ? FreightField::DestPlanet : FreightField::DestMoon;
    CalculateCFNColCost(f);
    // The lists set back after the refill are costed as a user's choice would be.
    if (kind == 1) CalculateCFNSICost(f);
    if (kind == 2) CalculateCFNPUCost(f);
}

}  // namespace

bool addTask(FreightForm& f) {
    f.focus = FreightField::None;
    if (!f.race.chosen()) return refuse(f, "Please select a race");
    f.access.require(RaceId(f.nCFNRaceID), kCFNRefused);
    if (f.nTaskDurationSMP < 1) return refuse(f, "Please choose the StMP for task durations", FreightField::Stmp);
    const bool colonists = f.colonisation;
    const int kind = colonists ? 0 : f.cargoTab + 1;
    double ptu = 0, items = 0, cash = 0;
    if (!checkTaskAmount(f, colonists, kind, ptu, items, cash)) return false;
    if (!checkRouteAndCapacity(f)) return false;

    row::CFNTasks t = taskRow(f, colonists);
    if (colonists ? !takeColonists(f, t, ptu) : !takeCargo(f, t, kind, items, cash)) return false;

    f.bAddingTask = true;
    rows::insert(db(), t);
    chargeTask(f, kind, cash);
    showAfterAdding(f, colonists, kind, ptu);
    return true;
}

// --- Deleting a task ----------------------------------------------------------------------------

bool deleteTask(FreightForm& f) {
    f.focus = FreightField::None;
    f.access.require(RaceId(f.nCFNRaceID), kCFNRefused);
    const bool listed = f.taskIndex >= 0 && f.taskIndex < static_cast<int>(f.tasks.size());
    if (!dialogs().yesNo("Are you sure you want to delete this task ", listed ? f.tasks[f.taskIndex].start : std::string()))
        return false;
    auto t = listed ? rows::find<row::CFNTasks>(db(), CFNTaskId(f.tasks[f.taskIndex].taskID)) : std::nullopt;
    bool deleted = false;
    if (!t) {
        dialogs().message("No Task Selected");
    } else {
        const bool carried = t->MultiTurn == 1;
        if (carried && !dialogs().yesNo("As this is not the first turn of this multi-turn task, the cost of the task will not be refunded."
                                        " Do you still wish to delete the task?"))
            return false;
        const int32_t race = t->RaceID.value();
        auto ledger = rows::find<row::EconomicTurns>(db(), RaceId(f.nCFNRaceID));
        if (t->TaskType == 3) {
            // The money goes back: off the month's spending while the task is new, else as income.
            if (ledger) {
                if (carried) ledger->MiscIncome += t->ItemAmount;
                else ledger->MiscExp = std::max(0.0, ledger->MiscExp - t->ItemAmount);
            }
        } else if (t->ItemTypeID == 0) {
            // Colonists go back where they came from, or the task stays.
            if (t->BodyType && t->BodyID == 0) {
                if (!GiveBackSparePTU(RaceId(race), t->StartSystemID, t->ItemAmount)) {
                    dialogs().message("The colonists of this task cannot be given back: the race has no population left in its start"
                                      " system. The task has not been deleted");
                    return false;
                }
                choosePlanet(f, f.planet.index);
            } else {
                const bool exists = t->BodyType ? rows::find<row::Planet>(db(), PlanetId(t->BodyID)).has_value()
                                                : rows::find<row::Moon>(db(), MoonId(t->BodyID)).has_value();
                float amount = static_cast<float>(t->ItemAmount);
                int32_t result = 0;
                ChangePop(amount, t->BodyType, t->BodyID, RaceId(race), true, result);
                if (!exists || result != 0) {
                    dialogs().message("The colonists of this task cannot be given back to their start. The task has not been deleted");
                    return false;
                }
                if (t->BodyType) choosePlanet(f, f.planet.index);
                else chooseMoon(f, f.moon.index);
            }
            if (t->InSysPTU > 0 && t->StartSystemID.value() == f.system.id())
                f.txtPTUAvail = std::to_string(static_cast<long long>(LeadingNumber(f.txtPTUAvail)) + t->InSysPTU);
        } else if (!t->Prefab) {
            int32_t result = 0;
            ChangeSysItems(static_cast<int32_t>(roundHalfEven(t->ItemAmount)), t->ItemTypeID, t->StartSystemID, RaceId(race), true, result);
            const int at = f.systemItem.index;
            populateSC(f);
            if (at >= 0 && at < static_cast<int>(f.systemItem.items.size())) chooseSystemItem(f, at);
        } else {
            if (auto ship = rows::find<row::Ship>(db(), ShipId(t->ItemTypeID))) {
                ship->Transit = false;
                rows::update(db(), *ship, &row::Ship::Transit);
            }
            const int at = f.prefab.index;
            populatePrefab(f);
            if (at >= 0 && at < static_cast<int>(f.prefab.items.size())) choosePrefab(f, at);
        }
        if (ledger) {
            if (!carried) {
                ledger->CFNCosts = std::max(0.0, ledger->CFNCosts - static_cast<float>(t->CFNCost));
                ledger->Colonisation = std::max(0.0, ledger->Colonisation - static_cast<float>(t->ColCost));
            }
            rows::update(db(), *ledger, &row::EconomicTurns::CFNCosts, &row::EconomicTurns::Colonisation, &row::EconomicTurns::MiscExp,
                         &row::EconomicTurns::MiscIncome);
        }
        removal::removeRecord(db(), "CFNTasks", t->CFNTaskID.value());
        deleted = true;
    }
    populateCFNGrid(f);
    economy::CalculateCFNIncome(RaceId(f.nCFNRaceID));
    return deleted;
}

}  // namespace vt::freight

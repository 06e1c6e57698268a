// Capacity, the task list, spare PTU, and adding and deleting freight tasks.
#include <algorithm>
#include <cmath>

#include "core/gamesettings.h"
#include "core/owners.h"
#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/rows.h"
#include "core/names.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rounding.h"
#include "economy/racemoney.h"
#include "freight/colonies.h"
#include "freight/form.h"
#include "freight/population.h"
#include "row/CFNTasks.h"
#include "row/EconomicTurns.h"
#include "row/Race.h"
#include "row/Moon.h"
#include "row/Planet.h"
#include "row/Ship.h"
#include "row/Star.h"
#include "supply/craft.h"

namespace vt::freight {

namespace {

using vt::shorthand::db;
using vt::shorthand::id;

// The form's amounts: the PTU and the cash as far as a task carries them, the items as the 32-bit
// count a system's stock is changed by.
constexpr NumberField kPTUMovedField{"PTU to move", 0, kLargestCargo, false, nullptr, kCargoWhy};
constexpr NumberField kItemCountField{"Number of items to move", 0, 2147483647, true, nullptr,
                                      "below 0 a task would add to its start's stock what it never took"};
constexpr NumberField kCashField{"Cash amount", 0, kLargestCargo, false, nullptr,
                                 "below 0 its holds and freight cost would be below 0 and pay its race, and above, its freight "
                                 "cost, the holds times the months, would outgrow the single figure it is kept in"};

std::vector<row::Star> starsOf(int32_t system) {
    return rows::select<row::Star>(db(), "WHERE SystemID = ? ORDER BY StarID", {id(system)});
}

// A draft refused with the message, the form pointing at the control to blame; always false.
struct Refuse {
    FreightForm& f;
    std::string& refusal;
    bool operator()(const std::string& message, FreightField focus = FreightField::None) const {
        refusal = message;
        f.focus = focus;
        return false;
    }
};

// A typed amount through the number parser; nullopt after its refusal.
std::optional<double> typed(const Refuse& refuse, const std::string& text, const NumberField& field, FreightField focus) {
    std::string message;
    auto v = readNumberBox(text, field, &message);
    if (!v) refuse(message, focus);
    return v;
}

}  // namespace

// --- Capacity and the task list --------------------------------------------------------------

namespace {

// The ledger's capacity boxes (base, extra, government, excess, total).
void showLedgerCapacity(FreightForm& f, const row::EconomicTurns& e) {
    const double base = e.BaseCFN;
    f.txtBaseH = FixedText(base, 1);
    f.txtBaseQ = FixedText(base / 2, 1);
    f.txtExtraH = FixedText(e.ExtraCFNH, 1);
    f.txtExtraQ = FixedText(e.ExtraCFNQ, 1);
    f.txtGovtH = FixedText(e.GovtCFNH, 1);
    f.txtGovtQ = FixedText(e.GovtCFNQ, 1);
    f.txtExcessH = e.GovtCFNH + e.ExtraCFNH > base ? FixedText(e.GovtCFNH + e.ExtraCFNH - base, 1) : "0.0";
    f.txtExcessQ = e.GovtCFNQ + e.ExtraCFNQ > base / 2 ? FixedText(e.GovtCFNQ + e.ExtraCFNQ - base / 2, 1) : "0.0";
    f.txtTotalH = NumberText(LeadingNumber(f.txtBaseH) + LeadingNumber(f.txtExtraH) + LeadingNumber(f.txtGovtH));
    f.txtTotalQ = NumberText(LeadingNumber(f.txtBaseQ) + LeadingNumber(f.txtExtraQ) + LeadingNumber(f.txtGovtQ));
}

// The free holds or quarters box: the total less the extra capacity and what the tasks take.
std::string availableText(const std::string& total, const std::string& extra, float used) {
    return FixedText(LeadingNumber(total) - LeadingNumber(extra) - used, 1);
}

}  // namespace

void displayCFNDetails(FreightForm& f) {
    if (auto e = rows::find<row::EconomicTurns>(db(), f.nCFNRaceID); e && f.nCFNRaceID) showLedgerCapacity(f, *e);
    populateCFNGrid(f);
}

void populateCFNGrid(FreightForm& f) {
    requireChosenRace(f);
    f.tasks.clear();
    float holds = 0, quarters = 0;
    for (const auto& t : rows::select<row::CFNTasks>(db(), "WHERE RaceID = ? ORDER BY CFNTaskID", {Variant(f.nCFNRaceID)})) {
        const RaceId race = f.nCFNRaceID;
        f.tasks.push_back({t.CFNTaskID, GetSystemName(race, t.StartSystemID), GetSystemName(race, t.DestSystemID),
                           t.Description, NumberText(t.Distance), NumberText(t.Duration),
                           GeneralText(static_cast<float>(t.ColCost) + static_cast<float>(t.CFNCost), 7), NumberText(t.Holds),
                           NumberText(t.Quarters)});
        holds += static_cast<float>(t.Holds);
        quarters += static_cast<float>(t.Quarters);
    }
    f.taskIndex = f.tasks.empty() ? -1 : 0;
    f.txtAvailH = availableText(f.txtTotalH, f.txtExtraH, holds);
    f.txtAvailQ = availableText(f.txtTotalQ, f.txtExtraQ, quarters);
}

std::optional<std::pair<double, double>> availableCapacity(RaceId raceID) {
    // As the form shows them: the ledger's figures, and what the race's tasks take.
    FreightForm f;
    const auto e = rows::find<row::EconomicTurns>(db(), raceID);
    if (!e) return std::nullopt;
    float holds = 0, quarters = 0;
    for (const auto& t : rows::select<row::CFNTasks>(db(), "WHERE RaceID = ? ORDER BY CFNTaskID", {Variant(raceID)})) {
        holds += static_cast<float>(t.Holds);
        quarters += static_cast<float>(t.Quarters);
    }
    showLedgerCapacity(f, *e);
    return std::pair{LeadingNumber(availableText(f.txtTotalH, f.txtExtraH, holds)),
                     LeadingNumber(availableText(f.txtTotalQ, f.txtExtraQ, quarters))};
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

bool DeductSparePTU(RaceId raceID, SystemId systemID, double deductPTU) {
    const auto stars = starsOf(systemID.value());
    if (stars.empty()) return false;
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
    if (planetPass({"RaceID", &row::Planet::BonusPTU}, {"RaceID2", &row::Planet::BonusPTU2})) return true;
    if (planetPass({"RaceID", &row::Planet::GrowthPTU}, {"RaceID2", &row::Planet::GrowthPTU2})) return true;
    for (const auto& s : stars)
        for (auto [raceColumn, column] : {std::pair{"RaceID", &row::Moon::GrowthPTU}, std::pair{"RaceID2", &row::Moon::GrowthPTU2}}) {
            for (auto& [m, p] : rows::join<row::Moon, row::Planet>(
                     db(), std::string("Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID WHERE Planet.StarID = ? AND Moon.") + raceColumn +
                               " = ? ORDER BY Moon.MoonID",
                     {s.StarID, id(raceID.value())}))
                if (m.*column > 0 && takeFrom(m, column, rest)) return true;
        }
    return true;
}

namespace {

// The first body of the race in the system's stars that GiveBackSparePTU adds to; `give` adds
// the PTU when set.
bool giveBack(RaceId raceID, SystemId systemID, std::optional<double> give) {
    for (const auto& s : starsOf(systemID.value())) {
        for (auto [raceColumn, column] : {std::pair{"RaceID", &row::Planet::GrowthPTU}, std::pair{"RaceID2", &row::Planet::GrowthPTU2}})
            if (auto p = rows::first<row::Planet>(db(), std::string("WHERE StarID = ? AND ") + raceColumn + " = ? ORDER BY PlanetID",
                                                  {s.StarID, id(raceID.value())})) {
                if (!give) return true;
                (*p).*column += *give;
                rows::update(db(), *p, column);
                return true;
            }
        for (auto [raceColumn, column] : {std::pair{"RaceID", &row::Moon::GrowthPTU}, std::pair{"RaceID2", &row::Moon::GrowthPTU2}}) {
            auto found = rows::join<row::Moon, row::Planet>(
                db(), std::string("Moon JOIN Planet ON Planet.PlanetID = Moon.PlanetID WHERE Planet.StarID = ? AND Moon.") + raceColumn +
                          " = ? ORDER BY Moon.MoonID LIMIT 1",
                {s.StarID, id(raceID.value())});
            if (!found.empty()) {
                if (!give) return true;
                auto& m = std::get<0>(found.front());
                m.*column += *give;
                rows::update(db(), m, column);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool GiveBackSparePTU(RaceId raceID, SystemId systemID, double ptu) { return giveBack(raceID, systemID, ptu); }

bool canGiveBackSparePTU(RaceId raceID, SystemId systemID) { return giveBack(raceID, systemID, std::nullopt); }

// --- Adding a task ------------------------------------------------------------------------------

namespace {

// The amount the task moves: the PTU, the items or the cash, each refused with its message and
// the control to blame.
bool checkTaskAmount(const FreightForm& f, const Refuse& refuse, bool colonists, int kind, double& ptu, double& items, double& cash) {
    if (colonists) {
        // An unsurveyed world the race could live on shows "Compatible" and counts as none until
        // a survey says which: the refusal says what to do.
        if (f.nDestEnvironment == 0 && f.txtEV == "Compatible")
            return refuse("The destination will not support a population until it has been surveyed: survey the planet first");
        if (f.nDestEnvironment == 0) return refuse("The destination will not support a population");
        auto v = typed(refuse, f.txtPTUMoved, kPTUMovedField, FreightField::PTUMoved);
        if (!v) return false;
        ptu = *v;
        if (!f.system.chosen() || !f.planet.chosen()) return refuse("Please select a start system", FreightField::StartSystem);
        if (f.planet.index == 0 && LeadingNumber(f.txtPTU) < ptu)
            return refuse("You cannot transfer more than the total PTU available. To send more colonists, use the available system wide PTU"
                          " then select individual planets to use their PU");
    } else {
        if (!f.siStart.chosen() || !f.siDest.chosen()) return refuse("Please select the start and destination systems", FreightField::ItemStartSystem);
        if (kind == 1) {
            if (!f.systemItem.chosen()) return refuse("No system item selected", FreightField::SystemItem);
            auto v = typed(refuse, f.txtNumSI, kItemCountField, FreightField::ItemCount);
            if (!v) return false;
            items = *v;
            if (items == 0) return refuse("Zero system items selected", FreightField::ItemCount);
        } else if (kind == 2) {
            if (!f.destFleet.chosen()) return refuse("No destination fleet selected", FreightField::DestFleet);
            if (!f.prefab.chosen()) return refuse("No prefab unit selected", FreightField::Prefab);
        } else {
            auto v = typed(refuse, f.txtCash, kCashField, FreightField::Cash);
            if (!v) return false;
            cash = *v;
            if (cash == 0) return refuse("Select a cash amount", FreightField::Cash);
        }
    }
    return true;
}

// A route, and the holds and quarters for it.
bool checkRouteAndCapacity(FreightForm& f, const Refuse& refuse) {
    // Costed as a move inside one system, a task without a route would be stored at no cost.
    if (f.txtDist == kNoPath) return refuse("No Path Found between the start and destination systems");
    if (f.txtH.empty()) f.txtH = "0";
    if (f.txtQ.empty()) f.txtQ = "0";
    if (LeadingNumber(f.txtAvailH) < LeadingNumber(f.txtH)) return refuse(kNoHoldCapacity);
    if (LeadingNumber(f.txtAvailQ) < LeadingNumber(f.txtQ)) return refuse(kNoQuartersCapacity);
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
    t.RaceID = f.nCFNRaceID;
    t.GameID = game().nGameID;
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

// The colonists' start and destination, and the question of the size of new colonies.
void describeColonists(const FreightForm& f, TaskDraft& d, double ptu) {
    row::CFNTasks& t = d.add.task;
    d.add.kind = 0;
    d.add.amount = ptu;
    t.InSysPTU = f.nTaskInSysPTU;
    const bool toMoon = f.destMoon.index > 0;
    t.DestBodyType = !toMoon;
    if (toMoon) d.add.destMoon = MoonId(f.destMoon.id());
    else d.add.destPlanet = PlanetId(f.destPlanet.id());
    const std::string head = "Transport " + f.txtPTUMoved + " PTU to ";
    if (toMoon) {
        t.Description = head + f.destMoon.text();
    } else if (d.add.destPlanet.real()) {
        t.Description = head + f.destPlanet.text();
    } else {
        t.Description = head + f.destSystem.text();
        const bool o2 = f.destPlanet.index == 0;
        (o2 ? t.O2Bodies : t.O1Bodies) = true;
        d.sizeQuestion = o2 ? "Please enter preferred size of each new O2 planet/moon population"
                            : "Please enter preferred size of each new O1 planet/moon population";
    }
    if (!toMoon && f.destMoon.text() == "Create New Asteroids") {
        t.Asteroids = true;
        d.sizeQuestion = "Please enter preferred size of each new asteroid population";
    }
    if (f.planet.index == 0) {
        t.BodyType = true;
    } else {
        const bool fromPlanet = !(f.moon.index > 0);
        t.BodyType = fromPlanet;
        if (fromPlanet) d.add.startPlanet = PlanetId(f.planet.id());
        else d.add.startMoon = MoonId(f.moon.id());
    }
}

// The cargo of the kind (system items, a prefab unit, cash) described.
void describeCargo(const FreightForm& f, AddTask& add, int kind, double items, double cash) {
    row::CFNTasks& t = add.task;
    if (kind == 1) {
        add.kind = 1;
        add.systemItem = ExpendId(f.systemItem.id());
        add.amount = items;
        t.Description = "Transport " + NumberText(items) + " " + supply::GetSCDesc(add.systemItem.value());
    } else if (kind == 2) {
        add.kind = 2;
        add.prefabUnit = ShipId(f.prefab.id());
        add.amount = 1;
        t.NewFleetID = FleetId(f.destFleet.id());
        t.Prefab = true;
        t.Description = "Transport " + f.prefab.text();
    } else {
        add.kind = 3;
        add.amount = cash;
        t.Description = "Transport " + NumberText(cash) + "MC Cash";
    }
}

bool fromSparePTU(const row::CFNTasks& t) { return t.BodyType && t.BodyID == 0; }

}  // namespace

TaskDraft readTask(FreightForm& f) {
    TaskDraft d;
    f.focus = FreightField::None;
    const Refuse refuse{f, d.refusal};
    if (!f.race.chosen()) {
        refuse("Please select a race");
        return d;
    }
    f.access.require(f.nCFNRaceID, kCFNRefused);
    if (f.nTaskDurationSMP < 1) {
        refuse("Please choose the StMP for task durations", FreightField::Stmp);
        return d;
    }
    d.colonists = f.colonisation;
    d.kind = d.colonists ? 0 : f.cargoTab + 1;
    double items = 0, cash = 0;
    if (!checkTaskAmount(f, refuse, d.colonists, d.kind, d.ptu, items, cash)) return d;
    if (!checkRouteAndCapacity(f, refuse)) return d;
    // New O2 or O1 colonies: colonists land only on the system's fully surveyed empty worlds, so
    // a system without one is refused before the size of the colonies is asked.
    if (d.colonists && f.destSystem.chosen() && f.destPlanet.chosen() && f.destPlanet.id() <= 0 && !(f.destMoon.index > 0))
        if (auto r = newColoniesRefusal(f.nCFNRaceID, SystemId(f.destSystem.id()), f.destPlanet.index != 0)) {
            refuse(*r, FreightField::DestPlanet);
            return d;
        }
    d.add.task = taskRow(f, d.colonists);
    if (d.colonists) describeColonists(f, d, d.ptu);
    else describeCargo(f, d.add, d.kind, items, cash);
    d.add.recomputeIncome = LeadingNumber(f.txtExcessH) > 0 || LeadingNumber(f.txtExcessQ) > 0 || d.kind == 3;
    d.add.avoidHostile = f.avoidHostile;
    d.add.normalCost = f.normalCost;
    return d;
}

CommandRefusal answerSize(TaskDraft& d, const std::optional<std::string>& answer) {
    if (!answer || answer->empty()) {
        d.add.asteroids = 0;
        return std::nullopt;
    }
    std::string message;
    auto v = readNumberBox(*answer, kPopulationSizeField, &message);
    if (!v) return message;
    d.add.asteroids = *v;
    return std::nullopt;
}

row::CFNTasks AddTask::withFigures() const {
    row::CFNTasks t = task;
    t.TaskType = kind;
    t.ItemAmount = amount;
    t.NumAst = asteroids;
    return t;
}

TaskToCost AddTask::toCost() const {
    return {withFigures(), prefabUnit, systemItem, destPlanet, destMoon, avoidHostile, normalCost};
}

row::CFNTasks AddTask::stored() const {
    row::CFNTasks t = withFigures();
    // A new row: its key is the file's to hand out, its months start now.
    t.CFNTaskID = CFNTaskId();
    // What it needs and costs, from the rows (a task that cannot be costed is refused by check()).
    const TaskFigures f = costTask(toCost()).figures;
    t.Distance = f.distance;
    t.Duration = f.duration;
    t.Holds = f.holds;
    t.Quarters = f.quarters;
    t.InSysPTU = kind == 0 ? f.inSysPTU : 0;
    t.CFNCost = f.cfnCost;
    t.ColCost = f.colCost;
    t.StartTurn = game().nGameTurn;
    t.EndTurn = t.Duration + t.StartTurn;
    t.MultiTurn = 0;
    t.ItemTypeID = kind == 2 ? prefabUnit.value() : kind == 1 ? systemItem.value() : 0;
    t.BodyID = kind != 0 ? 0 : task.BodyType ? startPlanet.value() : startMoon.value();
    t.DestBodyID = kind != 0 ? 0 : task.DestBodyType ? destPlanet.value() : destMoon.value();
    return t;
}

// The fleet the units join and the prefab unit carried are the race's own; the task's places are
// ones the race knows, of this game, and its bodies and kind of item rows of this game.
NamedRows AddTask::rows() const {
    NamedRows r;
    r.subject(task.RaceID).named(task.GameID).known(task.StartSystemID).known(task.DestSystemID).own(task.NewFleetID);
    if (kind == 2) r.own(prefabUnit);
    if (kind == 1) r.named(systemItem);
    if (kind == 0) {
        if (task.BodyType) r.known(startPlanet);
        else r.known(startMoon);
        if (task.DestBodyType) r.known(destPlanet);
        else r.known(destMoon);
    }
    return r;
}

CommandRefusal AddTask::check() const {
    if (!task.RaceID) return std::string("Please select a race");
    // Items change a system's stock by a 32-bit count.
    if (kind.value() == 1 && !wholeInRange(std::trunc(amount.value()))) return rangeMessage(kItemCountField);
    if (const TaskCosting c = costTask(toCost()); !c.refusal.empty()) return c.refusal;
    const row::CFNTasks t = stored();
    // The capacity the form judges the task by, worked out from the rows (a race without a
    // ledger has none).
    const auto free = availableCapacity(t.RaceID).value_or(std::pair{0.0, 0.0});
    if (free.first < t.Holds) return std::string(kNoHoldCapacity);
    if (free.second < t.Quarters) return std::string(kNoQuartersCapacity);
    // A start that cannot give the cargo refuses the task with nothing written.
    if (t.TaskType == 0) {
        if (t.O2Bodies || t.O1Bodies)
            if (auto r = newColoniesRefusal(t.RaceID, t.DestSystemID, !t.O2Bodies)) return r;
        if (fromSparePTU(t)) return std::nullopt;
        return popChangeRefusal(static_cast<float>(t.ItemAmount), startBody(t), t.RaceID, false);
    }
    if (t.TaskType == 1) return sysItemsRefusal(static_cast<int32_t>(t.ItemAmount), systemItem, t.StartSystemID, t.RaceID);
    // As the form says it (run refuses a unit that is gone).
    if (t.TaskType == 2 && !prefabUnit) return std::string("No prefab unit selected");
    return std::nullopt;
}

void AddTask::apply() {
    const row::CFNTasks t = stored();
    const RaceId r = t.RaceID;
    int32_t result = 0;
    if (t.TaskType == 0) {
        if (fromSparePTU(t)) {
            if (!DeductSparePTU(r, t.StartSystemID, t.ItemAmount)) told.push_back("ERROR: No star found in DeductSparePTU");
        } else {
            float taken = static_cast<float>(t.ItemAmount);
            ChangePop(taken, startBody(t), r, false, result, told);
        }
    } else if (t.TaskType == 1) {
        ChangeSysItems(static_cast<int32_t>(t.ItemAmount), systemItem, t.StartSystemID, r, false, result, told);
    } else if (t.TaskType == 2) {
        auto ship = rows::get<row::Ship>(db(), prefabUnit);
        ship.Transit = true;
        rows::update(db(), ship, &row::Ship::Transit);
    }
    rows::insert(db(), t);
    // The month's freight and colonisation costs. A cash task moves money inside the race's own
    // treasury: it charges its freight alone, and Misc Expenditure stays the referee's.
    if (auto e = rows::find<row::EconomicTurns>(db(), r)) {
        e->CFNCosts += t.CFNCost;
        e->Colonisation += t.ColCost;
        rows::update(db(), *e, &row::EconomicTurns::CFNCosts, &row::EconomicTurns::Colonisation);
    }
    if (recomputeIncome) economy::CalculateCFNIncome(r);
}

void taskAdded(FreightForm& f, const TaskDraft& d) {
    f.bAddingTask = true;
    if (d.colonists) {
        if (f.planet.index == 0) f.txtPTU = NumberText(LeadingNumber(f.txtPTU) - d.ptu);
        else if (f.moon.index > 0) chooseMoon(f, f.moon.index);
        else choosePlanet(f, f.planet.index);
        f.txtPTUAvail = std::to_string(static_cast<long long>(LeadingNumber(f.txtPTUAvail)) - f.nTaskInSysPTU);
    } else if (d.kind == 1) {
        const int at = f.systemItem.index;
        populateSC(f);
        f.systemItem.index = at;
    } else if (d.kind == 2) {
        const int at = f.prefab.index;
        populatePrefab(f);
        f.prefab.index = at;
    }
    populateCFNGrid(f);
    f.bAddingTask = false;
    f.focus = f.destMoon.index == 0 ? FreightField::DestPlanet : FreightField::DestMoon;
    CalculateCFNColCost(f);
    // The lists set back after the refill are costed as a user's choice would be.
    if (d.kind == 1) CalculateCFNSICost(f);
    if (d.kind == 2) CalculateCFNPUCost(f);
}

CommandRefusal addTaskDirect(FreightForm& f, const std::optional<std::string>& size) {
    TaskDraft d = readTask(f);
    if (!d.refusal.empty()) return d.refusal;
    if (!d.sizeQuestion.empty())
        if (auto why = answerSize(d, size)) return why;
    d.add.access = f.access;
    if (auto why = refusalNow(d.add)) return why;
    d.add.apply();
    f.told.insert(f.told.end(), d.add.told.begin(), d.add.told.end());
    taskAdded(f, d);
    return std::nullopt;
}

// --- Deleting a task ----------------------------------------------------------------------------

bool taskCarried(CFNTaskId taskID) {
    auto t = rows::find<row::CFNTasks>(db(), taskID);
    return t && t->MultiTurn == 1;
}

CommandRefusal DeleteTask::check() const {
    auto t = rows::find<row::CFNTasks>(db(), taskID);
    if (!t) return std::string("No Task Selected");
    // Colonists go back where they came from, or the task stays.
    if (t->TaskType != 3 && t->ItemTypeID == 0) {
        if (fromSparePTU(*t)) {
            if (!canGiveBackSparePTU(t->RaceID, t->StartSystemID))
                return std::string("The colonists of this task cannot be given back: the race has no population left in its start system."
                                   " The task has not been deleted");
        } else if (auto why = popChangeRefusal(static_cast<float>(t->ItemAmount), startBody(*t), t->RaceID, true)) {
            return *why + "\n\nThe colonists of this task cannot be given back to their start. The task has not been deleted";
        }
    }
    return std::nullopt;
}

void DeleteTask::apply() {
    auto t = rows::find<row::CFNTasks>(db(), taskID);
    deleted = *t;
    const bool carried = t->MultiTurn == 1;
    const RaceId race = t->RaceID;
    Notes told;  // giving back refuses nothing the check let through
    int32_t result = 0;
    if (t->TaskType == 3) {
        // A cash task took nothing from the ledger but its costs: nothing to give back.
    } else if (t->ItemTypeID == 0) {
        if (fromSparePTU(*t)) {
            GiveBackSparePTU(race, t->StartSystemID, t->ItemAmount);
        } else {
            float amount = static_cast<float>(t->ItemAmount);
            ChangePop(amount, startBody(*t), race, true, result, told);
        }
    } else if (!t->Prefab) {
        ChangeSysItems(static_cast<int32_t>(roundHalfEven(t->ItemAmount)), ExpendId(t->ItemTypeID), t->StartSystemID, race, true, result, told);
    } else if (auto ship = rows::find<row::Ship>(db(), ShipId(t->ItemTypeID))) {
        ship->Transit = false;
        rows::update(db(), *ship, &row::Ship::Transit);
    }
    auto ledger = carried ? std::nullopt : rows::find<row::EconomicTurns>(db(), race);
    if (ledger) {
        ledger->CFNCosts = std::max(0.0, ledger->CFNCosts - static_cast<float>(t->CFNCost));
        ledger->Colonisation = std::max(0.0, ledger->Colonisation - static_cast<float>(t->ColCost));
        rows::update(db(), *ledger, &row::EconomicTurns::CFNCosts, &row::EconomicTurns::Colonisation);
    }
    removal::removeRecord(db(), "CFNTasks", t->CFNTaskID.value());
    economy::CalculateCFNIncome(race);
}

void taskDeleted(FreightForm& f, const row::CFNTasks& t) {
    if (t.TaskType == 3) {
    } else if (t.ItemTypeID == 0) {
        if (fromSparePTU(t) || t.BodyType) choosePlanet(f, f.planet.index);
        else chooseMoon(f, f.moon.index);
        if (t.InSysPTU > 0 && t.StartSystemID.value() == f.system.id())
            f.txtPTUAvail = std::to_string(static_cast<long long>(LeadingNumber(f.txtPTUAvail)) + t.InSysPTU);
    } else if (!t.Prefab) {
        const int at = f.systemItem.index;
        populateSC(f);
        if (at >= 0 && at < static_cast<int>(f.systemItem.items.size())) chooseSystemItem(f, at);
    } else {
        const int at = f.prefab.index;
        populatePrefab(f);
        if (at >= 0 && at < static_cast<int>(f.prefab.items.size())) choosePrefab(f, at);
    }
    populateCFNGrid(f);
}

}  // namespace vt::freight

#include "turn/monthtable.h"

#include <functional>
#include <string>

#include "core/db/database.h"
#include "core/gamesettings.h"
#include "core/maintenance.h"
#include "core/shorthand.h"
#include "core/textlog.h"
#include "economy/income.h"
#include "economy/monthsteps.h"
#include "freight/completion.h"
#include "messages/mail.h"
#include "races/survey_transfer.h"
#include "research/monthresearch.h"
#include "shipyards/monthcapacity.h"
#include "supply/network.h"
#include "supply/replenish.h"
#include "supply/supplyships.h"
#include "universe/growth.h"
#include "turn/childtasks.h"
#include "turn/construction.h"
#include "turn/crews.h"
#include "turn/monthrecords.h"
#include "turn/upkeep.h"

namespace vt::turn {

namespace {

using month::BatchContext;
using vt::shorthand::db;
using vt::shorthand::L;

// What a step that owns no arguments of its own gets from the run.
std::function<void()> tick(BatchContext& c) {
    return [&c] { c.progress.tick(); };
}
// The per-race lines come with their line break in front; the progress display adds its own.
std::function<void(const std::string&)> raceLines(BatchContext& c) {
    return [&c](const std::string& line) { c.progress.line(line.rfind("\r\n", 0) == 0 ? line.substr(2) : line); };
}

void records(BatchContext&) {
    economy::CloseTurnReport();
    OpenTurnRecords();
    if (game().bOrbitalMotion) OrbitalMotion();
}
// What a step has for the referee is told after the month.
void tell(BatchContext& c, const std::vector<std::string>& told) {
    for (const auto& t : told) c.dialogs.message(t);
}
void growth(BatchContext& c) {
    ClearMachineRaceTotals();
    if (isGrowthMonth()) tell(c, PopulationGrowth(tick(c)));
}
// Bonus PTU only in a month without growth, and only then is it announced (in the caption).
bool bonusMonth() { return !isGrowthMonth(); }
void crews(BatchContext& c) {
    tell(c, UpdateCrewGrades());
    UpdateCommanders();
}
void construction(BatchContext& c) { tell(c, UpdateConstruction()); }
void childTasks(BatchContext&) {
    UpdateSCTasks();
    UpdateOrdnanceTasks();
}
void magazines(BatchContext& c) { supply::ReplenishAllMagazines(raceLines(c)); }
// The cash that arrived is the coming month's income: paid in once the old month is carried.
void startingBalance(BatchContext&) {
    economy::SetStartingBalance();
    freight::PayCashArrivals();
}
void production(BatchContext&) {
    economy::UpdateMonthIncomes();
}
void supplyNetworks(BatchContext& c) {
    CheckRaceDepotNumbers(c.gameID, c.turn + 1);
    supply::AllRacesSystemSupply(raceLines(c));
}
void trade(BatchContext&) {
    economy::UpdateTradeTurns();
    economy::CreateTradeHistory();
}
void upkeep(BatchContext& c) {
    if (game().bSupplyRulesActive) {
        UpdateTurnSupply([&c](const std::string& title) { c.progress.line("    " + title); }, tick(c));
        supply::LoadAllSupplyShips();
    } else {
        UpdateTurnMaintenance(tick(c));
    }
}
void endOfMonth(BatchContext& c) {
    db().execute("UPDATE Game SET GameTurn = GameTurn + 1, GameImpulse = 1, CompareFleets = '' WHERE GameID = ?", {c.gameID});
    clearEntries(db(), TextLog::CompareFleets, c.gameID.value());
}

// A step that is one call of its domain with nothing from the run.
template <void (*F)()>
void call(BatchContext&) {
    F();
}

bool missileTracking() { return game().bMissileTracking; }

}  // namespace

const std::vector<month::Phase>& monthSteps() {
    static const std::vector<month::Phase> steps = {
        // id                      caption                                      order  logged  run
        {"turn.records", "Calculating Orbital Motion", 10, true, records},
        {"freight.tasks", "Updating CFN Tasks", 20, true, [](BatchContext& c) { tell(c, freight::UpdateCFNTasks()); }},
        {"turn.growth", "Calculating Growth", 30, true, growth},
        {"turn.bonusPTU", "Calculating Bonus PTU", 35, false, call<SetBonusPTU>, bonusMonth},
        {"turn.startIU", "", 40, false, call<SetStartIU>},
        {"turn.techResearch", "Calculating Tech System Research", 60, true, [](BatchContext& c) { tell(c, research::TechSystemResearch(tick(c))); }},
        {"turn.levelResearch", "Calculating Economic Level Research", 70, true,
         [](BatchContext& c) { research::EconomicLevelResearch(tick(c)); }},
        {"turn.crews", "Updating crew grades", 80, true, crews},
        {"economy.battleFleetCost", "Calculating cost of battle fleet", 90, true, call<economy::UpdateBattleFleetCost>},
        {"turn.construction", "Updating construction", 100, true, construction},
        {"turn.childTasks", "Creating small craft and ordnance tasks", 110, true, childTasks},
        {"turn.yardCapacity", "Checking Shipyards for overcapacity", 120, true, call<shipyards::CheckShipyardCapacity>},
        {"supply.magazines", "Reloading magazines", 130, true, magazines, missileTracking},
        {"turn.relationships", "Updating political relationships", 140, true, call<UpdateRelationships>},
        {"economy.startingBalance", "Calculating Starting Balance", 150, true, startingBalance},
        {"economy.production", "Calculating Production", 160, true, production},
        {"supply.networks", "Calculating Supply Networks", 170, true, supplyNetworks},
        {"economy.cfnIncome", "Calculating CFN Income", 180, true, call<economy::CalculateTurnCFNIncome>},
        {"economy.trade", "Calculating Trade Income", 190, true, trade},
        {"turn.upkeep", "Calculating Maintenance", 200, true, upkeep},
        {"races.surveyTransfers", "Transferring system survey information", 210, true, call<ApplySurveyTransfers>},
        {"economy.charts", "Recording Historical Data", 220, true, call<economy::UpdateChartDetails>},
        {"messages.purge", "Deleting old messages", 230, true, [](BatchContext&) { mail::DeleteMessages(); }},
        {"turn.endOfMonth", "Updating game information", 1000, true, endOfMonth},
    };
    return steps;
}

}  // namespace vt::turn

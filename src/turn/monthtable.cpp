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

// What a step has for the referee is told after the month.
void tell(BatchContext& c, const std::vector<std::string>& told) {
    for (const auto& t : told) c.dialogs.message(t);
}
// Bonus PTU only in a month without growth, and only then is it announced (in the caption).
bool bonusMonth() { return !isGrowthMonth(); }
bool missileTracking() { return game().bMissileTracking; }
bool orbitalMotion() { return game().bOrbitalMotion; }
bool supplyRules() { return game().bSupplyRulesActive; }
bool noSupplyRules() { return !game().bSupplyRulesActive; }

// A rule that is one call of its domain with nothing from the run.
template <void (*F)()>
void call(BatchContext&) {
    F();
}

struct Rule {
    const char* name;
    std::function<void(BatchContext&)> run;
    std::function<bool()> when = {};
};
struct Step {
    const char* id;
    const char* caption;
    int order;
    bool logged;
    std::vector<Rule> rules;
    std::function<bool()> when = {};
};

const std::vector<Step>& table() {
    static const std::vector<Step> steps = {
        // id  caption  order  logged  rules  when
        {"turn.records", "Calculating Orbital Motion", 10, true,
         {{"CloseTurnReport", call<economy::CloseTurnReport>},
          {"OpenTurnRecords", call<OpenTurnRecords>},
          {"OrbitalMotion", call<OrbitalMotion>, orbitalMotion}}},
        {"freight.tasks", "Updating CFN Tasks", 20, true,
         {{"UpdateCFNTasks", [](BatchContext& c) { tell(c, freight::UpdateCFNTasks()); }}}},
        {"turn.growth", "Calculating Growth", 30, true,
         {{"ClearMachineRaceTotals", call<ClearMachineRaceTotals>},
          {"PopulationGrowth", [](BatchContext& c) { tell(c, PopulationGrowth(tick(c))); }, isGrowthMonth}}},
        {"turn.bonusPTU", "Calculating Bonus PTU", 35, false, {{"SetBonusPTU", call<SetBonusPTU>}}, bonusMonth},
        {"turn.startIU", "", 40, false, {{"SetStartIU", call<SetStartIU>}}},
        {"turn.techResearch", "Calculating Tech System Research", 60, true,
         {{"TechSystemResearch", [](BatchContext& c) { tell(c, research::TechSystemResearch(tick(c))); }}}},
        {"turn.levelResearch", "Calculating Economic Level Research", 70, true,
         {{"EconomicLevelResearch", [](BatchContext& c) { research::EconomicLevelResearch(tick(c)); }}}},
        {"turn.crews", "Updating crew grades", 80, true,
         {{"UpdateCrewGrades", [](BatchContext& c) { tell(c, UpdateCrewGrades()); }}, {"UpdateCommanders", call<UpdateCommanders>}}},
        {"economy.battleFleetCost", "Calculating cost of battle fleet", 90, true,
         {{"UpdateBattleFleetCost", [](BatchContext& c) { economy::UpdateBattleFleetCost(&c.readings); }}}},
        {"turn.construction", "Updating construction", 100, true,
         {{"UpdateConstruction", [](BatchContext& c) { tell(c, UpdateConstruction()); }}}},
        {"turn.childTasks", "Creating small craft and ordnance tasks", 110, true,
         {{"UpdateSCTasks", call<UpdateSCTasks>}, {"UpdateOrdnanceTasks", call<UpdateOrdnanceTasks>}}},
        {"turn.yardCapacity", "Checking Shipyards for overcapacity", 120, true,
         {{"CheckShipyardCapacity", call<shipyards::CheckShipyardCapacity>}}},
        {"supply.magazines", "Reloading magazines", 130, true,
         {{"ReplenishAllMagazines", [](BatchContext& c) { supply::ReplenishAllMagazines(raceLines(c), &c.readings); }}}, missileTracking},
        {"turn.relationships", "Updating political relationships", 140, true, {{"UpdateRelationships", call<UpdateRelationships>}}},
        {"economy.startingBalance", "Calculating Starting Balance", 150, true, {{"SetStartingBalance", call<economy::SetStartingBalance>}}},
        {"economy.production", "Calculating Production", 160, true, {{"UpdateMonthIncomes", [](BatchContext& c) { economy::UpdateMonthIncomes(&c.readings); }}}},
        {"supply.networks", "Calculating Supply Networks", 170, true,
         {{"CheckRaceDepotNumbers", [](BatchContext& c) { CheckRaceDepotNumbers(c.gameID, c.turn + 1); }},
          {"AllRacesSystemSupply", [](BatchContext& c) { supply::AllRacesSystemSupply(raceLines(c), &c.readings); }}}},
        {"economy.cfnIncome", "Calculating CFN Income", 180, true,
         {{"CalculateTurnCFNIncome", call<economy::CalculateTurnCFNIncome>}}},
        {"economy.trade", "Calculating Trade Income", 190, true,
         {{"UpdateTradeTurns", call<economy::UpdateTradeTurns>}, {"CreateTradeHistory", call<economy::CreateTradeHistory>}}},
        {"turn.upkeep", "Calculating Maintenance", 200, true,
         {{"UpdateTurnSupply",
           [](BatchContext& c) { UpdateTurnSupply([&c](const std::string& title) { c.progress.line("    " + title); }, tick(c)); },
           supplyRules},
          {"LoadAllSupplyShips", call<supply::LoadAllSupplyShips>, supplyRules},
          {"UpdateTurnMaintenance", [](BatchContext& c) { UpdateTurnMaintenance(tick(c)); }, noSupplyRules}}},
        {"races.surveyTransfers", "Transferring system survey information", 210, true,
         {{"ApplySurveyTransfers", [](BatchContext& c) { ApplySurveyTransfers(&c.readings); }}}},
        {"economy.charts", "Recording Historical Data", 220, true, {{"UpdateChartDetails", call<economy::UpdateChartDetails>}}},
        {"messages.purge", "Deleting old messages", 230, true, {{"DeleteMessages", [](BatchContext&) { mail::DeleteMessages(); }}}},
        {"turn.endOfMonth", "Updating game information", 1000, true,
         {{"NextTurn",
           [](BatchContext& c) {
               db().execute("UPDATE Game SET GameTurn = GameTurn + 1, GameImpulse = 1, CompareFleets = '' WHERE GameID = ?",
                            {c.gameID});
           }},
          {"ClearCompareFleets", [](BatchContext& c) { clearEntries(db(), TextLog::CompareFleets, c.gameID.value()); }}}},
    };
    return steps;
}

std::vector<month::Phase> build(const std::string& leftOut) {
    std::vector<month::Phase> out;
    for (const Step& s : table()) {
        std::vector<Rule> rules;
        for (const Rule& r : s.rules)
            if (r.name != leftOut) rules.push_back(r);
        out.emplace_back(s.id, s.caption, s.order, s.logged,
                         [rules](BatchContext& c) {
                             for (const Rule& r : rules)
                                 if (!r.when || r.when()) r.run(c);
                         },
                         s.when);
    }
    return out;
}

}  // namespace

const std::vector<month::Phase>& monthSteps() {
    static const std::vector<month::Phase> steps = build("");
    return steps;
}

const std::vector<MonthRule>& monthRules() {
    static const std::vector<MonthRule> rules = [] {
        std::vector<MonthRule> out;
        for (const Step& s : table())
            for (const Rule& r : s.rules) out.push_back({s.id, r.name, r.when});
        return out;
    }();
    return rules;
}

std::vector<month::Phase> monthStepsWithout(const std::string& rule) { return build(rule); }

}  // namespace vt::turn

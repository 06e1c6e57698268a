#include "economy/monthphases.h"

#include <string>

#include "core/monthrun.h"
#include "economy/income.h"
#include "economy/monthsteps.h"

namespace vt::economy {

void registerMonthPhases() {
    const auto step = [](const char* id, const char* caption, int order, void (*fn)()) {
        month::registerPhase({id, caption, order, true, [fn](month::BatchContext&) { fn(); }});
    };
    step("economy.battleFleetCost", "Calculating cost of battle fleet", 90, &UpdateBattleFleetCost);
    step("economy.startingBalance", "Calculating Starting Balance", 150, &SetStartingBalance);
    month::registerPhase({"economy.production", "Calculating Production", 160, true, [](month::BatchContext&) {
                              UpdateTurnIncome();
                              UpdateSystemIncomes();
                          }});
    step("economy.cfnIncome", "Calculating CFN Income", 180, &CalculateTurnCFNIncome);
    month::registerPhase({"economy.trade", "Calculating Trade Income", 190, true, [](month::BatchContext&) {
                              UpdateTradeTurns();
                              CreateTradeHistory();
                          }});
    step("economy.charts", "Recording Historical Data", 220, &UpdateChartDetails);
}

}  // namespace vt::economy

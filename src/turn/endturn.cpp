#include "turn/endturn.h"

#include "core/action.h"
#include "core/context.h"
#include "core/keptmonths.h"
#include "core/passwords.h"
#include "core/shorthand.h"
#include "core/state.h"
#include "core/textlog.h"
#include "economy/monthphases.h"
#include "games/games.h"
#include "freight/monthphases.h"
#include "messages/monthphases.h"
#include "races/monthphases.h"
#include "supply/monthphases.h"
#include "supply/network.h"
#include "supply/supplyships.h"
#include "turn/childtasks.h"
#include "turn/construction.h"
#include "turn/crews.h"
#include "turn/growth.h"
#include "turn/monthrecords.h"
#include "turn/monthresearch.h"
#include "turn/upkeep.h"
#include "turn/yardcapacity.h"

namespace vt::turn {

namespace {

using vt::shorthand::db;
using vt::shorthand::L;

void registerTurnPhases() {
    using month::BatchContext;
    using month::registerPhase;
    auto tick = [](BatchContext& c) { return [&c] { c.progress.tick(); }; };
    registerPhase({"turn.records", "Calculating Orbital Motion", 10, true, [](BatchContext&) {
                       OpenTurnRecords();
                       if (game().bOrbitalMotion) OrbitalMotion();
                   }});
    registerPhase({"turn.growth", "Calculating Growth", 30, true, [tick](BatchContext& c) {
                       ClearMachineRaceTotals();
                       if (isGrowthMonth()) PopulationGrowth(tick(c));
                   }});
    registerPhase({"turn.bonusPTU", "Calculating Bonus PTU", 35, false, [](BatchContext&) {
                       if (!isGrowthMonth()) SetBonusPTU();
                       SetStartIU();
                   }});
    registerPhase({"turn.techResearch", "Calculating Tech System Research", 60, true,
                   [tick](BatchContext& c) { TechSystemResearch(tick(c)); }});
    registerPhase({"turn.levelResearch", "Calculating Economic Level Research", 70, true,
                   [tick](BatchContext& c) { EconomicLevelResearch(tick(c)); }});
    registerPhase({"turn.crews", "Updating crew grades", 80, true, [](BatchContext&) {
                       UpdateCrewGrades();
                       UpdateCommanders();
                   }});
    registerPhase({"turn.construction", "Updating construction", 100, true, [](BatchContext&) { UpdateConstruction(); }});
    registerPhase({"turn.childTasks", "Creating small craft and ordnance tasks", 110, true, [](BatchContext&) {
                       UpdateSCTasks();
                       UpdateOrdnanceTasks();
                   }});
    registerPhase({"turn.yardCapacity", "Checking Shipyards for overcapacity", 120, true,
                   [](BatchContext&) { CheckShipyardCapacity(); }});
    registerPhase({"turn.relationships", "Updating political relationships", 140, true, [](BatchContext&) { UpdateRelationships(); }});
    registerPhase({"turn.upkeep", "Calculating Maintenance", 200, true, [tick](BatchContext& c) {
                       if (game().bSupplyRulesActive) {
                           UpdateTurnSupply([&c](const std::string& title) { c.progress.line("    " + title); }, tick(c));
                           supply::LoadAllSupplyShips();
                       } else {
                           UpdateTurnMaintenance(tick(c));
                       }
                   }});
    registerPhase({"turn.endOfMonth", "Updating game information", 1000, true, [](BatchContext& c) {
                       db().execute("UPDATE Game SET GameTurn = GameTurn + 1, GameImpulse = 1, CompareFleets = '' WHERE GameID = ?",
                                    {L(c.gameID)});
                       clearEntries(db(), TextLog::CompareFleets, c.gameID);
                   }});
}

// Swaps the program's dialogs for the run's own while the month runs.
class DialogsDuringRun {
public:
    explicit DialogsDuringRun(Dialogs& run) : before_(ctx().dialogs) { ctx().dialogs = &run; }
    ~DialogsDuringRun() { ctx().dialogs = before_; }

private:
    Dialogs* before_;
};

}  // namespace

void registerAllMonthPhases() {
    freight::registerMonthPhases();
    economy::registerMonthPhases();
    supply::registerMonthPhases();
    races::registerMonthPhases();
    messages::registerMonthPhases();
    registerTurnPhases();
}

MonthResult runMonth(month::ProgressSink& progress) {
    MonthResult result;
    GameSettings& g = game();
    if (g.nGameTurn >= kMaxTurn) {
        dialogs().message(kLastTurn);
        return result;
    }
    month::BatchDialogs batch;
    bool refused = false;
    const bool saved = runAction("EndTurn", [&] {
        // The action holds the write lock now: the game as stored is the one this month ends.
        // Another copy may have ended the month while this one waited for the lock.
        const int shown = g.nGameTurn;
        g = readGameSettings(readGameRow(g.nGameID));
        if (g.nGameTurn != shown) {
            refused = true;
            dialogs().message(month::endedElsewhere(shown, g.nGameTurn));
            return;
        }
        DialogsDuringRun during(batch);
        months::keepBeforeMonth(g.nGameID, g.nGameTurn);
        month::BatchContext context{g.nGameID, g.nGameTurn, progress, batch};
        result.times = month::runPhases(context);
    });
    result.told = batch.told();
    if (!saved || refused) return result;
    g.nGameTurn += 1;
    g.nGameImpulse = 1;
    result.ended = true;
    return result;
}

MonthResult EndTurn(const std::function<month::ProgressSink&()>& showProgress) {
    if (!logon().bSM && !askSpaceMasterPassword()) {
        dialogs().message(kNoSpaceMasterRights);
        return {};
    }
    MonthResult result = runMonth(showProgress());
    if (result.ended && !result.told.empty()) {
        std::string all;
        for (const auto& t : result.told) all += (all.empty() ? "" : "\n") + t;
        dialogs().message("The month's steps reported:\n" + all);
    }
    return result;
}

}  // namespace vt::turn

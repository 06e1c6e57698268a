// The month's money, construction and crew steps on a campaign of 20 races, 2,000 systems and
// 20,000 ships made by the program's own campaign maker (populations, complexes and tasks,
// ships in shakedown, flagships, trade and standing transfers). Each run is rolled back, so
// every run starts from the same month.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "core/context.h"
#include "core/db/database.h"
#include "core/dialogs.h"
#include "core/rules/catalogue.h"
#include "core/settings.h"
#include "core/state.h"
#include "economy/income.h"
#include "economy/monthsteps.h"
#include "core/monthrun.h"
#include "games/games.h"
#include "turn/childtasks.h"
#include "turn/endturn.h"
#include "turn/construction.h"
#include "turn/crews.h"
#include "turn/yardcapacity.h"
#include "vtdb/campaign_run.h"

namespace {

// The steps tell nothing a benchmark waits for.
class Quiet : public vt::Dialogs {
public:
    void message(const std::string&, const std::string&) override {}
    bool yesNo(const std::string&, const std::string&) override { return false; }
    vt::Answer yesNoCancel(const std::string&, const std::string&) override { return vt::Answer::Cancel; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override { return std::nullopt; }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
};

vt::Database& month() {
    static bool open = false;
    static Quiet quiet;
    if (open) return *vt::ctx().game;
    const auto dir = std::filesystem::temp_directory_path() / "vt-bench-month";
    std::filesystem::remove_all(dir);
    vt::CampaignSize size;
    size.races = 20;
    size.systems = 2000;
    size.seed = 20261217;
    size.fleets = 2000;
    size.ships = 20000;
    std::string password;
    vt::tools::writeCampaign(dir, size, password);
    const auto path = dir / "Veltrane.mdb";
    vt::ctx().game = vt::Database::open(path.string(), vt::InstallSettings::load((dir / vt::InstallSettings::kFileName).string()).databasePassword);
    vt::ctx().dialogs = &quiet;
    vt::Database& db = *vt::ctx().game;
    vt::game().nGameID = db.scalar("SELECT MIN(GameID) FROM Game").toLongOr(0);
    vt::game().nGameTurn = db.scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {vt::game().nGameID}).toLongOr(0);
    vt::game().bUseGrade = true;
    // What the month's run adds before these steps: the coming month's report rows.
    db.execute("INSERT INTO ReportTurn (GameID, RaceID, GameTurn, RaceName) SELECT GameID, RaceID, ?, RaceTitle FROM Race"
               " WHERE GameID = ? AND \"Default\" = 0",
               {static_cast<long>(vt::game().nGameTurn + 1), vt::game().nGameID});
    open = true;
    return db;
}

void runRolledBack(benchmark::State& state, const std::function<void()>& step) {
    vt::Database& db = month();
    for (auto _ : state) {
        db.begin();
        step();
        state.PauseTiming();
        db.rollback();
        vt::reloadRules();
        state.ResumeTiming();
    }
    state.counters["ships"] = static_cast<double>(db.scalar("SELECT COUNT(*) FROM Ship").toLongOr(0));
    state.counters["tasks"] = static_cast<double>(db.scalar("SELECT COUNT(*) FROM ShipyardTask").toLongOr(0));
}

#define MONTH_STEP(name, body)                                                    \
    void BM_##name(benchmark::State& state) { runRolledBack(state, [] { body; }); } \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->MinTime(1.0)

MONTH_STEP(UpdateCrewGrades, vt::turn::UpdateCrewGrades());
MONTH_STEP(UpdateCommanders, vt::turn::UpdateCommanders());
MONTH_STEP(UpdateBattleFleetCost, vt::economy::UpdateBattleFleetCost());
MONTH_STEP(UpdateConstruction, vt::turn::UpdateConstruction());
MONTH_STEP(SmallCraftAndOrdnanceTasks, vt::turn::UpdateSCTasks(); vt::turn::UpdateOrdnanceTasks());
MONTH_STEP(CheckShipyardCapacity, vt::turn::CheckShipyardCapacity());
MONTH_STEP(SetStartingBalance, vt::economy::SetStartingBalance());
MONTH_STEP(UpdateTurnIncome, vt::economy::UpdateTurnIncome());
MONTH_STEP(UpdateSystemIncomes, vt::economy::UpdateSystemIncomes());
MONTH_STEP(CalculateTurnCFNIncome, vt::economy::CalculateTurnCFNIncome());
MONTH_STEP(TradeTurnsAndHistory, vt::economy::UpdateTradeTurns(); vt::economy::CreateTradeHistory());
MONTH_STEP(UpdateChartDetails, vt::economy::UpdateChartDetails());
// Every step in the order of the month's run.
MONTH_STEP(AllStepsInOrder, vt::turn::UpdateCrewGrades(); vt::turn::UpdateCommanders(); vt::economy::UpdateBattleFleetCost();
           vt::turn::UpdateConstruction(); vt::turn::UpdateSCTasks(); vt::turn::UpdateOrdnanceTasks(); vt::turn::CheckShipyardCapacity();
           vt::economy::SetStartingBalance(); vt::economy::UpdateTurnIncome(); vt::economy::UpdateSystemIncomes();
           vt::economy::CalculateTurnCFNIncome(); vt::economy::UpdateTradeTurns(); vt::economy::CreateTradeHistory();
           vt::economy::UpdateChartDetails());

// The whole month as "Next Turn" runs it: every registered step in order, with the game's own
// settings (supply rules and missile tracking on).
void BM_WholeMonth(benchmark::State& state) {
    vt::Database& db = month();
    const int turn = vt::game().nGameTurn;
    vt::game() = vt::readGameSettings(vt::readGameRow(vt::game().nGameID));
    vt::game().nGameTurn = turn;
    vt::turn::registerAllMonthPhases();
    vt::month::NoProgress quiet;
    vt::month::BatchDialogs batch;
    std::map<std::string, double> perStep;
    int runs = 0;
    for (auto _ : state) {
        db.begin();
        vt::month::BatchContext c{vt::game().nGameID, vt::game().nGameTurn, quiet, batch};
        for (const auto& t : vt::month::runPhases(c)) perStep[t.id] += t.seconds;
        ++runs;
        state.PauseTiming();
        db.rollback();
        vt::reloadRules();
        state.ResumeTiming();
    }
    for (const auto& [id, seconds] : perStep) state.counters[id + " ms"] = seconds * 1000.0 / runs;
}
BENCHMARK(BM_WholeMonth)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

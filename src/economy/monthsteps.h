#pragma once
// The money steps of the end of a month, each over every race of the current game at once and
// inside the caller's transaction. During the end of a month `game().nGameTurn` still holds the
// month that is ending; what is written for the new month carries the next number.
#include <cstdint>
#include <string>

namespace vt::month {
class Readings;
}

namespace vt::economy {

// Whether `step` has not run yet in the current month of the current game; marks it as run.
// The steps that add to or roll over figures call it first, so a second call in the same month
// books nothing twice.
bool claimMonthStep(const char* step);
// A figure of a race's row as a held figure's note names it: "EconomicTurns.Income of the Terran
// Federation (RaceID 2)".
std::string raceFigure(const char* tableColumn, RaceId race);

// Rolls every ledger row over into the new month: the closing balance (missile and fighter funds
// settled, a rise charged in full, a fall 30 per cent returned) becomes the starting balance, the
// month's figures are cleared, the small-craft and ordnance charges become its construction, and
// the standing transfers between races are booked and announced to both sides.
void SetStartingBalance();

// A fleet's monthly maintenance, the one rule every window and the month use: the class
// maintenance of its ships that are not destroyed (`shipSum`) times the modifier of its
// readiness state (0 without one), in single precision. `GetFleetMaintenance` gives it in whole
// MCr (`wholeMaintenance`).
double fleetMaintenance(double shipSum, int32_t readinessID);
// The same as the fleet window shows it, to one place; the galactic map adds these up, so its
// figure of a system is the sum of the fleet windows' figures there.
double shownFleetMaintenance(double shipSum, int32_t readinessID);
int32_t wholeMaintenance(double maintenance);
// The class maintenance sum of the ships of the fleet whose id the SQL expression `fleet` gives.
std::string fleetShipMaintenanceSql(const std::string& fleet);

// The monthly maintenance of one fleet in whole MCr (halves to even): the modifier in single
// precision times the ships' sum, so it can be a whole MCr above the window's figure rounded.
int32_t GetFleetMaintenance(FleetId fleetID);

// The worth of every race's fleet and ground forces in its chart row of the current month:
// freighters at a quarter, space stations at three quarters of their class cost; destroyed
// ships do not count. With the month's readings, its pass over the ship table is kept there for
// the magazines' reload.
void UpdateBattleFleetCost(month::Readings* readings = nullptr);

// Every race's freight network base of the month (a fifth of its production and occupation
// income), its Extra Pool moved with the base, and the Government Pool's income by the one rule
// of `freightPoolIncome`.
void CalculateTurnCFNIncome();

// Each trade partnership gives both races a tenth of the smaller of their incomes; a partnership
// entered twice counts once. `UpdateTradeTurns` books the month's trade of the races that are no
// placeholders; `CreateTradeHistory` records each side of each partnership of the game.
void UpdateTradeTurns();
void CreateTradeHistory();

// The production, trade and occupation income of the new month of every race that is no
// placeholder, as the charts show them; and the new month's turn report as its ledger opens.
void UpdateChartDetails();

// The ending month's turn report completed with its ledger as it stands at the month's end (what
// Turn Results print for the month): production, trade, maintenance, research and the remaining
// balance. Run first of the month's steps, before any of them books into the ledger.
void CloseTurnReport();

}  // namespace vt::economy

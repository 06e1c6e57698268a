#pragma once
// What the economics and population windows need beside the ledger and the grid: the race list,
// the detailed breakdown behind the ledger's lines, making the shown race the default race, the
// history notes check and the two print-outs through the report engine.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/fillers.h"

namespace vt::economy {

// The races of the current game that are not default rows, by title, with their RaceID.
std::vector<FillItem> economyRaces();

inline const char* kEconomicsRefused = "You are not authorised to view the economics of this race";

// The breakdown of a ledger line (the index of its button): four columns (a width of 0 hides a
// column) and the items of the line.
struct BreakdownColumn {
    std::string heading;
    int width = 0;  // twips
    bool left = true;
};
struct BreakdownRow {
    std::string cells[4];
    bool red = false;  // the last shown amount is a sale
};
struct Breakdown {
    BreakdownColumn columns[4];
    std::vector<BreakdownRow> rows;
};
inline constexpr int kResearchButton = 12;
// Nothing for the buttons without a breakdown (8, 10, 11, 15, 18) and for the research button.
std::optional<Breakdown> breakdown(int index, RaceId raceID);

// Makes the race the default race (its title with it); false for no race.
bool makeDefaultRace(RaceId raceID);

inline const char* kNoHistoryOnTurnZero = "History Notes cannot be entered for Turn 0";
inline const char* kNoDefaultRaceForHistory = "Please select a default race before making historical notes";
// Why history notes may not be entered now; none when they may.
CommandRefusal historyNotesRefusal();

inline const char* kNoRaceSelected = "No Race selected";
// Why a print-out of the race cannot be made (the window shows it); none when it can. The
// print-outs below print nothing for such a race.
CommandRefusal printRefusal(RaceId raceID);

// The figures of the ledger print-out, in its order.
enum class LedgerLine {
    StartingBalance, Production, Trade, OccupiedWorlds, CFNIncome, CFNSales, ScrapMissiles, ScrapShips, SellIU,
    IncomingTransfer, MiscIncome, TotalIncome, Maintenance, Construction, NewPCF, UpgradePCF, Research, Colonisation,
    IndustrialExpansion, MachineRaceGrowth, CFNCosts, IncreaseMissileFund, OutgoingTransfer, MiscExpenditure,
    TotalExpenditure, RemainingBalance,
};
// The ledger print-out: the title and the figures' texts as the window shows them (`text` gives
// the text of a figure). The population print-out: the grid's rows in the order shown. Both say
// "No Race selected" without a race and otherwise run the report.
bool PrintLedger(RaceId raceID, const std::string& raceTitle, const std::function<std::string(LedgerLine)>& text);
struct PopulationPrintRow {
    std::string planet, system, environment, value, belts, population, iu, gpv;
};
bool PrintPopulations(RaceId raceID, const std::string& raceTitle, const std::vector<PopulationPrintRow>& rows);

}  // namespace vt::economy

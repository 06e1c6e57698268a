#pragma once
// What the shipyard windows around the complex window show: the construction history of a
// race, the analysis of its current tasks and the printed task report.
#include <cstdint>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/fillers.h"
#include "reports/reportrun.h"

namespace vt::shipyards {

// One line of a two-column grid; `bold` for turn and total lines.
struct GridLine {
    std::string text, value;
    bool bold = false;
};

// The race's history turn by turn: "Turn n", its rows by description, "Total" (the running total
// rounded to whole numbers, halves to even, after each row) and an empty line; one more empty
// line after the last turn. Nothing for a race without history. `access` must cover the race.
std::vector<GridLine> conHistoryLines(const RaceAccess& access, RaceId raceID);

// The races the analysis offers (the current game's, not the default rows), by RaceID.
std::vector<FillItem> analysisRaces();
inline const char* kAnalysisRefused = "You are not authorised to view the shipbuilding statistics of this race";
// The analysis of the race's current tasks: major units by kind and hull type (`byClass` false)
// or by kind and class (refits also by their refit class), then the items being built summed
// by tech system.
std::vector<GridLine> analysisLines(const RaceAccess& access, RaceId raceID, bool byClass);

// "Print All": every task of the race's complexes into ReportSY, then the report.
inline const char* kShipyardLayout = "report-sy.rpt";
inline const char* kShipyardReportTitle = "Shipyard Report";
void FillShipyardReport(RaceId raceID);
// The shipyard report, for the window to run.
reports::ReportRun PrintShipyards(bool raceSelected, RaceId raceID);

}  // namespace vt::shipyards

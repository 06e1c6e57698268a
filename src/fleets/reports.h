#pragma once
// The fleet window's printed reports: the order of battle of a fleet, the fleet list (detailed
// or brief) and the deployment of a race's fleets. Each fills its table of the report database
// from the game database and runs its layout through the shared report run.
#include <functional>
#include <string>

#include "reports/reportrun.h"
#include "row/ids.h"

namespace vt::fleets {

// The width of a text in the fleet window's current font, in twips (1440 to the inch).
using TextWidth = std::function<double(const std::string&)>;

// What the reports read of the fleet window.
// The fleet list's kind, as the window's two questions chose it.
struct FleetListKind {
    bool detailed = false, smallCraft = false;
};
inline const char* kDetailedFleetQuestion = "Do you want the detailed fleet list? Answer no for the brief fleet list.";
inline const char* kFleetSmallCraftQuestion = "Do you want to include small craft in the detailed fleet list?";
struct FleetReportContext {
    bool raceSelected = false;  // an entry of cboRace is selected
    RaceId nRaceID;             // the race the window shows
    FleetId nFleetID;           // the fleet in hand; 0 before one was chosen
    TextWidth textWidth;        // the window's text measure; a default font's when empty
    // Print Fleet: the window's questions, asked once the report may run (nullopt: cancelled).
    std::function<std::optional<FleetListKind>()> askListKind{};
};

// The report controls' fixed settings.
inline const char* kOOBLayout = "report-OOB.rpt";
inline const char* kOOBTitle = "Order of Battle";
inline const char* kFleetLayout = "report-fleet.rpt";
inline const char* kFleetBriefLayout = "report-fleetbrief.rpt";
inline const char* kFleetTitle = "Fleet Report";
inline const char* kDeployLayout = "report-deploy.rpt";
inline const char* kDeployTitle = "Fleet Deployment Report";
// A fleet report without a fleet chosen: said at once, before any question.
inline const char* kChooseFleetToPrint = "Please select a fleet to print";

// The print commands (the buttons "&Print OOB", "&Print Fleet" and "P&rint Deploy"): the report
// each prints, for the window to run (reports/ui/reportrun.h); the window gives the race box the
// focus on NoRace.
reports::ReportRun DetailedOOB(const FleetReportContext& fw);
reports::ReportRun PrintFleet(const FleetReportContext& fw);
reports::ReportRun PrintDeploy(const FleetReportContext& fw);

// The fills alone: they add the report's rows to its (emptied) report table.
void FillOOB(FleetId fleetID);
void FillFleetReport(RaceId raceID, FleetId fleetID, bool detailed, bool smallCraft, const TextWidth& textWidth);
void FillDeploy(RaceId raceID);

// A control sheet wider than the report's line, broken into lines at its brackets.
std::string BreakControlSheet(const std::string& text, const TextWidth& textWidth);

}  // namespace vt::fleets

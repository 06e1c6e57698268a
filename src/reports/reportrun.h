#pragma once
// The run every printed report shares: the race check, emptying the report table, filling it,
// the question whether to view or print, the engine's run and its failure message. The report
// database is not encrypted, so the table is emptied again once the report has been shown or
// printed.
#include <functional>
#include <string>

#include "reports/engine.h"

namespace vt::reports {

enum class RunOutcome {
    NoRace,      // no race chosen: "Please choose a race", nothing else happened
    Cancelled,   // the caller's own question was cancelled
    FillFailed,  // filling failed: the error box was shown and nothing was printed
    Ran,         // the engine ran; `code` is its result
};

struct RunResult {
    RunOutcome outcome = RunOutcome::NoRace;
    int code = 0;
};

struct ReportRun {
    std::string procedure;  // names the error box: "Error in " + procedure
    std::string table;      // the report table the fill writes
    ReportControl control;  // layout file, preview title
    // Asked after the race check and before anything is emptied; may set the control's layout.
    // Returning false cancels the run without a message.
    std::function<bool(ReportControl&)> prepare;
    // Writes the report table's rows (the table has just been emptied).
    std::function<void()> fill;
    // Set when the report has nothing to report on (no fleet chosen, ...): shown after the race
    // check, and nothing else is asked or printed.
    std::string missingSubject;
};

// The question every printed report asks before it goes out: the preview or the printer.
inline const char* kViewBeforePrinting = "Do you want to view the information before printing?";
Destination askDestination();

RunResult runReport(bool raceSelected, ReportRun run);

// Deletes every row of a report table.
void emptyReportTable(const std::string& table);

}  // namespace vt::reports

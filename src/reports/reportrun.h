#pragma once
// What a printed report is made of: its race check, its table, its fill and its engine control.
// Domain code describes a report as a ReportRun; the windows run it (reports/ui/reportrun.h:
// the race check, emptying the report table, filling it, the question whether to view or print,
// the engine's run and its failure message).
#include <functional>
#include <string>

#include "reports/engine.h"

namespace vt::reports {

enum class RunOutcome {
    NoRace,      // no race chosen: its `noRace` text was said, nothing else happened
    Cancelled,   // the caller's own question was cancelled
    FillFailed,  // filling failed: the error box was shown and nothing was printed
    Ran,         // the engine ran; `code` is its result
};

struct RunResult {
    RunOutcome outcome = RunOutcome::NoRace;
    int code = 0;
};

inline const char* kChooseRace = "Please choose a race";

struct ReportRun {
    // Whether a race is chosen; without one `noRace` is said and nothing else happens.
    bool raceChosen = true;
    std::string noRace = kChooseRace;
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

// Deletes every row of a report table.
void emptyReportTable(const std::string& table);

}  // namespace vt::reports

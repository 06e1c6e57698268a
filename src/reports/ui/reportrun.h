#pragma once
// The windows' printing flow every printed report shares: the race check, emptying the report
// table, filling it, the question whether to view or print, the engine's run and its failure
// message. The report database is not encrypted, so the table is emptied again once the report
// has been shown or printed.
#include "reports/reportrun.h"

class QWidget;

namespace vt::reports {

// Asks kViewBeforePrinting: the preview or the printer. The window active when it asks is kept
// for the preview (see previewOwner).
Destination askDestination();
// The window that asked for the report last, while it is shown: the preview stands over it and
// gives it the focus back (the question's box closing may hand the focus to the main window).
QWidget* previewOwner();

// Runs the report the way its ReportRun describes it; no transaction stays open while the preview
// window is shown.
RunResult runReport(ReportRun run);
// The same with the race check given here.
RunResult runReport(bool raceSelected, ReportRun run);

}  // namespace vt::reports

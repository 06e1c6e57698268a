#include "reports/ui/reportrun.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "core/action.h"

namespace vt::reports {

namespace {
QPointer<QWidget> asker;
}  // namespace

Destination askDestination() {
    asker = QApplication::activeWindow();
    return dialogs().yesNo(kViewBeforePrinting) ? Destination::Preview : Destination::Printer;
}

QWidget* previewOwner() { return asker && asker->isVisible() ? asker.data() : nullptr; }

RunResult runReport(bool raceSelected, ReportRun run) {
    run.raceChosen = raceSelected;
    return runReport(std::move(run));
}

RunResult runReport(ReportRun run) {
    if (!run.raceChosen) {
        dialogs().message(run.noRace);
        return {RunOutcome::NoRace, 0};
    }
    if (!run.missingSubject.empty()) {
        dialogs().message(run.missingSubject);
        return {RunOutcome::Cancelled, 0};
    }
    if (run.prepare && !run.prepare(run.control)) return {RunOutcome::Cancelled, 0};

    // One action: a failure undoes every row written, so nothing partial is printed.
    const bool filled = runAction(run.procedure, [&] {
        emptyReportTable(run.table);
        if (run.fill) run.fill();
    });
    if (!filled) {
        runAction(run.procedure, [&] { emptyReportTable(run.table); });
        return {RunOutcome::FillFailed, 0};
    }

    run.control.destination = askDestination();
    int code = 0;
    // The preview window is modal: no transaction stays open while it is shown.
    outsideAction([&] { code = run.control.run(); });
    runAction(run.procedure, [&] { emptyReportTable(run.table); });
    if (code != 0) dialogs().message("Report Failure - Error Code " + std::to_string(code));
    return {RunOutcome::Ran, code};
}

}  // namespace vt::reports

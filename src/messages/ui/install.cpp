#include "messages/ui/install.h"

#include "core/services.h"
#include "core/windowids.h"
#include "messages/ui/frmAnalysis.h"
#include "messages/ui/frmCharts.h"
#include "messages/ui/frmHistory.h"
#include "messages/ui/frmMessages.h"
#include "messages/ui/frmRaceStats.h"
#include "messages/ui/frmSummary.h"

namespace vt::ui {

void installMessageWindows() {
    auto& s = services();
    s.windows[win::frmMessages] = [](const OpenArgs&) -> QWidget* { return new frmMessages; };
    s.windows[win::frmCharts] = [](const OpenArgs& a) -> QWidget* { return makeChartsWindow(a.access); };
    s.windows[win::frmGameHistory] = [](const OpenArgs&) -> QWidget* { return new frmGameHistory; };
    s.windows[win::frmRaceHistory] = [](const OpenArgs&) -> QWidget* { return new frmRaceHistory; };
    s.windows[win::frmCompare] = [](const OpenArgs&) -> QWidget* { return new frmCompare; };
    s.windows[win::frmSectorIncome] = [](const OpenArgs&) -> QWidget* { return new frmSectorIncome; };
    s.windows[win::frmSummary] = [](const OpenArgs&) -> QWidget* { return new frmSummary; };
    s.windows[win::frmRaceStats] = [](const OpenArgs&) -> QWidget* { return new frmRaceStats; };
    s.windows[win::frmRecordHistory] = [](const OpenArgs&) -> QWidget* { return new frmRecordHistory; };
}

}  // namespace vt::ui

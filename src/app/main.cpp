// Veltrane Assistant: the referee's and players' program for a Veltrane campaign.
#include <QApplication>

#include "core/context.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/ui/MDI.h"
#include "fleets/ui/frmFleets.h"
#include "games/ui/frmGame.h"
#include "core/ui/programstyle.h"
#include "core/ui/qtdialogs.h"
#include "races/ui/frmRace.h"
#include "races/ui/frmSelectRace.h"
#include "reports/ui/qtreportoutput.h"

namespace {

// What the shell reaches of the domains built on it: their windows by name and their runs.
// Filled once, before the main window is built; what is missing stays greyed.
void fillServices() {
    auto& s = vt::services();
    s.showGameWindow = vt::ui::execGameWindow;
    s.showRacePicker = [] { vt::ui::showSelectRace(); };
    s.windows["frmRace"] = [](const vt::OpenArgs&) -> QWidget* { return new vt::ui::frmRace; };
    s.windows["frmFleets"] = [](const vt::OpenArgs& a) -> QWidget* { return new vt::ui::frmFleets(a); };
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrane Assistant");
    QApplication::setApplicationVersion("7.0.0");
    vt::ui::applyProgramStyle();
    vt::ui::QtDialogs dialogs;
    vt::ctx().dialogs = &dialogs;
    // The working folder is the installation folder.
    vt::InstallSettings::writeDefaultsIfMissing(vt::InstallSettings::kFileName);
    vt::ctx().settings = vt::InstallSettings::load(vt::InstallSettings::kFileName);
    fillServices();
    vt::reports::ui::installReportOutput();
    vt::ui::MDI mdi;
    mdi.startUp();
    mdi.show();
    int rc = app.exec();
    vt::ctx().dialogs = nullptr;
    return rc;
}

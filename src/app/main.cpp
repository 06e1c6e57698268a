// Veltrane Assistant: the referee's and players' program for a Veltrane campaign.
#include <QApplication>

#include "core/context.h"
#include "core/settings.h"
#include "core/ui/MDI.h"
#include "core/ui/frmGame.h"
#include "core/ui/qtdialogs.h"
#include "races/ui/frmRace.h"
#include "races/ui/frmSelectRace.h"
#include "reports/ui/qtreportoutput.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrane Assistant");
    QApplication::setApplicationVersion("7.0.0");
    vt::ui::QtDialogs dialogs;
    vt::ctx().dialogs = &dialogs;
    // The working folder is the installation folder.
    vt::InstallSettings::writeDefaultsIfMissing(vt::InstallSettings::kFileName);
    vt::ctx().settings = vt::InstallSettings::load(vt::InstallSettings::kFileName);
    // Windows of the other parts of the program, reached from the menu and the hot keys.
    vt::ui::installGameWindow();
    vt::ui::installRacePicker();
    vt::ui::installRaceWindow();
    vt::reports::ui::installReportOutput();
    vt::ui::MDI mdi;
    mdi.startUp();
    mdi.show();
    int rc = app.exec();
    vt::ctx().dialogs = nullptr;
    return rc;
}

// Veltrane Assistant: the referee's and players' program for a Veltrane campaign.
#include <QApplication>

#include "app/installall.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/settings.h"
#include "core/windows.h"
#include "core/ui/MDI.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/programstyle.h"
#include "core/ui/qtdialogs.h"
#include "reports/ui/qtreportoutput.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrane Assistant");
    QApplication::setApplicationVersion("7.0.0");
    vt::ui::applyProgramStyle();
    vt::ui::QtDialogs dialogs;
    vt::ctx().dialogs = &dialogs;
    // A wait for another program's lock shows in the main window's caption, painted while the
    // statement waits (no command can start meanwhile).
    vt::Database::setWaitNotice([](const std::string& text) {
        vt::setLoadingCaption(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The working folder is the installation folder.
    vt::InstallSettings::writeDefaultsIfMissing(vt::InstallSettings::kFileName);
    vt::ctx().settings = vt::InstallSettings::load(vt::InstallSettings::kFileName);
    // Each domain puts its windows and runs into the services registry; what none installs stays greyed.
    vt::ui::installAllWindows();
    vt::reports::ui::installReportOutput();
    vt::ui::installKeyDispatcher();
    vt::ui::MDI mdi;
    mdi.startUp();
    mdi.show();
    int rc = app.exec();
    vt::ctx().dialogs = nullptr;
    return rc;
}

// Veltrane Assistant: the referee's and players' program for a Veltrane campaign.
#include <QApplication>

#include "autodesign/ui/install.h"
#include "racewizard/ui/install.h"
#include "classes/ui/install.h"
#include "command/ui/install.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/settings.h"
#include "core/windows.h"
#include "core/ui/MDI.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/programstyle.h"
#include "core/ui/qtdialogs.h"
#include "combat/ui/calcwindow.h"
#include "designs/ui/install.h"
#include "economy/ui/install.h"
#include "fleets/ui/install.h"
#include "freight/ui/install.h"
#include "games/ui/install.h"
#include "maps/ui/install.h"
#include "messages/ui/install.h"
#include "tactical/ui/install.h"
#include "turn/ui/install.h"
#include "research/ui/install.h"
#include "results/ui/install.h"
#include "ordnance/ui/install.h"
#include "races/ui/install.h"
#include "reports/ui/qtreportoutput.h"
#include "ships/ui/install.h"
#include "shipyards/ui/install.h"
#include "universe/ui/install.h"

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
    vt::ui::installGameWindows();
    vt::ui::installRaceWindows();
    vt::ui::installUniverseWindows();
    vt::ui::installDesignWindows();
    vt::ui::installMapWindows();
    vt::ui::installFreightWindows();
    vt::ui::installFleetWindows();
    vt::ui::installShipyardWindows();
    vt::ui::installShipWindows();
    vt::ui::installClassWindows();
    vt::ui::installOrdnanceWindows();
    vt::ui::installCombatWindows();
    vt::ui::installCommandWindows();
    vt::ui::installMessageWindows();
    vt::ui::installTurnWindows();
    vt::ui::installAutoDesignWindows();
    vt::ui::installRaceWizardWindows();
    vt::ui::installTacticalWindows();
    vt::ui::installResearchWindows();
    vt::ui::installResultsWindows();
    vt::ui::installEconomyWindows();
    vt::reports::ui::installReportOutput();
    vt::ui::installKeyDispatcher();
    vt::ui::MDI mdi;
    mdi.startUp();
    mdi.show();
    int rc = app.exec();
    vt::ctx().dialogs = nullptr;
    return rc;
}

// Veltrane Assistant: the referee's and players' program for a Veltrane campaign.
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "app/installall.h"
#include "core/errors.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/gamefolder.h"
#include "core/heap.h"
#include "core/settings.h"
#include "core/version.h"
#include "core/windows.h"
#include "core/ui/MDI.h"
#include "core/ui/frmAbout.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/programargs.h"
#include "core/ui/programstyle.h"
#include "core/ui/qtdialogs.h"
#include "core/ui/startfolder.h"
#include "reports/ui/qtreportoutput.h"

int main(int argc, char** argv) {
    vt::keepHeapForGames();
    // The command line is answered before a display is opened: --help, --version and a wrong
    // argument need no screen.
    vt::ui::ProgramArguments args;
    {
        QCoreApplication probe(argc, argv);
        args = vt::ui::readProgramArguments(QCoreApplication::arguments());
    }
    if (args.ask != vt::ui::ProgramArguments::Ask::Run) {
        (args.ask == vt::ui::ProgramArguments::Ask::Wrong ? std::cerr : std::cout) << args.text.toStdString();
        return args.exitStatus();
    }
    QApplication app(argc, argv);
    // The X11 window class is the application's name: the desktop entry's StartupWMClass.
    QApplication::setApplicationName(vt::ui::kProgramTitle);
    QApplication::setApplicationVersion(vt::kVersionText);
    QApplication::setDesktopFileName(vt::kAppId);
    QApplication::setWindowIcon(QIcon(":/icons/veltrane.png"));

    vt::ui::applyProgramStyle();
    vt::ui::QtDialogs dialogs;
    vt::ctx().dialogs = &dialogs;

    // Every path of the program (settings, databases, kept months, results) resolves against the
    // working folder, so the game folder becomes it.
    const QString named = args.folder;
    const std::filesystem::path folder = vt::ui::startFolder(named);
    std::error_code ec;
    // Without a folder named, and none here, the game is kept in the user's data folder.
    const bool dataFolder = named.isEmpty() && folder != std::filesystem::current_path(ec);
    std::optional<std::string> problem = vt::prepareGameFolder(folder, dataFolder);
    if (!problem) std::filesystem::current_path(folder, ec);
    if (!problem && ec) problem = "The game folder " + folder.string() + " cannot be opened: " + vt::systemErrorText(ec.value());
    if (problem) {
        std::cerr << "veltrane: " << *problem << "\n";
        dialogs.message(*problem);
        vt::ctx().dialogs = nullptr;
        return 1;
    }

    // Tests start the program and have it leave on its own: every window (and the program) ends
    // after the given milliseconds, each as if cancelled.
    QTimer quit;
    if (const int ms = qEnvironmentVariableIntValue("VELTRANE_QUIT_AFTER_MS"); ms > 0) {
        quit.setInterval(ms);
        QObject::connect(&quit, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        quit.start();
    }

    // A wait for another program's lock shows in the main window's caption, painted while the
    // statement waits (no command can start meanwhile).
    vt::Database::setWaitNotice([](const std::string& text) {
        vt::setLoadingCaption(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    try {
        vt::InstallSettings::writeDefaultsIfMissing(vt::InstallSettings::kFileName);
    } catch (const vt::VtError& e) {
        // The program runs on the defaults; a folder's games are made by its own choice later.
        std::cerr << "veltrane: " << e.description() << "\n";
    }
    vt::ctx().settings = vt::InstallSettings::load(vt::InstallSettings::kFileName);
    vt::tellRefusedSettings(vt::ctx().settings);
    // Each domain puts its windows and runs into the services registry; what none installs stays greyed.
    vt::ui::installAllWindows();
    vt::reports::ui::installReportOutput();
    vt::ui::installKeyDispatcher();
    vt::ui::MDI mdi;
    mdi.startUp();
    mdi.show();
    int rc = app.exec();
    // However the loop ended, the main window's close stores the windows' places and closes the
    // game while the libraries it encrypts with are still there (they are gone at static exit).
    mdi.close();
    vt::closeGameDatabase();
    vt::ctx().dialogs = nullptr;
    return rc;
}

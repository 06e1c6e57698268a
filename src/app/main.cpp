// Veltrane Assistant: the referee's and players' program for a Veltrane campaign.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/installall.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/gamefolder.h"
#include "core/settings.h"
#include "core/version.h"
#include "core/windows.h"
#include "core/ui/MDI.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/programstyle.h"
#include "core/ui/qtdialogs.h"
#include "core/ui/startfolder.h"
#include "reports/ui/qtreportoutput.h"

namespace {

void describeOptions(QCommandLineParser& options) {
    options.setApplicationDescription(
        "The referee's and players' program for a Veltrane campaign.\n"
        "Without FOLDER it works in the current folder when that holds a game, else in the user's data folder "
        "(made with an empty game on first start).");
    options.addHelpOption();
    options.addVersionOption();
    options.addPositionalArgument("FOLDER", "The game folder to open; made with an empty game when it holds none.",
                                  "[FOLDER]");
}

// --help and --version answer without a screen.
bool onlyAsksAboutItself(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* o : {"-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], o) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (onlyAsksAboutItself(argc, argv)) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName("Veltrane Assistant");
        QCoreApplication::setApplicationVersion(vt::kVersionText);
        QCommandLineParser options;
        describeOptions(options);
        options.process(core);  // prints and ends
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrane Assistant");
    QApplication::setApplicationVersion(vt::kVersionText);
    QApplication::setWindowIcon(QIcon(":/icons/veltrane.png"));

    QCommandLineParser options;
    describeOptions(options);
    options.process(app);
    if (options.positionalArguments().size() > 1) {
        std::cerr << "veltrane: one FOLDER at most\n" << options.helpText().toStdString();
        return 2;
    }

    vt::ui::applyProgramStyle();
    vt::ui::QtDialogs dialogs;
    vt::ctx().dialogs = &dialogs;

    // Every path of the program (settings, databases, kept months, results) resolves against the
    // working folder, so the game folder becomes it.
    const QString named = options.positionalArguments().value(0);
    const std::filesystem::path folder = vt::ui::startFolder(named);
    std::error_code ec;
    // Without a folder named, and none here, the game is kept in the user's data folder.
    const bool dataFolder = named.isEmpty() && folder != std::filesystem::current_path(ec);
    std::optional<std::string> problem = vt::prepareGameFolder(folder, dataFolder);
    if (!problem) std::filesystem::current_path(folder, ec);
    if (!problem && ec) problem = "The game folder " + folder.string() + " cannot be opened: " + ec.message();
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
    vt::InstallSettings::writeDefaultsIfMissing(vt::InstallSettings::kFileName);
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

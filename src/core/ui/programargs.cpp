#include "core/ui/programargs.h"

#include <QCommandLineParser>

#include "core/ui/frmAbout.h"
#include "core/version.h"

namespace vt::ui {

namespace {

// The options QGuiApplication, QApplication and the X11 platform take from the command line.
const QStringList kQtValueOptions = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                     "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style",
                                     "stylesheet", "name", "title", "visual", "qmljsdebugger"};
const QStringList kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

ProgramArguments readProgramArguments(const QStringList& arguments) {
    QCommandLineParser p;
    // "-platform" is one option, as Qt reads it, not the letters p, l, a, ...
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.setApplicationDescription(
        "The referee's and players' program for a Veltrane campaign.\n"
        "Without FOLDER it works in the current folder when that holds a game, else in the user's data folder "
        "(made with an empty game on first start).");
    const QCommandLineOption help({"h", "help"}, "Displays this help.");
    const QCommandLineOption version({"v", "version"}, "Displays version information.");
    p.addOption(help);
    p.addOption(version);
    for (const QString& o : kQtValueOptions) {
        QCommandLineOption qt(o, "Qt's own", "value");
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        p.addOption(qt);
    }
    for (const QString& o : kQtFlags) {
        QCommandLineOption qt(o, "Qt's own");
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        p.addOption(qt);
    }
    p.addPositionalArgument("FOLDER", "The game folder to open; made with an empty game when it holds none.", "[FOLDER]");

    ProgramArguments out;
    // The usage names the program as it is typed, not by the path it was started from.
    QString usage = p.helpText();
    if (const qsizetype cut = usage.indexOf(" [options]"); usage.startsWith("Usage: ") && cut > 7)
        usage.replace(7, cut - 7, "veltrane");
    if (!p.parse(arguments.isEmpty() ? QStringList{"veltrane"} : arguments)) {
        out.ask = ProgramArguments::Ask::Wrong;
        out.text = "veltrane: " + p.errorText() + "\n" + usage;
    } else if (p.isSet(help)) {
        out.ask = ProgramArguments::Ask::Help;
        out.text = usage;
    } else if (p.isSet(version)) {
        out.ask = ProgramArguments::Ask::Version;
        out.text = QString(kProgramTitle) + " " + kPackageVersion + "\n";
    } else if (p.positionalArguments().size() > 1) {
        out.ask = ProgramArguments::Ask::Wrong;
        out.text = "veltrane: one FOLDER at most, not " + p.positionalArguments().join(" ") + "\n" + usage;
    } else {
        out.folder = p.positionalArguments().value(0);
    }
    return out;
}

}  // namespace vt::ui

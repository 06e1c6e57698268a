#pragma once
// The program's command line, read before any display is opened: a wrong argument is answered
// with the usage and exit status 2 on a machine without a screen too.
#include <QString>
#include <QStringList>

namespace vt::ui {

struct ProgramArguments {
    enum class Ask { Run, Help, Version, Wrong };
    Ask ask = Ask::Run;
    QString folder;  // the FOLDER given, else empty
    QString text;    // to print: the help, the version, or what is wrong followed by the usage
    int exitStatus() const { return ask == Ask::Wrong ? 2 : 0; }
};

// Reads `arguments` (the program's name first). Qt's own options (-platform NAME, -style=NAME,
// -reverse, ...) are Qt's to take, with one dash or two, and are passed over here.
ProgramArguments readProgramArguments(const QStringList& arguments);

}  // namespace vt::ui

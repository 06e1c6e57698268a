// The program's command line as its manual page gives it: Qt's own options pass, every wrong
// argument is refused with the usage (exit status 2).
#include <gtest/gtest.h>

#include "core/ui/programargs.h"
#include "core/version.h"

using vt::ui::ProgramArguments;
using vt::ui::readProgramArguments;

namespace {

struct ArgsCase {
    QStringList args;
    ProgramArguments::Ask ask;
    QString folder;
};

TEST(ProgramArguments, QtsOwnOptionsPassAndTheProgramsAreAnswered) {
    using A = ProgramArguments::Ask;
    const std::vector<ArgsCase> cases = {
        {{}, A::Run, ""},
        {{"/tmp/game"}, A::Run, "/tmp/game"},
        {{"-platform", "offscreen", "--version"}, A::Version, ""},
        {{"--platform", "offscreen", "-v"}, A::Version, ""},
        {{"-platform", "offscreen", "--help"}, A::Help, ""},
        {{"-h"}, A::Help, ""},
        {{"-style=Fusion", "-reverse", "game"}, A::Run, "game"},
        {{"game", "-display", ":1", "-qwindowgeometry", "800x600"}, A::Run, "game"},
        {{"--bogus"}, A::Wrong, ""},
        {{"-x"}, A::Wrong, ""},
        {{"one", "two"}, A::Wrong, ""},
        {{"-platform"}, A::Wrong, ""},
        {{"--version=1"}, A::Wrong, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramArguments r = readProgramArguments(QStringList{"/usr/games/veltrane"} + c.args);
        EXPECT_EQ(r.ask, c.ask);
        EXPECT_EQ(r.folder, c.folder);
        EXPECT_EQ(r.exitStatus(), c.ask == A::Wrong ? 2 : 0);
        if (c.ask == A::Wrong || c.ask == A::Help) {
            // The usage names the program as typed, and hides Qt's options.
            EXPECT_TRUE(r.text.contains("Usage: veltrane [options] [FOLDER]")) << r.text.toStdString();
            EXPECT_FALSE(r.text.contains("platformtheme")) << r.text.toStdString();
        }
    }
}

TEST(ProgramArguments, SaysWhatIsWrongFirstAndTheVersionAlone) {
    const ProgramArguments bogus = readProgramArguments({"veltrane", "--bogus"});
    EXPECT_TRUE(bogus.text.startsWith("veltrane: Unknown option 'bogus'.\n")) << bogus.text.toStdString();
    const ProgramArguments two = readProgramArguments({"veltrane", "a", "b"});
    EXPECT_TRUE(two.text.startsWith("veltrane: one FOLDER at most, not a b\n")) << two.text.toStdString();
    EXPECT_EQ(readProgramArguments({"veltrane", "--version"}).text, QString("Veltrane Assistant ") + vt::kPackageVersion + "\n");
}

}  // namespace

// Windows open to everyone whose changes are the referee's: each window that greys controls for
// a player is read from the code, opened as the race's own player and as the Space Master, and
// then held to what Space Master mode going off does while it is open.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <map>
#include <regex>

#include "codebase/sourcetree.h"
#include "core/access.h"
#include "core/ui/mainmenu.h"
#include "core/ui/refereecontrols.h"
#include "everywindow.h"
#include "support/logon.h"

namespace vt::test {
namespace {

using RefereeControlsTest = EveryWindow;

// Window name (the form's file) -> the controls it hands to RefereeControls.
std::map<std::string, std::vector<std::string>> refereeWindows() {
    std::map<std::string, std::vector<std::string>> out;
    const std::regex made(R"(RefereeControls>\s*\(\s*std::vector<QWidget\*>\s*\{([^}]*)\})");
    const std::regex control(R"(ui_->(\w+))");
    for (const auto& f : codeFiles(sourceRoot())) {
        if (f.extension() != ".cpp" || f.parent_path().filename() != "ui") continue;
        const std::string code = readFile(f);
        for (std::sregex_iterator m(code.begin(), code.end(), made), end; m != end; ++m) {
            const std::string list = (*m)[1];
            for (std::sregex_iterator c(list.begin(), list.end(), control); c != end; ++c)
                out[f.stem().string()].push_back((*c)[1]);
        }
    }
    return out;
}

QPointer<QWidget> open(const std::string& name) {
    QPointer<QWidget> w = ui::openWindow(QString::fromStdString(name));
    QApplication::processEvents();
    return w;
}

QWidget* control(QWidget* w, const std::string& name) { return w->findChild<QWidget*>(QString::fromStdString(name)); }

TEST_F(RefereeControlsTest, RulesWindowsGreyTheirChangesForAPlayerAndWhenTheModeGoesOff) {
    const auto windows = refereeWindows();
    EXPECT_GE(windows.size(), 8u);  // the rules editors of the Game Parameters menu at least
    const QString tip = QString::fromUtf8(ui::kRefereeControlTip);
    for (const auto& [name, controls] : windows) {
        // The race's own player may look but not change.
        setSpaceMasterMode(false);
        QPointer<QWidget> w = open(name);
        ASSERT_TRUE(w) << name << " opens for a player";
        for (const std::string& c : controls) {
            QWidget* b = control(w, c);
            ASSERT_TRUE(b) << name << " " << c;
            EXPECT_FALSE(b->isEnabled()) << name << " " << c << " as a player";
            EXPECT_EQ(b->toolTip(), tip) << name << " " << c;
        }
        w->close();
        QApplication::processEvents();

        // The Space Master changes; the mode going off greys the controls of the open window.
        setSpaceMasterMode(true);
        w = open(name);
        ASSERT_TRUE(w) << name;
        bool anyLive = false;
        for (const std::string& c : controls) {
            EXPECT_NE(control(w, c)->toolTip(), tip) << name << " " << c << " as the Space Master";
            anyLive = anyLive || control(w, c)->isEnabled();
        }
        EXPECT_TRUE(anyLive) << name << " as the Space Master";
        setSpaceMasterMode(false);
        endSpaceMasterAccess();
        QApplication::processEvents();
        ASSERT_TRUE(w) << name << " stays open to view";
        for (const std::string& c : controls) {
            EXPECT_FALSE(control(w, c)->isEnabled()) << name << " " << c << " after the mode went off";
            EXPECT_EQ(control(w, c)->toolTip(), tip) << name << " " << c;
        }
        w->close();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace vt::test

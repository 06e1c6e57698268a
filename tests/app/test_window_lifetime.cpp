// A closed window is deleted (or is the one instance every opening shows again): a hidden copy
// left at each opening would keep listening to change notices for the rest of the session.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <set>

#include "core/ui/mainmenu.h"
#include "everywindow.h"

namespace vt::test {
namespace {

using WindowLifetime = EveryWindow;

void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowLifetime, OpeningAndClosingEachWindowLeavesNoneBehind) {
    int opened = 0;
    for (const QString& name : installedWindows()) {
        settle();
        const auto before = QApplication::allWidgets().size();
        std::vector<QPointer<QWidget>> made;
        std::set<QWidget*> distinct;
        for (int i = 0; i < 20; ++i) {
            QPointer<QWidget> w = ui::openWindow(name);
            if (!w) break;  // shut for what this campaign lacks, or modal and gone already
            made.push_back(w);
            distinct.insert(w.data());
            w->close();
            settle();
        }
        if (made.empty()) continue;
        ++opened;
        int alive = 0;
        for (const auto& w : made)
            if (w) ++alive;
        // Reused: every opening showed the same instance.
        const bool reused = distinct.size() == 1 && made.size() == 20;
        EXPECT_TRUE(alive == 0 || reused) << name.toStdString() << ": " << alive << " of " << made.size()
                                          << " openings still alive after closing";
        // Nor do the windows it opened on its way stay behind.
        EXPECT_LE(QApplication::allWidgets().size(), before + (reused ? 200 : 0))
            << name.toStdString() << " left " << QApplication::allWidgets().size() - before << " widgets behind";
    }
    EXPECT_GT(opened, 40);
}

}  // namespace
}  // namespace vt::test

// The real Qt boxes: which window each opens over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "core/ui/qtdialogs.h"

namespace vt::test {
namespace {

// Answers every box as it opens and notes the window it opened over.
class BoxAnswerer {
public:
    BoxAnswerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (box->property("seen").toBool()) return;
                box->setProperty("seen", true);
                overs.push_back(box->parentWidget());
                box->accept();
            }
        });
        timer_.start();
    }
    std::vector<QWidget*> overs;

private:
    QTimer timer_;
};

TEST(QtDialogsTest, ABoxRightAfterAnotherOpensOverTheSameWindow) {
    QWidget window;
    window.setWindowTitle("Population");
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window);

    BoxAnswerer answerer;
    ui::QtDialogs dialogs;
    // Slow work between the two boxes handles no events: the window system has not yet given
    // the window back its activation when the second box opens.
    dialogs.message("Purchased.");
    dialogs.message("Funds are now below zero.");
    ASSERT_EQ(answerer.overs.size(), 2u);
    EXPECT_EQ(answerer.overs[0], &window);
    EXPECT_EQ(answerer.overs[1], &window);

    // Once the activation has settled elsewhere, a box opens over that window instead.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    dialogs.message("Stored.");
    ASSERT_EQ(answerer.overs.size(), 3u);
    EXPECT_EQ(answerer.overs[2], &other);
}

// A box right after a progress window closes (the files written) opens over the window the work
// was for, and the focus goes back there, so Escape closes that window and not the program's.
TEST(QtDialogsTest, ABoxAfterAProgressWindowOpensOverItsWindow) {
    ui::QtDialogs dialogs;  // made as the program starts
    QWidget window;
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    QWidget progress(&window, Qt::Dialog);
    progress.show();
    progress.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &progress);
    progress.hide();

    BoxAnswerer answerer;
    dialogs.message("2 result files written to Results.");
    ASSERT_EQ(answerer.overs.size(), 1u);
    EXPECT_EQ(answerer.overs[0], &window);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

}  // namespace
}  // namespace vt::test

// The Qt output of the report engine: the preview window and the printer.
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>
#include <filesystem>

#include "reports/engine.h"
#include "reports/ui/qtreportoutput.h"
#include "support/fixture.h"

namespace vt::reports {
namespace {

class ReportWindows : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ui::installReportOutput();
        report().execute("INSERT INTO ReportOOB (DatagroupName, DatagroupShips, DisplayOrder) VALUES ('Alpha', 'DD Ajax', 130)");
    }
    void TearDown() override {
        setReportOutput(nullptr);
        DbTest::TearDown();
    }
};

TEST_F(ReportWindows, PreviewWindowCarriesTheControlsTitle) {
    QString title;
    bool sawPreview = false, fitted = false;
    QTimer::singleShot(0, [&] {
        auto* w = QApplication::activeModalWidget();
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(w)) {
            sawPreview = true;
            title = p->windowTitle();
            if (auto* view = p->findChild<QPrintPreviewWidget*>()) fitted = view->zoomMode() == QPrintPreviewWidget::FitToWidth;
            p->reject();
        } else if (w) {
            w->close();
        }
    });
    EXPECT_EQ((ReportControl{"report-OOB.rpt", "Order of Battle", Destination::Preview}.run()), 0);
    EXPECT_TRUE(sawPreview);
    EXPECT_EQ(title, "Order of Battle");
    EXPECT_TRUE(fitted);  // the page fills the window's width
}

// The preview opens over the window that asked for it, on the screen, and nearly as tall as the
// screen, not in its corner at a third of it.
TEST_F(ReportWindows, PreviewOpensOverItsWindowAndFillsTheScreensHeight) {
    QWidget asking;
    asking.setWindowTitle("Fleets");
    asking.resize(400, 300);
    asking.show();
    QApplication::setActiveWindow(&asking);
    QApplication::processEvents();
    QWidget* parent = nullptr;
    QRect frame, room;
    QTimer::singleShot(0, [&] {
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            parent = p->parentWidget();
            frame = p->frameGeometry();
            room = p->screen()->availableGeometry();
            p->reject();
        }
    });
    EXPECT_EQ((ReportControl{"report-OOB.rpt", "Order of Battle", Destination::Preview}.run()), 0);
    EXPECT_EQ(parent, &asking);
    ASSERT_FALSE(room.isEmpty());
    EXPECT_TRUE(room.contains(frame.topLeft()) && room.contains(frame.bottomRight())) << "the preview leaves the screen";
    EXPECT_GE(frame.height(), room.height() * 8 / 10);
}

// Closed, the preview gives the focus back to the window that asked for it, though the window
// manager handed it to another window (the main one) meanwhile: Escape then closes that window.
TEST_F(ReportWindows, ClosedThePreviewGivesTheFocusBackToItsWindow) {
    QWidget main, asking;
    main.show();
    asking.show();
    asking.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &asking);
    QTimer::singleShot(0, [&] {
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            p->reject();
            main.activateWindow();
        }
    });
    EXPECT_EQ((ReportControl{"report-OOB.rpt", "Game History", Destination::Preview}.run()), 0);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &asking);
}

TEST_F(ReportWindows, WithoutAPrinterTheReportIsSavedAsPdf) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    const std::string path = (dir / "oob.pdf").string();
    dlg.inputs = {path};
    EXPECT_EQ((ReportControl{"report-OOB.rpt", "Order of Battle", Destination::Printer}.run()), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    ASSERT_FALSE(dlg.shown.empty());
    EXPECT_EQ(dlg.lastShown().kind, "file");
    // The file window starts in the working folder, on a name after the report.
    EXPECT_EQ(ui::defaultPdfPath("Order of Battle"), (std::filesystem::current_path() / "Order of Battle.pdf").string());
    EXPECT_EQ(ui::defaultPdfPath("Fleet: A/B"), (std::filesystem::current_path() / "Fleet_ A_B.pdf").string());
    // Cancelling the file choice prints nothing and is no failure.
    dlg.inputs = {std::nullopt};
    EXPECT_EQ((ReportControl{"report-OOB.rpt", "Order of Battle", Destination::Printer}.run()), 0);
}

}  // namespace
}  // namespace vt::reports

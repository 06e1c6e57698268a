#include "reports/ui/qtreportoutput.h"

#include <QApplication>
#include <QPrintPreviewDialog>

#include "reports/ui/reportrun.h"
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/action.h"

namespace vt::reports::ui {

std::string defaultPdfPath(const std::string& title) {
    std::string name;
    for (char c : title) name += std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' ? c : '_';
    if (name.empty()) name = "Report";
    return (std::filesystem::current_path() / (name + ".pdf")).string();
}

int QtReportOutput::deliver(QTextDocument& doc, const Layout& layout, const std::string& title, Destination dest) {
    const QString qtitle = QString::fromStdString(title);
    if (dest == Destination::Preview) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(pageLayoutFor(layout));
        printer.setDocName(qtitle);
        // Over the window that asked for it, held above it, and tall enough to read a page: with
        // no parent it opened in the screen's corner over the main menu, a third of the screen.
        QWidget* owner = previewOwner() ? previewOwner() : QApplication::activeWindow();
        QPrintPreviewDialog preview(&printer, owner);
        preview.setObjectName("ReportPreview");
        preview.setWindowTitle(qtitle);
        if (QScreen* screen = preview.screen()) {
            const QRect room = screen->availableGeometry();
            const QSize size(std::min(room.width() - 40, std::max(preview.sizeHint().width(), room.width() * 3 / 5)),
                             room.height() - 60);
            preview.resize(size);
            const QWidget* over = preview.parentWidget() ? preview.parentWidget()->window() : nullptr;
            QPoint centre = over ? over->frameGeometry().center() : room.center();
            QRect placed(QPoint(), size);
            placed.moveCenter(centre);
            placed.moveTop(room.top() + 30);
            placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() - size.width()));
            preview.move(placed.topLeft());
        }
        // A page as wide as the window reads without zooming.
        if (auto* view = preview.findChild<QPrintPreviewWidget*>()) view->setZoomMode(QPrintPreviewWidget::FitToWidth);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&doc](QPrinter* p) { printDocument(doc, *p); });
        preview.exec();
        // The window manager may give the focus to the main window, and Escape would go there.
        if (QWidget* over = preview.parentWidget(); over && over->window()->isVisible()) {
            over->window()->raise();
            over->window()->activateWindow();
        }
        return 0;
    }
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty()) {
        auto file = dialogs().chooseFile(title, "PDF files (*.pdf)", defaultPdfPath(title), true);
        if (!file) return 0;  // the user chose not to save it
        return writePdf(doc, layout, *file, title);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutFor(layout));
    printer.setDocName(qtitle);
    if (!printer.isValid()) return kOutputFailed;
    printDocument(doc, printer);
    return printer.printerState() == QPrinter::Error ? kOutputFailed : 0;
}

void installReportOutput() {
    static QtReportOutput out;
    setReportOutput(&out);
}

}  // namespace vt::reports::ui

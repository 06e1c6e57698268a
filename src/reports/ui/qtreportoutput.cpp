#include "reports/ui/qtreportoutput.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "core/action.h"
#include "core/context.h"

namespace vt::reports::ui {

int QtReportOutput::deliver(QTextDocument& doc, const Layout& layout, const std::string& title, Destination dest) {
    const QString qtitle = QString::fromStdString(title);
    if (dest == Destination::Preview) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(pageLayoutFor(layout));
        printer.setDocName(qtitle);
        QPrintPreviewDialog preview(&printer);
        preview.setObjectName("ReportPreview");
        preview.setWindowTitle(qtitle);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&doc](QPrinter* p) { printDocument(doc, *p); });
        preview.exec();
        return 0;
    }
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty()) {
        auto file = dialogs().chooseFile(title, "PDF files (*.pdf)", {}, true);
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

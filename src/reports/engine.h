#pragma once
// The report engine: runs an installed layout over its report table in the report database,
// lays the rows out with Qt's text layout (tables whose heading rows repeat on every page) and
// hands the document to the preview window, the printer or a PDF file.
#include <memory>
#include <string>

#include "reports/layout.h"

class QTextDocument;
class QPagedPaintDevice;
class QPageLayout;

namespace vt {
class Database;
}

namespace vt::reports {

enum class Destination { Preview = 0, Printer = 1 };

// Where laid-out reports go. The Qt front end installs the preview window and the printer;
// tests install a PDF file.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Shows or prints the document; returns 0 or one of the engine's error codes.
    virtual int deliver(QTextDocument& doc, const Layout& layout, const std::string& title, Destination dest) = 0;
};

void setReportOutput(ReportOutput* out);
ReportOutput* reportOutput();

// Reads an installed layout; throws LayoutError.
Layout loadLayout(const std::string& name);

// The report's document from the rows of its table in `db`; throws LayoutError.
std::unique_ptr<QTextDocument> buildReport(const Layout& layout, Database& db);

// The A4 page of a layout, with the engine's margins.
QPageLayout pageLayoutFor(const Layout& layout);
// Breaks the document into pages of `page` (Qt's own pagination) and returns the page count.
int paginate(QTextDocument& doc, const QPageLayout& page);
// Paints the document on the device, one page of it per page of the device; the device's page
// layout decides the pages.
void printDocument(QTextDocument& doc, QPagedPaintDevice& device);
// Writes the document as a PDF file; returns 0 or kOutputFailed.
int writePdf(QTextDocument& doc, const Layout& layout, const std::string& path, const std::string& title);

// The report engine control of a window: its layout file and preview title are fixed settings,
// the destination is set before each run.
struct ReportControl {
    std::string layoutFile;
    std::string title;
    Destination destination = Destination::Preview;

    // Reads the layout and its table from the report database and sends the report to the
    // destination; 0 on success, else one of the engine's error codes.
    int run() const;
};

// An output that writes every report to one PDF file, whatever the destination.
class PdfFileOutput : public ReportOutput {
public:
    explicit PdfFileOutput(std::string path) : path_(std::move(path)) {}
    int deliver(QTextDocument& doc, const Layout& layout, const std::string& title, Destination dest) override;
    const std::string& path() const { return path_; }
    Destination lastDestination() const { return last_; }
    int deliveries() const { return count_; }

private:
    std::string path_;
    Destination last_ = Destination::Preview;
    int count_ = 0;
};

}  // namespace vt::reports

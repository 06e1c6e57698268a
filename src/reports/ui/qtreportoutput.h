#pragma once
// The Qt front end of the report engine: the preview window and the printer. Without a
// printer, a report sent to the printer is saved as a PDF file the user names.
#include "reports/engine.h"

namespace vt::reports::ui {

class QtReportOutput : public ReportOutput {
public:
    int deliver(QTextDocument& doc, const Layout& layout, const std::string& title, Destination dest) override;
};

// Where a report saved as PDF goes unless the user says otherwise: the working folder, named
// after the report's title.
std::string defaultPdfPath(const std::string& title);

// Makes the preview window and the printer the engine's output for the rest of the program.
void installReportOutput();

}  // namespace vt::reports::ui

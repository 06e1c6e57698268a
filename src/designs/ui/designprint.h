#pragma once
// The design print-out laid out as a document and sent to the printer through the report
// engine's output (preview window, printer, or a PDF file without a printer).
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "designs/classtexts.h"

namespace vt::ui {

// The print-out's lines in "Times New Roman": each item at its tab column (column n lies n - 1
// average character widths from the left edge); an item whose column the text before it has
// passed starts a new line at that column.
std::unique_ptr<QTextDocument> designPrintDocument(const std::vector<DesignPrintLine>& lines);

// Sends the document to the default printer; 0 or one of the report engine's error codes
// (kNoOutput when no output is installed).
int printDesign(const std::vector<DesignPrintLine>& lines, const std::string& title);

// Whether printing can work at all: the report engine has an output installed.
bool designPrintAvailable();

}  // namespace vt::ui

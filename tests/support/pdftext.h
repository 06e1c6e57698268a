#pragma once
// What a PDF shows as text, page by page: the codes of every string drawn in order, read back
// through each font's map to text. It reads the files the program writes (Qt's writer and our
// own), not every PDF: a cross-reference table, packed or plain streams, Type0 fonts.
#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace vt::test {

struct PdfText {
    std::vector<std::string> pages;  // UTF-8, each page's strings joined as drawn
    std::string title, producer;     // the document information's, UTF-8
};

// Nothing when the file cannot be read as such a PDF.
std::optional<PdfText> pdfText(const QByteArray& file);

}  // namespace vt::test

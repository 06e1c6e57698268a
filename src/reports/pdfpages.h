#pragma once
// A PDF of a paginated text document, written by us. Qt's PDF writer places every glyph by a
// move of its own ("x y Td <g> Tj" a glyph): for sheets of ten thousand lines that writing, and the
// packing of what it wrote, was a third of all the time. Here a run of text is one string of
// glyphs whose widths the font's width table gives, so the pages hold a fifth of the bytes.
//
// It draws what text documents of plain runs draw: unkerned, unshaped text of Latin, Greek or
// Cyrillic in TrueType faces that hold every character of it, filled rectangles (shading) and
// rectangular clips. Anything else (a missing glyph, kerning, a script the layout shapes or lays
// right to left, a picture, a line) is told as not written, and the caller writes the document
// with Qt's writer instead, so what is shown never depends on what this writer knows.
#include <QByteArray>
#include <QString>

class QTextDocument;
class QPageLayout;

namespace vt::reports {

struct PdfInfo {
    QString title;
    QString creator;
};

struct PdfPages {
    QByteArray bytes;  // the whole file; empty when not written
    QString notWritten;  // why not, when empty: what it met that it does not draw
    int pages = 0;
};

// ByLines: blocks of plain text are drawn line by line here, the rest by Qt's layout; ByLayout:
// all by Qt's layout, as a printer is drawn on. Both draw the same pages.
enum class PdfDrawing { ByLines, ByLayout };

// The document's pages, as its page size breaks them (QTextDocument::setPageSize), each drawn
// onto the paint area of a page of `page`, in order, as QTextDocument::print draws them.
PdfPages documentPdf(QTextDocument& doc, const QPageLayout& page, const PdfInfo& info, PdfDrawing drawing = PdfDrawing::ByLines);

}  // namespace vt::reports

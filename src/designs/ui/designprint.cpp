#include "designs/ui/designprint.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>

#include "reports/engine.h"
#include "reports/ui/reportrun.h"

namespace vt::ui {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// Document pixels per inch: the engine paginates at the screen's logical resolution.
double documentDpi() {
    if (auto* s = QGuiApplication::primaryScreen()) return qRound(s->logicalDotsPerInchX());
    return 96;
}

QFont fontFor(DesignPrintLine::Style style) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(style == DesignPrintLine::Style::Title ? 14 : 12);
    f.setBold(style != DesignPrintLine::Style::Normal);
    return f;
}

// Writes one printed line; a line may run onto further lines of the document.
class LineWriter {
public:
    LineWriter(QTextCursor& c, bool first) : cursor_(c), first_(first) {}

    void write(const DesignPrintLine& line) {
        font_ = fontFor(line.style);
        format_ = QTextCharFormat();
        format_.setFont(font_);
        // Measured at the screen's resolution, the one the document is laid out at.
        metrics_ = std::make_unique<QFontMetricsF>(font_);
        column_ = metrics_->averageCharWidth();
        indent_ = line.indentTwips / kTwipsPerInch * documentDpi();
        newBlock();
        bool atStart = true;
        for (const auto& [col, text] : line.items) {
            double x = (col - 1) * column_;
            if (atStart && indent_ > 0 && col == 1) x = indent_;
            if (x + 0.01 < x_) newBlock();  // the text before has passed the column
            if (x > x_ + 0.01) {
                addTab(x);
                cursor_.insertText(QStringLiteral("\t"), format_);
                x_ = x;
            }
            const QStringList parts = QString::fromStdString(text).split(QStringLiteral("\r\n"));
            for (int i = 0; i < parts.size(); ++i) {
                if (i > 0) newBlock();
                cursor_.insertText(parts[i], format_);
                x_ += metrics_->horizontalAdvance(parts[i]);
            }
            atStart = false;
        }
    }

private:
    void newBlock() {
        if (first_)
            first_ = false;
        else
            cursor_.insertBlock();
        tabs_.clear();
        QTextBlockFormat bf;
        bf.setTopMargin(0);
        bf.setBottomMargin(0);
        cursor_.setBlockFormat(bf);
        cursor_.setBlockCharFormat(format_);
        x_ = 0;
    }
    void addTab(double x) {
        tabs_.append(QTextOption::Tab(x, QTextOption::LeftTab));
        QTextBlockFormat bf = cursor_.blockFormat();
        bf.setTabPositions(tabs_);
        cursor_.setBlockFormat(bf);
    }

    QTextCursor& cursor_;
    bool first_;
    QFont font_;
    QTextCharFormat format_;
    std::unique_ptr<QFontMetricsF> metrics_;
    double column_ = 0, indent_ = 0, x_ = 0;
    QList<QTextOption::Tab> tabs_;
};

}  // namespace

std::unique_ptr<QTextDocument> designPrintDocument(const std::vector<DesignPrintLine>& lines) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(fontFor(DesignPrintLine::Style::Normal));
    doc->setDocumentMargin(0);
    QTextCursor cursor(doc.get());
    bool first = true;
    for (const DesignPrintLine& line : lines) {
        LineWriter(cursor, first).write(line);
        first = false;
    }
    return doc;
}

int printDesign(const std::vector<DesignPrintLine>& lines, const std::string& title) {
    reports::ReportOutput* out = reports::reportOutput();
    if (!out) return reports::kNoOutput;
    auto doc = designPrintDocument(lines);
    reports::Layout layout;
    layout.name = "design";
    return out->deliver(*doc, layout, title, reports::askDestination());
}

bool designPrintAvailable() { return reports::reportOutput() != nullptr; }

}  // namespace vt::ui

// Our own PDF of a paginated document shows, page for page and in the same order, the text Qt's
// writer shows of it; what it does not draw (a glyph its face lacks, kerned text, a picture, a
// line) it leaves to Qt's writer, writing nothing.
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "reports/engine.h"
#include "reports/pdfpages.h"
#include "support/pdftext.h"

namespace {

using vt::reports::documentPdf;

QPageLayout a4() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter); }

// A document as the results lay one out: one face, no kerning, no shaping, its page size set.
void prepare(QTextDocument& doc, const QString& html, bool plainFace = true) {
    if (plainFace) {
        QFont face(QStringLiteral("DejaVu Sans"), 9);
        face.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
        face.setKerning(false);
        doc.setDefaultFont(face);
    }
    doc.setHtml(html);
    vt::reports::paginate(doc, a4());
}

QByteArray qtPdf(QTextDocument& doc, const QString& title) {
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(a4());
        writer.setTitle(title);
        doc.print(&writer);
    }
    return bytes;
}

// Headings, bold and slanted words, a shaded line, lines in tab-stop columns, a table with a
// shaded heading row and figures to the right, and a long letter of line breaks over pages.
QString sheet() {
    QString h = QStringLiteral(
        "<html><head><style>p.ship { white-space:pre; margin-top:1px; margin-bottom:1px; -qt-user-state:1 }</style></head><body>"
        "<h1>Terran &amp; Federation: results of turn 5</h1><h2>Letters</h2><h3>Greetings</h3>"
        "<p><i>From the Ambassador, Turn 5</i></p><p><b>Income:</b> 1234.50 MCr, caf\u00e9 \u00e9t\u00e9 \u00c5ngstr\u00f6m \u00bd</p><p>");
    for (int i = 0; i < 300; ++i)
        h += QStringLiteral("Ship %1 has suffered the loss of %2 onboard systems. A long line of the letter that wraps at the page's "
                            "edge as the layout breaks it, word by word.<br>")
                 .arg(i)
                 .arg(i % 4);
    h += QStringLiteral("Respectfully,</p><p class=\"ship\" style=\"background-color:#dddddd\"><b>Ship\tClass\tGrade</b></p>");
    for (int i = 0; i < 200; ++i) h += QStringLiteral("<p class=\"ship\">TFS Endeavour %1\tKestrel\tAverage</p>").arg(i);
    // Names past a column's stop, and tabs past the last stop (the layout's own every 80).
    const QString longName(60, u'N');
    h += QStringLiteral("<p class=\"ship\">%1\tKestrel\tAverage</p><p class=\"ship\">TFS Long\t%1 %1\tGreen</p>").arg(longName);
    h += QStringLiteral("<p class=\"ship\">a\tb\tc\td\te\t\tf</p><p class=\"ship\">\t\tlate\tstart</p>");
    h += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr bgcolor=\"#dddddd\">"
                        "<th align=\"left\" width=\"60%\">Yard</th><th align=\"right\" width=\"40%\">Cost (MCr)</th></tr>");
    for (int i = 0; i < 80; ++i) h += QStringLiteral("<tr><td>Home Yards %1</td><td align=\"right\">%2.00</td></tr>").arg(i).arg(i * 7);
    return h + QStringLiteral("</table><p>The end.</p></body></html>");
}

TEST(PdfPages, ShowsThePagesQtsWriterShowsInTheirOrder) {
    QTextDocument doc;
    prepare(doc, sheet());
    // The ship lines in their columns, as the results set them.
    QTextBlockFormat columns;
    columns.setTabPositions({QTextOption::Tab(250, QTextOption::LeftTab), QTextOption::Tab(450, QTextOption::LeftTab)});
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.userState() == 1) QTextCursor(b).mergeBlockFormat(columns);
    // A letter as the results put one in: spaces before its breaks and at its end, and lines long
    // enough to wrap where a run of spaces stands.
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    QString letter = QStringLiteral("Sir, \u2028\u2028");
    for (int i = 0; i < 60; ++i)
        letter += QStringLiteral("Ship %1 has suffered  the loss of systems. %2 \u2028 [3] xSx7(IIII)Mg [5]\u2028").arg(i).arg(QString(i % 7 * 9, u'w'));
    end.insertText(letter + QStringLiteral("Respectfully,  "));
    vt::reports::paginate(doc, a4());
    const int pages = doc.pageCount();
    ASSERT_GT(pages, 4) << "the sheet runs over pages, its letter and its table among them";

    const auto ours = documentPdf(doc, a4(), {QStringLiteral("Terran \u00c5: results"), QStringLiteral("Veltrane Assistant")});
    ASSERT_TRUE(ours.notWritten.isEmpty()) << ours.notWritten.toStdString();
    EXPECT_EQ(ours.pages, pages);
    const auto mine = vt::test::pdfText(ours.bytes);
    const auto qt = vt::test::pdfText(qtPdf(doc, QStringLiteral("Terran \u00c5: results")));
    ASSERT_TRUE(mine && qt);
    ASSERT_EQ(qt->pages.size(), static_cast<std::size_t>(pages));
    ASSERT_EQ(mine->pages.size(), qt->pages.size());
    // Qt's writer maps the space's glyph back to a tab, the first character its face gives it to.
    for (std::size_t i = 0; i < qt->pages.size(); ++i) {
        std::string theirs = qt->pages[i];
        std::replace(theirs.begin(), theirs.end(), '\t', ' ');
        EXPECT_EQ(mine->pages[i], theirs) << "page " << i + 1;
    }
    EXPECT_EQ(mine->title, "Terran \xc3\x85: results");
    // What the reader found is what the document holds.
    EXPECT_NE(mine->pages[0].find("Terran & Federation: results of turn 5"), std::string::npos) << mine->pages[0].substr(0, 200);
    EXPECT_NE(mine->pages[0].find("caf\xc3\xa9"), std::string::npos);
    std::string all;
    for (const auto& p : mine->pages) all += p;
    EXPECT_NE(all.find("Home Yards 79553.00The end.Sir, Ship 0 has suffered  the loss of systems.  [3]"), std::string::npos);
    EXPECT_NE(mine->pages.back().find("Ship 59 has suffered  the loss of systems. wwwwwwwwwwwwwwwwwwwwwwwwwww  [3] xSx7(IIII)Mg [5]Respectfully,  "),
              std::string::npos);
    // Drawn line by line or all by Qt's layout, the pages are the same to the byte (but the
    // time they were made).
    const auto byLayout = documentPdf(doc, a4(), {QStringLiteral("Terran \u00c5: results"), QStringLiteral("Veltrane Assistant")},
                                      vt::reports::PdfDrawing::ByLayout);
    const auto undated = [](QByteArray b) { return QString::fromLatin1(b).replace(QRegularExpression("D:\\d{14}Z"), "D:").toStdString(); };
    EXPECT_TRUE(byLayout.notWritten.isEmpty());
    EXPECT_TRUE(undated(byLayout.bytes) == undated(ours.bytes));
    // Fewer bytes, though the sheet is short and its faces weigh: one string a run, not a move a glyph.
    EXPECT_LT(ours.bytes.size(), qtPdf(doc, {}).size());
}

// Each stream inflated and packed again at zlib's default level: the same bytes. And the runs
// move a glyph only where it would stray by a thousandth of an em or more.
TEST(PdfPages, PacksAtTheDefaultLevelAndWritesNoMoveUnderAThousandthOfAnEm) {
    QTextDocument doc;
    prepare(doc, sheet());
    const QByteArray pdf = documentPdf(doc, a4(), {QStringLiteral("Packed"), QStringLiteral("Veltrane Assistant")}).bytes;
    ASSERT_FALSE(pdf.isEmpty());
    const std::string bytes = pdf.toStdString();
    const QRegularExpression lengthOf(QStringLiteral("/Length (\\d+)\\n/Filter /FlateDecode\\n[^>]*>>\\nstream\\n"));
    const QRegularExpression array(QStringLiteral("\\[([^\\]]*)\\] TJ")), number(QStringLiteral("> (-?[0-9.]+) <"));
    int streams = 0, moves = 0;
    auto it = lengthOf.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        const std::string packed = bytes.substr(static_cast<std::size_t>(m.capturedEnd()), m.captured(1).toULongLong());
        std::string plain(packed.size() * 40 + 1024, '\0');
        uLongf n = plain.size();
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &n, reinterpret_cast<const Bytef*>(packed.data()), packed.size()), Z_OK);
        plain.resize(n);
        std::string again(compressBound(n), '\0');
        uLongf size = again.size();
        ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(again.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), n, Z_DEFAULT_COMPRESSION), Z_OK);
        again.resize(size);
        EXPECT_TRUE(again == packed) << "stream " << streams << " is not packed at the default level";
        ++streams;
        auto runs = array.globalMatch(QString::fromLatin1(plain.data(), static_cast<qsizetype>(plain.size())));
        while (runs.hasNext()) {
            auto moved = number.globalMatch(runs.next().captured(1));
            while (moved.hasNext()) {
                const double d = moved.next().captured(1).toDouble();
                EXPECT_GE(std::abs(d), 1.0) << "a move of " << d << " thousandths of an em";
                ++moves;
            }
        }
    }
    EXPECT_GT(streams, 4) << "the pages and the face";
    EXPECT_GT(moves, 0) << "the sheet's runs move some glyph, or this proves nothing";
}

TEST(PdfPages, WhatItDoesNotDrawIsLeftToQtsWriter) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case {
        const char* what;
        QString html;
        const char* why;  // as the writer tells it
        bool plainFace = true;
    };
    const Case cases[] = {
        {"a character beyond the basic plane", QStringLiteral("<p>rocket \U0001F680 launched</p>"), "beyond the basic plane"},
        {"a character its face has no glyph of", QStringLiteral("<p>a verse \u2E4F divided</p>"), "no glyph"},
        {"text right to left", QStringLiteral("<p>shalom \u05E9\u05DC\u05D5\u05DD</p>"), "a script"},
        {"a script that is shaped", QStringLiteral("<p>namaste \u0928\u092E\u0938\u094D\u0924\u0947</p>"), "a script"},
        {"kerned and shaped text", QStringLiteral("<p>AVAWAY office</p>"), "kerned, shaped", false},
        {"a picture", QStringLiteral("<p>a <img src=\"mem:red\"> picture</p>"), "a picture"},
        {"an underline", QStringLiteral("<p><u>underlined</u></p>"), "a line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:red")), picture);
        prepare(doc, QStringLiteral("<html><body><h1>Heading</h1>") + c.html + QStringLiteral("</body></html>"), c.plainFace);
        const auto out = documentPdf(doc, a4(), {QStringLiteral("t"), QStringLiteral("c")});
        EXPECT_TRUE(out.notWritten.contains(QLatin1String(c.why))) << out.notWritten.toStdString();
        EXPECT_TRUE(out.bytes.isEmpty());
    }
    // The same document of plain text alone is ours.
    QTextDocument plain;
    prepare(plain, QStringLiteral("<html><body><h1>Heading</h1><p>plain text</p></body></html>"));
    const auto out = documentPdf(plain, a4(), {QStringLiteral("t"), QStringLiteral("c")});
    EXPECT_TRUE(out.notWritten.isEmpty()) << out.notWritten.toStdString();
    const auto text = vt::test::pdfText(out.bytes);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->pages.size(), 1u);
    EXPECT_EQ(text->pages[0], "Headingplain text");
}

}  // namespace

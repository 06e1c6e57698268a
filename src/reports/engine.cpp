#include "reports/engine.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <map>

#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/db/sqltext.h"
#include "core/natural.h"
#include "core/errors.h"
#include "core/numbers.h"

namespace vt::reports {

namespace {

ReportOutput*& outputSlot() {
    static ReportOutput* out = nullptr;
    return out;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string valueText(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: return {};
    case Variant::Type::Integer: return std::to_string(v.rawInt());
    case Variant::Type::Real: return NumberText(v.rawReal());
    case Variant::Type::Bool: return v.rawInt() ? "True" : "False";
    default: return v.rawText();
    }
}

// One row of the report table: its values as text, by lower-case column name.
using Row = std::map<std::string, std::string>;

struct Filled {
    std::string text;
    bool anyValue = false;  // some column of the text had a value
    bool hasColumns = false;
};

Filled fill(const std::string& text, const Row* row) {
    Filled f;
    for (const TextPart& p : parseText(text)) {
        if (!p.isColumn) {
            f.text += p.text;
            continue;
        }
        f.hasColumns = true;
        std::string v;
        if (row) {
            auto it = row->find(toLower(p.text));
            if (it != row->end()) v = it->second;
        }
        if (v.empty()) {
            f.text += p.fallback;
            if (!p.fallback.empty()) f.anyValue = true;
        } else {
            f.anyValue = true;
            f.text += v;
        }
    }
    return f;
}

// Qt turns each line feed into a new paragraph; carriage returns go.
QString lines(const std::string& s) {
    QString t = q(s);
    t.remove(QChar('\r'));
    return t;
}

qreal defaultDpiX() {
    if (auto* s = QGuiApplication::primaryScreen()) return qRound(s->logicalDotsPerInchX());
    return 96;
}
qreal defaultDpiY() {
    if (auto* s = QGuiApplication::primaryScreen()) return qRound(s->logicalDotsPerInchY());
    return 96;
}

struct Formats {
    QTextCharFormat plain, bold, italic, mono, heading, title;
    QTextBlockFormat left, right, centre;
    QTextTableFormat table;
};

Formats formats() {
    Formats f;
    f.bold.setFontWeight(QFont::Bold);
    f.italic.setFontItalic(true);
    f.mono.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    f.mono.setFontPointSize(8);
    f.heading.setFontWeight(QFont::Bold);
    f.title.setFontWeight(QFont::Bold);
    f.title.setFontPointSize(14);
    f.right.setAlignment(Qt::AlignRight);
    f.centre.setAlignment(Qt::AlignHCenter);
    f.centre.setBottomMargin(8);
    f.table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    f.table.setCellPadding(3);
    f.table.setCellSpacing(0);
    f.table.setBorder(0.5);
    f.table.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.table.setBorderBrush(QBrush(Qt::gray));
    f.table.setBottomMargin(10);
    return f;
}

void putLines(QTextTableCell cell, const std::vector<std::pair<QString, QTextCharFormat>>& ls,
              const QTextBlockFormat& block) {
    QTextCursor c = cell.firstCursorPosition();
    c.setBlockFormat(block);
    bool first = true;
    for (const auto& [text, fmt] : ls) {
        if (!first) c.insertBlock(block);
        first = false;
        c.insertText(text, fmt);
    }
}

}  // namespace

void setReportOutput(ReportOutput* out) { outputSlot() = out; }
ReportOutput* reportOutput() { return outputSlot(); }

Layout loadLayout(const std::string& name) {
    auto text = installedLayout(name);
    if (!text) throw LayoutError{kLayoutNotFound, "No report layout named " + name};
    return parseLayout(*text, name);
}

std::unique_ptr<QTextDocument> buildReport(const Layout& l, Database& db) {
    if (!db.hasTable(l.table)) throw LayoutError{kNoReportTable, "The report database has no table " + l.table};
    const TableInfo& info = db.tableInfo(l.table);
    for (const std::string& c : l.columnsUsed())
        if (!info.find(c)) throw LayoutError{kUnknownColumn, "Table " + l.table + " has no column " + c};

    // The rows in the layout's order; the order they were written breaks ties. Names sort their
    // numbers by value ("Race 2" before "Race 10"); the collation leaves numbers as they are.
    std::string sql = "SELECT * FROM " + quoteIdent(l.table) + " ORDER BY ";
    for (const SortKey& k : l.sort)
        sql += quoteIdent(k.column) + " COLLATE " + kNaturalCollation + (k.descending ? " DESC, " : ", ");
    sql += "rowid";
    std::vector<Row> rows;
    try {
        Recordset rs = db.openRecordset(sql, {}, RecordsetType::Snapshot);
        std::vector<std::string> names;
        for (int i = 0; i < rs.fieldCount(); ++i) names.push_back(toLower(rs.fieldName(i)));
        for (; !rs.eof(); rs.moveNext()) {
            Row r;
            for (int i = 0; i < rs.fieldCount(); ++i) r[names[i]] = valueText(rs.field(i));
            rows.push_back(std::move(r));
        }
    } catch (const std::exception& e) {
        throw LayoutError{kReadFailed, e.what()};
    }

    auto doc = std::make_unique<QTextDocument>();
    QFont base = doc->defaultFont();
    base.setPointSizeF(9);
    doc->setDefaultFont(base);
    QTextOption opt = doc->defaultTextOption();
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // a long line wraps, never is cut
    doc->setDefaultTextOption(opt);
    doc->setMetaInformation(QTextDocument::DocumentTitle, q(l.name));
    const Formats f = formats();

    QTextCursor cur(doc.get());
    const Row* firstRow = rows.empty() ? nullptr : &rows.front();
    bool firstBlock = true;
    auto paragraph = [&](const QString& text, const QTextCharFormat& cf, const QTextBlockFormat& bf) {
        if (!firstBlock) cur.insertBlock();
        firstBlock = false;
        cur.setBlockFormat(bf);
        cur.insertText(text, cf);
    };
    for (const std::string& t : l.title) {
        Filled tf = fill(t, firstRow);
        if (!tf.text.empty()) paragraph(lines(tf.text), f.title, f.centre);
    }
    if (rows.empty()) {
        if (!l.empty.empty()) paragraph(lines(fill(l.empty, nullptr).text), f.italic, QTextBlockFormat());
        return doc;
    }

    // Groups: stretches of consecutive rows with equal group values.
    std::vector<std::pair<size_t, size_t>> groups;
    auto key = [&](const Row& r) {
        std::string k;
        for (const auto& g : l.group) k += toLower(r.at(toLower(g))) + '\x1f';
        return k;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || (!l.group.empty() && key(rows[i]) != key(rows[i - 1]))) groups.push_back({i, i + 1});
        else groups.back().second = i + 1;
    }

    const bool grouped = !l.group.empty() && !l.groupHeading.empty();
    const bool record = l.style == LayoutStyle::Record;
    const int cols = record ? 1 : static_cast<int>(l.columns.size());
    for (const auto& [begin, end] : groups) {
        const int headRows = (grouped ? 1 : 0) + (record ? 0 : 1);
        const int n = static_cast<int>(end - begin);
        QTextTableFormat tf = f.table;
        tf.setHeaderRowCount(headRows);  // heading rows repeat on every page the table runs onto
        if (!record) {
            QList<QTextLength> widths;
            for (const auto& c : l.columns) widths << QTextLength(QTextLength::PercentageLength, c.width);
            tf.setColumnWidthConstraints(widths);
        }
        if (!firstBlock) cur.insertBlock();
        firstBlock = false;
        QTextTable* table = cur.insertTable(headRows + n, cols, tf);
        int r = 0;
        if (grouped) {
            table->mergeCells(0, 0, 1, cols);
            std::vector<std::pair<QString, QTextCharFormat>> hs;
            for (const auto& h : l.groupHeading) {
                Filled hf = fill(h, &rows[begin]);
                if (!hf.hasColumns || hf.anyValue) hs.push_back({lines(hf.text), f.heading});
            }
            QTextTableCellFormat cf;
            cf.setBackground(QColor(225, 225, 225));
            table->cellAt(0, 0).setFormat(cf);
            putLines(table->cellAt(0, 0), hs, QTextBlockFormat());
            ++r;
        }
        if (!record) {
            QTextTableCellFormat cf;
            cf.setBackground(QColor(240, 240, 240));
            for (int c = 0; c < cols; ++c) {
                table->cellAt(r, c).setFormat(cf);
                putLines(table->cellAt(r, c), {{q(l.columns[c].heading), f.heading}},
                         l.columns[c].right ? f.right : QTextBlockFormat());
            }
            ++r;
        }
        for (size_t i = begin; i < end; ++i, ++r) {
            const Row& row = rows[i];
            if (record) {
                std::vector<std::pair<QString, QTextCharFormat>> ls;
                for (const LayoutField& fd : l.fields) {
                    Filled ff = fill(fd.text, &row);
                    if (ff.hasColumns && !ff.anyValue) continue;
                    const QTextCharFormat& cf = fd.style == FieldStyle::Bold     ? f.bold
                                                : fd.style == FieldStyle::Italic ? f.italic
                                                : fd.style == FieldStyle::Mono   ? f.mono
                                                                                 : f.plain;
                    ls.push_back({lines(ff.text), cf});
                }
                putLines(table->cellAt(r, 0), ls, QTextBlockFormat());
            } else {
                for (int c = 0; c < cols; ++c)
                    putLines(table->cellAt(r, c), {{lines(fill(l.columns[c].text, &row).text), f.plain}},
                             l.columns[c].right ? f.right : QTextBlockFormat());
            }
        }
        cur.movePosition(QTextCursor::End);
    }
    return doc;
}

QPageLayout pageLayoutFor(const Layout& layout) {
    return QPageLayout(QPageSize(QPageSize::A4), layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

int paginate(QTextDocument& doc, const QPageLayout& page) {
    const QSizeF inches = page.paintRect(QPageLayout::Inch).size();
    doc.setPageSize(QSizeF(inches.width() * defaultDpiX(), inches.height() * defaultDpiY()));
    return doc.pageCount();
}

void printDocument(QTextDocument& doc, QPagedPaintDevice& device) {
    paginate(doc, device.pageLayout());
    doc.print(&device);
}

int writePdf(QTextDocument& doc, const Layout& layout, const std::string& path, const std::string& title) {
    QFile::remove(q(path));
    {
        QPdfWriter w(q(path));
        w.setPageLayout(pageLayoutFor(layout));
        w.setTitle(q(title));
        w.setCreator(QStringLiteral("Veltrane Assistant"));
        printDocument(doc, w);
    }
    QFile out(q(path));
    return out.exists() && out.size() > 0 ? 0 : kOutputFailed;
}

int ReportControl::run() const {
    try {
        const Layout l = loadLayout(layoutFile);
        auto doc = buildReport(l, dbReport());
        ReportOutput* out = reportOutput();
        if (!out) return kNoOutput;
        return out->deliver(*doc, l, title, destination);
    } catch (const LayoutError& e) {
        return e.code;
    } catch (...) {
        return kReadFailed;
    }
}

int PdfFileOutput::deliver(QTextDocument& doc, const Layout& layout, const std::string& title, Destination dest) {
    ++count_;
    last_ = dest;
    return writePdf(doc, layout, path_, title);
}

}  // namespace vt::reports

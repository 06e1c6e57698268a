#include "universe/ui/systemwidgets.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextLayout>
#include <QStyle>
#include <QToolTip>

#include "core/action.h"
#include "core/numbers.h"
#include "reports/engine.h"
#include "reports/ui/reportrun.h"

namespace vt::ui::sysw {

namespace {

// Twips to pixels at 96 dots per inch.
int px(int twips) { return (twips + 7) / 15; }

QColor fromStored(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A column's width from its designed twips, never narrower than its heading.
int columnWidth(const QTableView* g, int twips, const QString& heading) {
    if (twips <= 0) return 0;
    QFont bold = g->horizontalHeader()->font();
    bold.setBold(true);
    return std::max(twips / 12, QFontMetrics(bold).horizontalAdvance(heading) + 14);
}

void setWidth(QTableView* g, int col, int twips) {
    g->setColumnWidth(col, columnWidth(g, twips, g->model()->headerData(col, Qt::Horizontal).toString()));
}

// A grid never narrower than its shown columns, with room for the scroll bar a long list brings:
// the window widens to show every column instead of scrolling the grid sideways.
void fitColumns(QTableView* g) {
    int need = 2 * g->frameWidth() + g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    if (!g->verticalHeader()->isHidden()) need += g->verticalHeader()->sizeHint().width();
    for (int col = 0; col < g->model()->columnCount(); ++col)
        if (!g->isColumnHidden(col)) need += g->columnWidth(col);
    if (need > g->minimumWidth()) g->setMinimumWidth(need);
}

void headings(QTableView* g, const std::vector<std::string>& h, const std::vector<int>& widths, int rows) {
    std::vector<Column<GridLine>> cols;
    for (size_t c = 0; c < h.size(); ++c) {
        Column<GridLine> col{q(h[c]), 0, [c](const GridLine& l) { return c < l.cells.size() ? q(l.cells[c]) : QString(); }};
        col.colour = [](const GridLine& l) { return l.colour == kNoColour ? QColor() : fromStored(l.colour); };
        col.align = c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        col.toolTip = [](const GridLine& l) { return q(l.toolTip); };
        cols.push_back(std::move(col));
    }
    auto* model = new GridModel(std::move(cols), [](const GridLine& l) { return l.id; }, g);
    showModel(g, model);
    for (size_t c = 0; c < widths.size() && c < h.size(); ++c) setWidth(g, static_cast<int>(c), widths[c]);
    g->setColumnHidden(model->columnCount() - 1, true);
    fillGrid(g, {}, rows);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 4);
    g->horizontalHeader()->setStretchLastSection(false);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

}  // namespace

int32_t itemData(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

void fillList(QComboBox* c, const std::vector<ListEntry>& entries) {
    QSignalBlocker quiet(c);
    c->clear();
    for (const auto& e : entries) c->addItem(q(e.text), QVariant(static_cast<int>(e.item)));
    c->setCurrentIndex(-1);
}

void selectIndex(QComboBox* c, int i) {
    QSignalBlocker quiet(c);
    c->setCurrentIndex(i);
}

void selectData(QComboBox* c, int32_t data) { selectIndex(c, data > 0 ? c->findData(static_cast<int>(data)) : -1); }

GridModel* gridModel(const QTableView* g) { return static_cast<GridModel*>(g->model()); }

std::string cellText(const QTableView* g, int row, int col) {
    const GridModel* m = gridModel(g);
    if (row < 0 || row >= m->rowCount()) return {};
    const GridRow& cells = m->row(row).cells;
    return col >= 0 && static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : std::string();
}

namespace {
// The chosen line. The small layout follows the selection, the full one the current cell; a
// mouse click moves the current cell before the selection and the keys the other way round,
// so each reads the one it follows, and the other only when that has none.
constexpr const char* kFollowsSelection = "followsSelection";
int chosenRow(const QTableView* g) {
    const QModelIndexList rows = g->selectionModel()->selectedRows();
    const QModelIndex i = g->currentIndex();
    if (g->property(kFollowsSelection).toBool() && !rows.isEmpty()) return rows.front().row();
    if (i.isValid()) return i.row();
    return rows.isEmpty() ? -1 : rows.front().row();
}
}  // namespace

const GridLine* currentLine(const QTableView* g) {
    const int r = chosenRow(g);
    return r < 0 ? nullptr : &gridModel(g)->row(r);
}

std::optional<long> chosenId(const QTableView* g) {
    const GridLine* l = currentLine(g);
    return l ? std::optional<long>(l->id) : std::nullopt;
}

std::string currentCellText(const QTableView* g) {
    const int r = chosenRow(g);
    return r < 0 ? std::string() : cellText(g, r, std::max(0, g->currentIndex().column()));
}

void setCellText(QTableView* g, long id, int col, const std::string& text) {
    gridModel(g)->updateRow(id, [&](GridLine& l) {
        if (static_cast<size_t>(col) >= l.cells.size()) l.cells.resize(static_cast<size_t>(col) + 1);
        l.cells[static_cast<size_t>(col)] = text;
    });
}

std::vector<GridRow> gridRows(const QTableView* g) {
    const GridModel* m = gridModel(g);
    std::vector<GridRow> rows;
    for (const GridLine& l : m->rows()) {
        GridRow row = l.cells;
        row.resize(static_cast<size_t>(m->columnCount()));
        rows.push_back(std::move(row));
    }
    return rows;
}

void fillGrid(QTableView* grid, const std::vector<GridRow>& rows, int minRows, const std::vector<int32_t>& colours,
              const std::vector<std::string>& toolTips) {
    QSignalBlocker quiet(grid->selectionModel());
    GridModel* m = gridModel(grid);
    const size_t keyColumn = static_cast<size_t>(m->columnCount() - 1);
    std::vector<GridLine> lines(std::max<size_t>(static_cast<size_t>(std::max(minRows, 0)), rows.size()));
    for (size_t r = 0; r < lines.size(); ++r) {
        GridLine& l = lines[r];
        l.id = -static_cast<long>(r) - 1;
        if (r >= rows.size()) continue;
        l.cells = rows[r];
        if (l.cells.size() > static_cast<size_t>(m->columnCount())) l.cells.resize(static_cast<size_t>(m->columnCount()));
        if (keyColumn < l.cells.size())
            if (const long key = static_cast<long>(LeadingNumber(l.cells[keyColumn])); key > 0) l.id = key;
        if (r < colours.size()) l.colour = colours[r];
        if (r < toolTips.size()) l.toolTip = toolTips[r];
    }
    m->setRows(std::move(lines));
    // A figure (a population of many digits) is never cut.
    widenToCells(grid);
    fitColumns(grid);
}

void setCurrentRow(QTableView* g, int row, bool quiet) {
    const QModelIndex i = g->model()->index(row, 0);
    {
        QSignalBlocker hold(quiet ? g->selectionModel() : nullptr);
        if (i.isValid()) g->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else g->selectionModel()->clear();
    }
    if (quiet) g->viewport()->update();
}

bool setCurrentId(QTableView* g, long id, bool quiet) {
    const int row = gridModel(g)->rowOfId(id);
    setCurrentRow(g, row, quiet);
    return row >= 0;
}

void setUpGrids(QTableView* primary, QTableView* companion, QTableView* moons, QTableView* warpPoints,
                SystemLayout layout) {
    const std::vector<int> planetWidths{1400, 1010, 1010, 600, 1010, 730, 500, 500, 500, 500, 600, 0};
    headings(primary, planetGridHeadings(), planetWidths, 9);
    headings(companion, planetGridHeadings(), planetWidths, 9);
    headings(moons, moonGridHeadings(), {1130, 1010, 1010, 600, 1010, 1010, 500, 500, 500, 0}, 5);
    const bool full = layout == SystemLayout::Full;
    headings(warpPoints, warpPointGridHeadings(layout), {full ? 700 : 1250, 500, 650, 500, 500, 1600, 0},
             kWarpPointRows);
    warpPoints->horizontalHeader()->setStretchLastSection(true);
    for (QTableView* g : {primary, companion, moons, warpPoints}) g->setProperty(kFollowsSelection, !full);
}

void sizePlanetGrid(QTableView* g, size_t planets) {
    const bool many = planets > 9;
    for (int c : {1, 2, 4}) setWidth(g, c, many ? 940 : 1010);
    setWidth(g, 5, many ? 660 : 730);
}

void moonGridLayout(QTableView* g, bool asteroids) {
    gridModel(g)->setHeader(2, asteroids ? "Min Con" : "Min Content");
    setWidth(g, 2, asteroids ? 800 : 1010);
    g->setColumnHidden(6, asteroids);
    g->setColumnHidden(7, asteroids);
    if (!asteroids) {
        setWidth(g, 6, 500);
        setWidth(g, 7, 500);
    }
    gridModel(g)->setHeader(8, asteroids ? "Sys Hex" : "Rad");
    setWidth(g, 8, asteroids ? 800 : 500);
}

void drawWPPicture(QLabel* target, const WPPicture& pic) {
    const QSize size = target->size().expandedTo(QSize(px(5700), px(3800)));
    QPixmap pm(size);
    pm.fill(QColor(0, 0, 64));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    auto at = [](const PicturePoint& pt) { return QPointF(pt.x / 15.0, pt.y / 15.0); };
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(2850 / 15.0, 1860 / 15.0), 1800 / 15.0, 1800 / 15.0);
    p.setPen(QPen(Qt::yellow, 1));
    p.setBrush(Qt::yellow);
    p.drawEllipse(QPointF(2850 / 15.0, 1860 / 15.0), 4, 4);
    if (pic.companion) p.drawEllipse(at(*pic.companion), 4, 4);
    p.setBrush(Qt::green);
    p.setPen(Qt::NoPen);
    for (const auto& d : pic.dots) {
        const QPointF c = at(d.at);
        p.setBrush(Qt::green);
        p.drawEllipse(c, 2.5, 2.5);
        p.setPen(QToolTip::palette().color(QPalette::ToolTipBase));
        p.drawText(c + QPointF(40 / 15.0, -80 / 15.0 + p.fontMetrics().ascent()), QString::number(d.number));
        p.setPen(Qt::NoPen);
    }
    p.end();
    target->setPixmap(pm);
}

void drawLocations(QLabel* target, const std::vector<LocationDot>& dots) {
    const QSize size = target->size().expandedTo(QSize(px(5700), px(3800)));
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    for (const LocationDot& d : dots) {
        const QPointF c(d.x / 15.0, d.y / 15.0);
        const QColor colour = d.colour < 0 ? QColor(Qt::white) : fromStored(d.colour);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(c, 2, 2);
        if (d.ringed) {
            p.setPen(QPen(Qt::red, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 6, 6);
        }
    }
    p.end();
    target->setPixmap(pm);
}

void whenClosed(QWidget* opened, QObject* context, const std::function<void()>& then) {
    if (!opened) {
        then();
        return;
    }
    opened->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(opened, &QObject::destroyed, context, then);
}

void printLines(const std::vector<PrintLine>& lines, const std::string& title) {
    if (lines.empty()) return;
    // Lines of texts at tab columns counted in the font's average character width.
    QTextDocument doc;
    auto build = [&](double scale) {
        doc.clear();
        QTextCursor cur(&doc);
        bool firstBlock = true;
        for (const PrintLine& line : lines) {
            QFont font("Times New Roman");
            font.setPointSizeF(line.pointSize * scale);
            font.setBold(line.bold);
            const double charWidth = QFontMetricsF(font).averageCharWidth();
            QTextBlockFormat block;
            block.setLeftMargin(line.indentTwips / 15.0);
            QList<QTextOption::Tab> tabs;
            QString text;
            for (const PrintCell& c : line.cells) {
                if (c.tab > 1) {
                    tabs.append(QTextOption::Tab((c.tab - 1) * charWidth, QTextOption::LeftTab));
                    text += '\t';
                }
                text += q(c.text);
            }
            block.setTabPositions(tabs);
            QTextCharFormat chars;
            chars.setFont(font);
            if (firstBlock) {
                cur.setBlockFormat(block);
                firstBlock = false;
            } else {
                cur.insertBlock(block);
            }
            cur.insertText(text, chars);
        }
    };
    auto wraps = [&doc] {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.layout() && b.layout()->lineCount() > 1) return true;
        return false;
    };
    reports::Layout layout;
    layout.name = "system";
    // Rows wider than a portrait page (the planet rows) go landscape, so that no row wraps onto
    // a second line. Where Times New Roman is missing a wider face stands in: the print is then
    // made smaller until every row fits its line.
    build(1.0);
    reports::paginate(doc, reports::pageLayoutFor(layout));
    if (wraps()) {
        layout.landscape = true;
        reports::paginate(doc, reports::pageLayoutFor(layout));
    }
    for (double scale = 0.95; scale > 0.6 && wraps(); scale -= 0.05) {
        build(scale);
        reports::paginate(doc, reports::pageLayoutFor(layout));
    }
    int rc = reports::kOutputFailed;
    if (reports::ReportOutput* out = reports::reportOutput())
        rc = out->deliver(doc, layout, title, reports::askDestination());
    if (rc != 0) dialogs().message("Report Failure - Error Code " + std::to_string(rc));
}

}  // namespace vt::ui::sysw

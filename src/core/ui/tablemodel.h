#pragma once
// The one model behind every grid and list: a vector of rows of any type and, per column, what it
// shows (header, width, text, colour) and how it sorts. Each row has an id, and windows select and
// read back rows by that id, never by position, so a sorted or refilled grid stays right. The
// model needs no window: tests fill it and read it directly.
#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vt::ui {

// Roles every table model answers besides the display and foreground roles.
constexpr int kIdRole = Qt::UserRole + 1;    // the row's id (qlonglong)
constexpr int kSortRole = Qt::UserRole + 2;  // the column's sort key

template <class Row>
struct Column {
    QString header;
    int width = 0;  // pixels; 0 leaves it to the view
    std::function<QString(const Row&)> text;
    // The text's colour; an invalid colour (or none given) keeps the view's own.
    std::function<QColor(const Row&)> colour = {};
    // What the column sorts by (numbers as numbers); none given: the text.
    std::function<QVariant(const Row&)> sortKey = {};
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // The cell's background; an invalid colour (or none given) keeps the view's own.
    std::function<QColor(const Row&)> background = {};
    // The cell's tooltip; an empty text (or none given) shows none.
    std::function<QString(const Row&)> toolTip = {};
};

// The part of every table model that does not depend on the row type: ids and sort keys through
// roles, which the selection helpers below use.
class TableModelBase : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The row showing `id`, or -1.
    virtual int rowOfId(long id) const = 0;
    virtual long idAt(int row) const = 0;
    // The column's width in pixels; 0 leaves it to the view.
    virtual int columnWidth(int column) const = 0;
};

template <class Row>
class TableModel : public TableModelBase {
public:
    TableModel(std::vector<Column<Row>> columns, std::function<long(const Row&)> id, QObject* parent = nullptr)
        : TableModelBase(parent), columns_(std::move(columns)), id_(std::move(id)) {}

    // Replaces every row (in the current sort order); the selection is cleared: select by id again.
    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        if (sortColumn_ >= 0) sortRows();
        endResetModel();
    }
    // Changes the row of that id in place (its place and the selection stay); false when none has it.
    bool updateRow(long id, const std::function<void(Row&)>& change) {
        const int r = rowOfId(id);
        if (r < 0) return false;
        change(rows_[static_cast<std::size_t>(r)]);
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        return true;
    }
    // A column's heading shown from now on.
    void setHeader(int column, const QString& text) {
        if (column < 0 || column >= columnCount()) return;
        columns_[static_cast<std::size_t>(column)].header = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    // Later setRows keep the order they are given until the next sort.
    void clearSort() { sortColumn_ = -1; }
    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int r) const { return rows_.at(static_cast<std::size_t>(r)); }
    // The row of that id, or nullptr.
    const Row* find(long id) const {
        const int r = rowOfId(id);
        return r < 0 ? nullptr : &rows_[static_cast<std::size_t>(r)];
    }
    int rowOfId(long id) const override {
        for (std::size_t r = 0; r < rows_.size(); ++r)
            if (id_(rows_[r]) == id) return static_cast<int>(r);
        return -1;
    }
    long idAt(int r) const override { return id_(row(r)); }
    int columnWidth(int column) const override { return columns_.at(static_cast<std::size_t>(column)).width; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        const Row& r = row(index.row());
        const Column<Row>& c = columns_[static_cast<std::size_t>(index.column())];
        switch (role) {
            case Qt::DisplayRole: return c.text(r);
            case Qt::ForegroundRole:
                if (c.colour) {
                    const QColor colour = c.colour(r);
                    if (colour.isValid()) return colour;
                }
                return {};
            case Qt::BackgroundRole:
                if (c.background) {
                    const QColor colour = c.background(r);
                    if (colour.isValid()) return colour;
                }
                return {};
            case Qt::ToolTipRole:
                if (c.toolTip) {
                    const QString tip = c.toolTip(r);
                    if (!tip.isEmpty()) return tip;
                }
                return {};
            case Qt::TextAlignmentRole: return QVariant::fromValue(c.align);
            case kIdRole: return static_cast<qlonglong>(id_(r));
            case kSortRole: return sortKey(c, r);
            default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].header;
        return {};
    }
    // Sorts the rows by the column's key; equal keys keep their order. The selection follows the rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override {
        if (column < 0 || column >= columnCount()) return;
        sortColumn_ = column;
        sortOrder_ = order;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<long> before;
        before.reserve(rows_.size());
        for (const Row& r : rows_) before.push_back(id_(r));
        sortRows();
        QModelIndexList from = persistentIndexList(), to;
        for (const QModelIndex& i : from) to.push_back(index(rowOfId(before[static_cast<std::size_t>(i.row())]), i.column()));
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    QVariant sortKey(const Column<Row>& c, const Row& r) const { return c.sortKey ? c.sortKey(r) : QVariant(c.text(r)); }
    void sortRows() {
        const Column<Row>& c = columns_[static_cast<std::size_t>(sortColumn_)];
        const bool down = sortOrder_ == Qt::DescendingOrder;
        std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
            const QPartialOrdering o = QVariant::compare(sortKey(c, a), sortKey(c, b));
            return down ? o == QPartialOrdering::Greater : o == QPartialOrdering::Less;
        });
    }

    std::vector<Column<Row>> columns_;
    std::function<long(const Row&)> id_;
    std::vector<Row> rows_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// Selection by id on any table model's selection (a view's, or one made for a test).
// Selects the whole row of `id` and makes it current; false (and nothing selected) when no row has it.
bool selectId(QItemSelectionModel& selection, long id);
// Adds the rows of `ids` to the selection (others stay as they are).
void selectIds(QItemSelectionModel& selection, const std::vector<long>& ids);
// The id of the current row, or nullopt.
std::optional<long> currentId(const QItemSelectionModel& selection);
// The ids of the selected rows, top to bottom.
std::vector<long> selectedIds(const QItemSelectionModel& selection);

// Puts `model` on the grid with the columns' widths, whole-row selection and sorting by header
// click when `sortable`.
void showModel(QTableView* view, TableModelBase* model, bool sortable = false);

// Widens each of `columns` (every shown column when none are named) to its longest cell, so that
// a name or figure shows whole on one line; a column never narrows here.
void widenToCells(QTableView* view, const std::vector<int>& columns = {});

}  // namespace vt::ui

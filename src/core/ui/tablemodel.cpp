#include "core/ui/tablemodel.h"

#include <QStyle>

namespace vt::ui {

namespace {
QModelIndex rowIndex(const QAbstractItemModel& m, long id) {
    for (int r = 0; r < m.rowCount(); ++r) {
        const QModelIndex i = m.index(r, 0);
        if (m.data(i, kIdRole).toLongLong() == id) return i;
    }
    return {};
}
}  // namespace

bool selectId(QItemSelectionModel& selection, long id) {
    const QModelIndex i = rowIndex(*selection.model(), id);
    if (!i.isValid()) {
        selection.clearSelection();
        return false;
    }
    selection.setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

void selectIds(QItemSelectionModel& selection, const std::vector<long>& ids) {
    for (long id : ids) {
        const QModelIndex i = rowIndex(*selection.model(), id);
        if (i.isValid()) selection.select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

std::optional<long> currentId(const QItemSelectionModel& selection) {
    const QModelIndex i = selection.currentIndex();
    if (!i.isValid()) return std::nullopt;
    return static_cast<long>(i.siblingAtColumn(0).data(kIdRole).toLongLong());
}

std::vector<long> selectedIds(const QItemSelectionModel& selection) {
    QModelIndexList rows = selection.selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<long> ids;
    for (const QModelIndex& i : rows) ids.push_back(static_cast<long>(i.data(kIdRole).toLongLong()));
    return ids;
}

void showModel(QTableView* view, TableModelBase* model, bool sortable) {
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->columnWidth(c) > 0) view->setColumnWidth(c, model->columnWidth(c));
    view->setSortingEnabled(sortable);
}

void widenToCells(QTableView* view, const std::vector<int>& columns) {
    const QAbstractItemModel* m = view->model();
    if (!m) return;
    std::vector<int> shown = columns;
    if (shown.empty())
        for (int col = 0; col < m->columnCount(); ++col)
            if (!view->isColumnHidden(col) && view->columnWidth(col) > 0) shown.push_back(col);
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    for (int col : shown) {
        int need = 0;
        for (int row = 0; row < m->rowCount(); ++row)
            need = std::max(need, view->fontMetrics().horizontalAdvance(m->index(row, col).data().toString()));
        if (need + margin > view->columnWidth(col)) view->setColumnWidth(col, need + margin);
    }
}

}  // namespace vt::ui

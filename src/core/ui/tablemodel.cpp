#include "core/ui/tablemodel.h"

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

}  // namespace vt::ui

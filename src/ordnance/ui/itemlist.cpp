#include "ordnance/ui/itemlist.h"

#include <QHeaderView>

namespace vt::ui {

ItemList::ItemList(QTableView* view) : view_(view) {
    model_ = new TableModel<Item>(
        {Column<Item>{"Item", 0, [](const Item& i) { return QString::fromStdString(i.entry.text); }}},
        [](const Item& i) { return i.pos; }, view);
    showModel(view, model_);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
}

void ItemList::fill(const std::vector<ordnance::ListEntry>& entries, bool selectFirst) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < entries.size(); ++i) items.push_back({static_cast<long>(i), entries[i]});
    model_->setRows(std::move(items));
    if (selectFirst && !entries.empty()) selectRow(0);
}

std::optional<ordnance::ListEntry> ItemList::current() const {
    const int r = currentRow();
    if (r < 0) return std::nullopt;
    return model_->row(r).entry;
}

int ItemList::currentRow() const {
    const auto id = currentId(*view_->selectionModel());
    return id ? model_->rowOfId(*id) : -1;
}

void ItemList::selectRow(int row) {
    if (row < 0 || row >= count()) return;
    selectId(*view_->selectionModel(), model_->idAt(row));
}

}  // namespace vt::ui

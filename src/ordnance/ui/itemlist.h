#pragma once
// The item lists of the ordnance windows: one column of texts on the shared table model, each
// entry keeping the id it stands for. Entries are told apart by position, since two entries may
// stand for the same weapon or expendable.
#include <QTableView>
#include <optional>
#include <vector>

#include "core/ui/tablemodel.h"
#include "ordnance/ammo.h"

namespace vt::ui {

class ItemList {
public:
    struct Item {
        long pos = 0;
        ordnance::ListEntry entry;
    };
    explicit ItemList(QTableView* view);
    // Replaces the entries; `selectFirst` makes the first one current.
    void fill(const std::vector<ordnance::ListEntry>& entries, bool selectFirst = false);
    // The current entry, if any.
    std::optional<ordnance::ListEntry> current() const;
    int currentRow() const;
    void selectRow(int row);
    int count() const { return static_cast<int>(model_->rows().size()); }
    QTableView* view() const { return view_; }

private:
    QTableView* view_;
    TableModel<Item>* model_;
};

}  // namespace vt::ui

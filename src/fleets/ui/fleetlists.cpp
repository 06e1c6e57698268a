#include "fleets/ui/fleetlists.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <optional>

#include "core/action.h"
#include "core/dialogs.h"
#include "core/services.h"
#include "core/ui/mainmenu.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"

namespace vt::ui::fleetlists {

using fleets::ListEntry;
using fleets::ShipLine;
using vt::ui::shorthand::q;

namespace {

// A list box's entries: a view on entries it may share with other list boxes (the race's
// fleets show in four), after its own leading entry when it has one. Filling it is one reset
// instead of an item, a role map and an insert signal per entry in each list; a list box that
// inserts, edits or removes entries (typing a name into an editable one) gets a copy of its own.
class EntryListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void show(SharedEntries rows, const char* first) {
        beginResetModel();
        rows_ = std::move(rows);
        first_ = first ? std::optional<Entry>(Entry{QString::fromUtf8(first), 0}) : std::nullopt;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_->size()) + (first_ ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const Entry* e = at(index.row());
        if (!e) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return e->text;
        if (role == Qt::UserRole) return e->value;
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!at(index.row()) || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)) return false;
        Entry& e = own()[static_cast<size_t>(index.row())];
        if (role == Qt::UserRole) e.value = value;
        else e.text = value.toString();
        emit dataChanged(index, index);
        return true;
    }
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override {
        if (parent.isValid() || row < 0 || row > rowCount() || count < 1) return false;
        beginInsertRows({}, row, row + count - 1);
        Entries& rows = own();
        rows.insert(rows.begin() + row, static_cast<size_t>(count), Entry{});
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override {
        if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) return false;
        beginRemoveRows({}, row, row + count - 1);
        Entries& rows = own();
        rows.erase(rows.begin() + row, rows.begin() + row + count);
        endRemoveRows();
        return true;
    }

private:
    const Entry* at(int row) const {
        if (row < 0 || row >= rowCount()) return nullptr;
        if (first_) return row == 0 ? &*first_ : &(*rows_)[static_cast<size_t>(row - 1)];
        return &(*rows_)[static_cast<size_t>(row)];
    }
    // The entries as this list's own, the leading entry among them.
    Entries& own() {
        if (first_ || rows_.use_count() > 1) {
            auto copy = std::make_shared<Entries>();
            if (first_) copy->push_back(*first_);
            copy->insert(copy->end(), rows_->begin(), rows_->end());
            rows_ = std::move(copy);
            first_.reset();
        }
        return *rows_;
    }

    SharedEntries rows_ = std::make_shared<Entries>();
    std::optional<Entry> first_;
};

}  // namespace

SharedEntries shared(const std::vector<ListEntry>& items) {
    auto out = std::make_shared<Entries>();
    out->reserve(items.size());
    for (const auto& e : items) out->push_back({q(e.text), static_cast<qlonglong>(e.value)});
    return out;
}

// Shows the entries in the list box, after `first` (item data 0) when given, and selects none;
// no change signal is sent.
void fill(QComboBox* c, SharedEntries items, const char* first) {
    QSignalBlocker quiet(c);
    auto* model = dynamic_cast<EntryListModel*>(c->model());
    if (!model) {
        model = new EntryListModel(c);
        c->setModel(model);
    }
    model->show(std::move(items), first);
    c->setCurrentIndex(-1);
}

void fill(QComboBox* c, const std::vector<ListEntry>& items, const char* first) { fill(c, shared(items), first); }

void fill(QListWidget* l, const std::vector<ShipLine>& lines, bool checkable) {
    QSignalBlocker quiet(l);
    l->clear();
    for (const auto& line : lines) {
        auto* item = new QListWidgetItem(q(line.text), l);
        item->setData(Qt::UserRole, static_cast<qlonglong>(line.shipID.value()));
        if (checkable) item->setCheckState(line.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

// The ship a list line stands for, and those of every line of a list.
ShipId lineShip(const QListWidgetItem* item) { return ShipId(item->data(Qt::UserRole).toInt()); }
std::vector<ShipId> everyShip(const QListWidget* l) {
    std::vector<ShipId> out;
    for (int i = 0; i < l->count(); ++i) out.push_back(lineShip(l->item(i)));
    return out;
}

void selectData(QComboBox* c, long value) { c->setCurrentIndex(c->findData(static_cast<qlonglong>(value))); }

// Opens a window of another part on a record; one already open is loaded again on it, so that it
// shows that record. Nothing happens while the window is not part of the program.
void openOn(const char* formName, const OpenArgs& args) {
    if (!services().windows.count(formName)) return;
    UnloadFormByName(formName);
    openWindow(formName, args);
}

// Commands on the fleet shown say so when none is shown.
bool needFleet(FleetId fleetID) {
    if (!fleetID) dialogs().message("Please choose a fleet");
    return static_cast<bool>(fleetID);
}

}  // namespace vt::ui::fleetlists

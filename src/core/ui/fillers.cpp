#include "core/ui/fillers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "core/fillers.h"

namespace vt::ui {

namespace {

// Clears the combo box before asking the database, so a failed query leaves it empty.
template <class Query>
void refill(QComboBox* combo, Query&& query) {
    {
        QSignalBlocker quiet(combo);
        combo->clear();
    }
    FillResult r = query();
    {
        QSignalBlocker quiet(combo);
        for (const auto& item : r.items) combo->addItem(QString::fromStdString(item.text), item.itemData);
        combo->setCurrentIndex(-1);  // a combo box picks its first entry by itself
    }
    if (r.selected >= 0) combo->setCurrentIndex(r.selected);
}

}  // namespace

void ComboFiller(QComboBox* Combo, const std::string& TableName, const std::string& DisplayField,
                 const std::string& OrderBy, const std::string& WhereField, int32_t WhereValue, bool IncludeNone,
                 const std::string& DataField) {
    refill(Combo, [&] {
        return vt::ComboFiller(TableName, DisplayField, OrderBy, WhereField, WhereValue, IncludeNone, DataField);
    });
}

void ListFiller(QListWidget* List, const std::string& TableName, const std::string& DisplayField,
                const std::string& OrderBy, const std::string& WhereField, int32_t WhereValue,
                const std::string& DataField) {
    QSignalBlocker quiet(List);
    List->clear();
    for (const auto& item : vt::ListFiller(TableName, DisplayField, OrderBy, WhereField, WhereValue, DataField)) {
        auto* entry = new QListWidgetItem(QString::fromStdString(item.text), List);
        entry->setData(Qt::UserRole, item.itemData);
    }
}

void ComboFillerDataList(QComboBox* Combo, const std::string& TableName, const std::string& DisplayField,
                         int32_t SelectedID) {
    refill(Combo, [&] { return vt::ComboFillerDataList(TableName, DisplayField, SelectedID); });
}

void FillSystemCombo(RaceId RaceID, QComboBox* Combo, bool SelectFirst) {
    refill(Combo, [&] { return vt::FillSystemCombo(RaceID, SelectFirst); });
}

void fillCombo(QComboBox* Combo, const std::vector<FillItem>& Items, const char* First) {
    QSignalBlocker quiet(Combo);
    Combo->clear();
    if (First) Combo->addItem(First, 0);
    for (const auto& item : Items) Combo->addItem(QString::fromStdString(item.text), item.itemData);
    Combo->setCurrentIndex(-1);
}

int32_t selectedItemData(const QComboBox* Combo) {
    return Combo->currentIndex() < 0 ? 0 : Combo->currentData(Qt::UserRole).toInt();
}

int highlightedRow(const QListWidget* List) {
    const QList<QListWidgetItem*> chosen = List->selectedItems();
    return chosen.isEmpty() ? -1 : List->row(chosen.front());
}

void refillKeepingTyped(QComboBox* Combo, const std::function<void()>& refill) {
    const QString typed = Combo->currentText();
    const QString entry = Combo->currentIndex() >= 0 ? Combo->itemText(Combo->currentIndex()) : QString();
    QLineEdit* edit = Combo->lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int start = edit ? edit->selectionStart() : -1;
    const int length = edit ? edit->selectionLength() : 0;
    refill();
    if (!edit) return;
    QSignalBlocker quiet(Combo);
    if (typed != entry) Combo->setEditText(typed);
    if (edit->text() != typed) return;
    if (start >= 0) edit->setSelection(start, length);
    else edit->setCursorPosition(cursor);
}

}  // namespace vt::ui

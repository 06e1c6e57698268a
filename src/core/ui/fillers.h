#pragma once
// Fill combo boxes and list boxes from the game database; each entry carries its row's
// identifier as item data in Qt::UserRole. Adding entries emits no change signal; selecting
// the entry that the filler selects does, as a user's choice would.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/fillers.h"
#include "row/ids.h"

class QComboBox;
class QListWidget;

namespace vt::ui {

void ComboFiller(QComboBox* Combo, const std::string& TableName, const std::string& DisplayField,
                 const std::string& OrderBy = {}, const std::string& WhereField = {}, int32_t WhereValue = 0,
                 bool IncludeNone = false, const std::string& DataField = {});

void ListFiller(QListWidget* List, const std::string& TableName, const std::string& DisplayField,
                const std::string& OrderBy = {}, const std::string& WhereField = {}, int32_t WhereValue = 0,
                const std::string& DataField = {});

void ComboFillerDataList(QComboBox* Combo, const std::string& TableName, const std::string& DisplayField,
                         int32_t SelectedID);

void FillSystemCombo(RaceId RaceID, QComboBox* Combo, bool SelectFirst);

// Puts the entries into the combo box, after `First` (item data 0) when given, and selects none;
// no change signal is sent.
void fillCombo(QComboBox* Combo, const std::vector<FillItem>& Items, const char* First = nullptr);

// The item data of the combo box's selected entry; 0 when nothing is selected.
int32_t selectedItemData(const QComboBox* Combo);
// The highlighted row of a single-choice list, -1 when none: a list taking the focus makes its
// first row current without choosing it, so what acts on the list's choice takes this row.
int highlightedRow(const QListWidget* List);
// The same as the kind of record the list holds.
template <class IdT>
IdT selectedId(const QComboBox* Combo) { return IdT(selectedItemData(Combo)); }

// Fills an editable combo box again through `refill` (which chooses the entry to show, sending
// no signal), for records changed elsewhere: a name the user has typed over the entry shown stays
// with its cursor and selection; an untouched entry shows its new text.
void refillKeepingTyped(QComboBox* Combo, const std::function<void()>& refill);

}  // namespace vt::ui

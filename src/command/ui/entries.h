#pragma once
// Filling combos and lists from the domain's entries, and finding entries again by their id.
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command/admin.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/fillers.h"
#include "core/namelength.h"
#include "core/ui/racechooser.h"

namespace vt::ui {

inline void fillEntries(QComboBox* box, const std::vector<command::Entry>& entries) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto& e : entries) box->addItem(QString::fromStdString(e.text), e.id);
    box->setCurrentIndex(-1);
}

inline void fillEntries(QListWidget* list, const std::vector<command::Entry>& entries) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const auto& e : entries) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.text), list);
        item->setData(Qt::UserRole, e.id);
    }
}

// The index of the first entry carrying `id`, -1 when none does.
inline int indexOfId(const QComboBox* box, int32_t id) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == id) return i;
    return -1;
}
inline int indexOfId(const QListWidget* list, int32_t id) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == id) return i;
    return -1;
}

// The id of the chosen entry; 0 with none chosen.
inline int32_t chosenId(const QComboBox* box) { return box->currentIndex() >= 0 ? box->currentData().toInt() : 0; }
inline int32_t currentId(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}
inline std::vector<int32_t> selectedIds(const QListWidget* list) {
    std::vector<int32_t> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out.push_back(list->item(i)->data(Qt::UserRole).toInt());
    return out;
}

// The races of a list as the race chooser takes them.
inline std::vector<FillItem> fillItems(const std::vector<command::Entry>& entries) {
    std::vector<FillItem> out;
    for (const auto& e : entries) out.push_back({e.text, e.id});
    return out;
}

// A race chooser that says `refusal` when the race's access is not granted.
inline RaceChooser* refusingRaceChooser(QWidget* window, QComboBox* box, std::function<void(RaceId)> shown, const char* refusal) {
    return new RaceChooser(window, box, std::move(shown), [refusal](RaceId r) {
        RaceAccess a = askRaceAccess(r);
        if (!a.covers(r)) dialogs().message(refusal);
        return a;
    });
}

// Offers the game's races again (a race made or renamed elsewhere) with the race shown still
// chosen; nothing is asked and the window is not told.
inline void refillRaces(QComboBox* box, int32_t shownRace, bool listedOnly) {
    std::vector<command::Entry> races;
    runAction("PopulateRaceList", [&] { races = command::gameRaces(listedOnly); });
    fillEntries(box, races);
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(shownRace ? indexOfId(box, shownRace) : -1);
}

}  // namespace vt::ui

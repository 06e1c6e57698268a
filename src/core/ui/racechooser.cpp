#include "core/ui/racechooser.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QWidget>

#include "core/action.h"
#include "core/loggedon.h"
#include "core/ui/accesswatch.h"

namespace vt::ui {

RaceChooser::RaceChooser(QWidget* window, QComboBox* combo, std::function<void(RaceId)> shown, Ask ask)
    : QObject(window), combo_(combo), shown_(std::move(shown)), ask_(ask ? std::move(ask) : Ask(askRaceAccess)) {
    connect(combo_, &QComboBox::activated, this, &RaceChooser::activated);
    closeWhenAccessEnds(window, [this] { return access_; });
}

RaceChooser::Ask RaceChooser::askTelling(std::function<void(RaceId)> refused) {
    return [refused = std::move(refused)](RaceId r) {
        RaceAccess a = askRaceAccess(r);
        if (!a.covers(r)) refused(r);
        return a;
    };
}

void RaceChooser::fill(const std::vector<FillItem>& races) {
    {
        QSignalBlocker quiet(combo_);
        combo_->clear();
        for (const FillItem& r : races) combo_->addItem(QString::fromStdString(r.text), r.itemData);
        combo_->setCurrentIndex(combo_->findData(race_.value()));
    }
    if (!race_ && loggedOnRace().real()) choose(loggedOnRace());
}

bool RaceChooser::choose(RaceId raceID) {
    const int i = combo_->findData(raceID.value());
    if (i < 0) return false;
    activated(i);
    return race_ == raceID;
}

void RaceChooser::clear() {
    race_ = {};
    access_ = {};
    QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(-1);
}

void RaceChooser::activated(int index) {
    const RaceId chosen(combo_->itemData(index).toInt());
    {
        // The box shows the race shown before until the choice is granted.
        QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(combo_->findData(race_.value()));
    }
    if (!chosen.real()) return;
    RaceAccess granted;
    if (!runAction("cboRace_Click", [&] { granted = ask_(chosen); }) || !granted.covers(chosen)) return;
    access_ = granted;
    race_ = chosen;
    {
        QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(combo_->findData(chosen.value()));
    }
    if (shown_) shown_(chosen);
}

}  // namespace vt::ui

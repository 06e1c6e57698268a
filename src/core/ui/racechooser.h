#pragma once
// The one race chooser of the windows that pick a race: its combo box, the races it offers, the
// access its choice was granted with, and the window closing when that access ends.
//
// A choice shows under its name only once it is granted: while the access is asked (a password,
// a refusal) and after a refusal the box shows the race shown before, whose figures the window
// still shows. Filled, it selects the current race (the logged-on one) when it is offered.
#include <functional>
#include <vector>

#include <QObject>

#include "core/access.h"
#include "core/fillers.h"

class QComboBox;
class QWidget;

namespace vt::ui {

class RaceChooser : public QObject {
public:
    // Asks the access of a race; may tell its refusal. The default asks it as core/access.h does.
    using Ask = std::function<RaceAccess(RaceId)>;
    // `shown` runs with each race granted (the window shows its figures).
    RaceChooser(QWidget* window, QComboBox* combo, std::function<void(RaceId)> shown, Ask ask = {});
    // The default ask, running `refused` (the window tells and shows no race) when the race's
    // access is not granted.
    static Ask askTelling(std::function<void(RaceId)> refused);

    // Offers `races` and selects the current race when it is one of them (asking its access).
    void fill(const std::vector<FillItem>& races);
    // As if the user chose the entry carrying `raceID`; false when it is not offered or refused.
    bool choose(RaceId raceID);
    // No race chosen any more (the window shows none).
    void clear();

    RaceId race() const { return race_; }
    const RaceAccess& access() const { return access_; }

private:
    void activated(int index);

    QComboBox* combo_;
    std::function<void(RaceId)> shown_;
    Ask ask_;
    RaceId race_;
    RaceAccess access_;
};

}  // namespace vt::ui

#pragma once
// A window open to everyone whose changes are the referee's (rules shared by every game): it acts
// with the access the user has now, and the controls that change something are greyed, with a
// tooltip that says why, unless that is the Space Master's. The actions check the access again.
#include <QPointer>
#include <QString>
#include <vector>

#include "core/access.h"

class QWidget;

namespace vt::ui {

inline const char* kRefereeControlTip = "Only the Space Master may change these rules";

class RefereeControls {
public:
    // Reads the access now and again each time some access ends (Space Master mode going off
    // greys the controls at once).
    explicit RefereeControls(std::vector<QWidget*> controls);
    ~RefereeControls();
    RefereeControls(const RefereeControls&) = delete;
    RefereeControls& operator=(const RefereeControls&) = delete;

    const RaceAccess& access() const { return access_; }
    bool mayChange() const { return access_.spaceMaster(); }
    // Greys the controls again, after the window enabled one of them for its own reasons.
    void apply();

private:
    struct Control {
        QPointer<QWidget> widget;
        QString tip;  // its own tooltip, shown while it is live
    };
    std::vector<Control> controls_;
    RaceAccess access_;
    int watch_ = 0;
};

}  // namespace vt::ui

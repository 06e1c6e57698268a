#include "core/ui/refereecontrols.h"

#include <QWidget>

namespace vt::ui {

RefereeControls::RefereeControls(std::vector<QWidget*> controls) : access_(currentAccess()) {
    for (QWidget* w : controls) controls_.push_back({w, w->toolTip()});
    watch_ = watchAccess([this] {
        access_ = currentAccess();
        apply();
    });
    apply();
}

RefereeControls::~RefereeControls() { unwatchAccess(watch_); }

void RefereeControls::apply() {
    const bool may = mayChange();
    for (Control& c : controls_) {
        if (!c.widget) continue;
        if (!may) c.widget->setEnabled(false);
        c.widget->setToolTip(may ? c.tip : QString::fromUtf8(kRefereeControlTip));
    }
}

}  // namespace vt::ui

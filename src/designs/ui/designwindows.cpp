#include "designs/ui/designwindows.h"

#include "core/state.h"
#include "designs/ui/frmDesign.h"
#include "designs/ui/frmHulls.h"
#include "designs/ui/frmMaint.h"
#include "designs/ui/frmSetOrder.h"

namespace vt::ui {

namespace {
QWidget* owned(QWidget* w) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}
}  // namespace

QWidget* makeDesignWindow(const OpenArgs& args) {
    return owned(new frmDesign(logon().nDefaultRaceID.value(), args.designID.value()));
}

QWidget* makeSetOrderWindow(const OpenArgs& args) {
    const long race = args.raceID.value() ? args.raceID.value() : logon().nDefaultRaceID.value();
    return owned(new frmSetOrder(static_cast<int32_t>(race), args.designID.value()));
}

QWidget* makeHullsWindow(const OpenArgs&) { return owned(new frmHulls); }
QWidget* makeMaintWindow(const OpenArgs&) { return owned(new frmMaint); }

}  // namespace vt::ui

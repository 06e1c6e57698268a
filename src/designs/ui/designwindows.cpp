#include "designs/ui/designwindows.h"

#include "core/access.h"
#include "core/loggedon.h"
#include "core/ui/accesswatch.h"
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
    return owned(new frmDesign(loggedOnRace(), args.designID.value()));
}

QWidget* makeSetOrderWindow(const OpenArgs& args) {
    const RaceId race = args.raceID ? args.raceID : loggedOnRace();
    // The opener's access when it covers the race, else the race's password now; refused, the
    // window lists no design of the race and so can store no order.
    const RaceAccess access = args.access.covers(race) ? args.access : askRaceAccess(race);
    const RaceId shown = access.covers(race) ? race : RaceId();
    return owned(new frmSetOrder(shown, args.designID, access));
}

QWidget* makeHullsWindow(const OpenArgs&) { return owned(new frmHulls); }
QWidget* makeMaintWindow(const OpenArgs&) { return owned(new frmMaint); }

}  // namespace vt::ui

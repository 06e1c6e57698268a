#include "ordnance/ui/install.h"

#include "core/ui/runcommand.h"

#include "core/services.h"
#include "core/ui/accesswatch.h"
#include "core/windowids.h"
#include "ordnance/magazines.h"
#include "ordnance/ui/frmAmmoTransfer.h"
#include "ordnance/ui/frmFilterSC.h"
#include "ordnance/ui/frmLoadout.h"
#include "ordnance/ui/frmSC.h"
#include "ordnance/ui/frmXO.h"

namespace vt::ui {

void installOrdnanceWindows() {
    auto& s = services();
    s.windows[win::frmAmmoTransfer] = [](const OpenArgs& a) -> QWidget* { return new frmAmmoTransfer(a); };
    s.windows[win::frmXO] = [](const OpenArgs& a) -> QWidget* { return new frmXO(a); };
    s.windows[win::frmLoadout] = [](const OpenArgs& a) -> QWidget* { return new frmLoadout(a); };
    s.windows[win::frmSC] = [](const OpenArgs& a) -> QWidget* { return new frmSC(a); };
    s.windows[win::frmFilterSC] = [](const OpenArgs& a) -> QWidget* {
        // The flags it changes are the race's own: refused, it lists nothing to change.
        const long race = a.raceID.value();
        const RaceAccess access = a.access.covers(RaceId(static_cast<int32_t>(race))) ? a.access : askRaceAccess(RaceId(static_cast<int32_t>(race)));
        QWidget* w = new frmFilterSC(access, access.covers(RaceId(static_cast<int32_t>(race))) ? race : 0, a.techLevel);
        closeWhenAccessEnds(w, [access] { return access; });
        return w;
    };
    s.reloadXO = [](const RaceAccess& access, ShipId shipID) {
        ordnance::ReloadShipXO reload{access, shipID};
        return runShown(reload);
    };
    s.reloadXOFromMagazine = [](ShipId shipID) { ordnance::ReloadXOFromMagazine(shipID); };
}

}  // namespace vt::ui

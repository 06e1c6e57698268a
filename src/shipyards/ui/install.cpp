#include "shipyards/ui/install.h"

#include "core/services.h"
#include "core/ui/runcommand.h"
#include "core/windowids.h"
#include "shipyards/construction.h"
#include "shipyards/ui/frmBuilding.h"
#include "shipyards/ui/frmConHistory.h"
#include "shipyards/ui/frmShipyard.h"

namespace vt::ui {

void installShipyardWindows() {
    auto& s = services();
    // The complexes window (on a handed-over complex), the construction history of a race and
    // the construction analysis.
    s.windows[win::frmShipyard] = [](const OpenArgs& a) -> QWidget* { return new frmShipyard(a); };
    s.windows[win::frmConHistory] = [](const OpenArgs& a) -> QWidget* { return new frmConHistory(a); };
    s.windows[win::frmBuilding] = [](const OpenArgs&) -> QWidget* { return new frmBuilding; };
    s.sendShipsToShipyard = [](const RaceAccess& access, FleetId fleetID, SystemId systemID, const std::vector<ShipId>& shipIDs) {
        shipyards::SendToShipyard send{access, fleetID, systemID, shipIDs};
        if (!runShown(send)) return;
        for (const std::string& t : send.told) dialogs().message(t);
        dialogs().message(send.summary, shipyards::kSummaryTitle);
    };
}

}  // namespace vt::ui

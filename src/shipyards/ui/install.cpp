#include "shipyards/ui/install.h"

#include "core/services.h"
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
    s.sendShipsToShipyard = [](RaceId raceID, FleetId fleetID, SystemId systemID, const std::vector<long>& shipIDs) {
        std::vector<int32_t> ships(shipIDs.begin(), shipIDs.end());
        shipyards::sendShipsToShipyard(raceID, fleetID, systemID, ships);
    };
}

}  // namespace vt::ui

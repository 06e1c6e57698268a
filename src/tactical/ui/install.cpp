#include "tactical/ui/install.h"

#include "core/services.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/ui/windowregistry.h"
#include "tactical/ui/frmBattleMap.h"
#include "tactical/ui/frmSIReport.h"
#include "tactical/ui/frmSystemExp.h"
#include "tactical/ui/mapgroupsframe.h"

namespace vt::ui {

void installTacticalWindows() {
    auto& s = services();
    s.windows[win::frmSIReport] = [](const OpenArgs&) -> QWidget* { return new frmSIReport; };
    s.windows[win::frmSystemExp] = [](const OpenArgs& a) -> QWidget* { return new frmSystemExp(a); };
    s.followSystemItems = [](SystemId systemID) {
        if (auto* w = qobject_cast<frmSystemExp*>(findForm(win::frmSystemExp)); w && w->followsOtherWindows())
            w->GotoSystemID(systemID);
    };
    s.attachMapGroups = [](QWidget* fleetWindow, MapGroupsHost host) -> std::function<void()> {
        auto* frame = new MapGroupsFrame(fleetWindow, std::move(host));  // lives with the fleet window
        return [frame] { frame->PopulateMapGroups(); };
    };
    s.windows[win::frmBattleMap] = [](const OpenArgs& a) -> QWidget* { return new frmBattleMap(a); };
    s.battleMapOpen = [] { return findForm(win::frmBattleMap) != nullptr; };
    s.battleMapShipPosition = [](RaceId raceID, ShipId shipID) -> std::optional<std::pair<double, double>> {
        auto* map = dynamic_cast<frmBattleMap*>(findForm(win::frmBattleMap));
        if (!map) return std::nullopt;
        return map->shipPosition(raceID, shipID);
    };
}

}  // namespace vt::ui
